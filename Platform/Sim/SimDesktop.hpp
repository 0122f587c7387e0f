// The simulated desktop: windows, their messages and processes.
#ifndef SIMDESKTOP_HPP
#define SIMDESKTOP_HPP

#include "SimHost.hpp"
#include "Windows.h"

#include <vector>

namespace Sim {

struct PostedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class Desktop : public Piece {
public:
    // Messages posted and not yet taken, in order.
    std::vector<PostedMessage> posted;
};

Desktop& GetDesktop();

} // namespace Sim

#endif
