// Tool defaults and the toolbox of the simulated ARCHICAD.
#ifndef SIMTOOLBOX_HPP
#define SIMTOOLBOX_HPP

#include "SimHost.hpp"
#include "SimLibraries.hpp"
#include "APIdefs_Elements.h"

#include <functional>
#include <map>
#include <vector>

namespace Sim {

struct ToolDefaults {
    API_Element record;
    std::vector<LibPartParameter> params;
};

class Toolbox : public Piece {
public:
    // The tool's defaults, made on first use from a cleared record.
    ToolDefaults& Defaults(API_ElemTypeID type);

    std::map<Int32, ToolDefaults> defaults;
    API_ToolBoxItem current = {API_ZombieElemID, APIVarId_Generic};
    // The tools whose settings dialog was opened, in order.
    std::vector<API_ToolBoxItem> settingsDialogs;
    // What the user does in the settings dialog before it closes; none by default.
    std::function<void(const API_ToolBoxItem&)> settingsDialogAction;
};

Toolbox& GetToolbox();

// The user places an element of the tool with its defaults (notified as new).
API_Guid PlaceFromToolDefaults(API_ElemTypeID type);

// Copies the bytes of `source` that the mask marks into `target`.
void ApplyMask(API_Element& target, const API_Element& source, const API_Element& mask);

} // namespace Sim

#endif
