// The simulated dialog manager: what each panel and button is, and the user's
// clicks on them.
#ifndef SIMDIALOGS_HPP
#define SIMDIALOGS_HPP

#include "SimHost.hpp"
#include "DGModule.hpp"
#include "Windows.h"

#include <map>
#include <vector>

namespace Sim {

struct PanelRecord {
    DG::Panel* panel = nullptr;
    HWND window = nullptr;
    bool isPalette = false;
    // Construction as the add-on asked for it.
    bool byPoint = false;
    DG::NativePoint position = {0, 0};
    short width = 0, height = 0;
    DG::NativeRect frame = {0, 0, 0, 0};
    GS::Guid guid;
    int growType = 0, closeType = 0, captionType = 0, frameType = 0, specialFeatures = 0;

    std::u16string title;
    bool visible = false;
    bool opened = false;
    bool eventProcessing = false;
    bool itemsShown = false;
    bool itemsEnabled = true;
    std::vector<short> showPlacements;
    bool hasClientRect = false;
    DG::NativeRect clientRect = {0, 0, 0, 0};
    int clientRectFixPoint = 0;
    bool clientRectKeepOld = false;
    std::vector<DG::PanelObserver*> observers;
    std::vector<Int32> buttons;
};

struct ButtonRecord {
    DG::Button* button = nullptr;
    Int32 panelId = 0;
    DG::Rect rect = {0, 0, 0, 0};
    int form = 0, frame = 0;
    bool hasIcon = false;
    Int32 iconModule = 0;
    short iconId = 0;
    // Whether the icon was found in the module's resources.
    bool iconFound = false;
    std::vector<DG::ButtonItemObserver*> observers;
};

struct WindowMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class Dialogs : public Piece {
public:
    std::map<Int32, PanelRecord> panels;
    std::map<Int32, ButtonRecord> buttons;
    // Messages that reached a panel window's own procedure.
    std::vector<WindowMessage> windowMessages;
    Int32 nextId = 1;
    // How many palettes were built since the host was reset.
    int palettesBuilt = 0;

    PanelRecord* Panel(Int32 id);
    ButtonRecord* Button(Int32 id);
    // The first live palette, or none.
    PanelRecord* FirstPalette();
};

Dialogs& GetDialogs();

// The user's actions; false when there is no such item.
bool ClickButton(Int32 buttonId);
// The close box: the observers are asked; gives what they left in the accept flag.
bool PressCloseBox(Int32 panelId);

} // namespace Sim

#endif
