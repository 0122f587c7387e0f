// The running ARCHICAD and the open project as the environment selectors tell them.
#ifndef SIMPROJECT_HPP
#define SIMPROJECT_HPP

#include "SimHost.hpp"
#include "APIdefs_ProjectInfo.h"

#include <cstring>
#include <string>

namespace Sim {

class ProjectInfo : public Piece {
public:
    ProjectInfo() { std::memset(&notes, 0, sizeof(notes)); }
    std::u16string language = u"ENG";
    API_ProjectNoteInfo notes;
};

ProjectInfo& GetProjectInfo();

// Copies the text into a notes field, cut to fit with its terminating zero.
template <size_t N> void SetNote(char (&field)[N], const std::string& text) {
    size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

} // namespace Sim

#endif
