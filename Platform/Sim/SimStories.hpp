// The project's stories in the simulated ARCHICAD.
#ifndef SIMSTORIES_HPP
#define SIMSTORIES_HPP

#include "SimHost.hpp"
#include "APIdefs_Stories.h"

#include <string>
#include <vector>

namespace Sim {

struct Story {
    double level = 0.0;
    double height = 3.0;
    std::u16string name;
};

// Stories are contiguous: the one at position p has index lowest + p.
class Stories : public Piece {
public:
    Stories();

    // Replaces the stories: `levels` from index `lowest` up, unnamed.
    void Set(short lowest, const std::vector<double>& levels);
    short Lowest() const { return lowest; }
    short Highest() const { return static_cast<short>(lowest + static_cast<int>(stories.size()) - 1); }
    Story* Find(short index);
    const std::vector<Story>& All() const { return stories; }
    // The commands in the order they came.
    std::vector<API_StoryCmdType> commands;

    GSErrCode Run(const API_StoryCmdType& command);

private:
    short lowest = 0;
    std::vector<Story> stories;
};

Stories& GetStories();

} // namespace Sim

#endif
