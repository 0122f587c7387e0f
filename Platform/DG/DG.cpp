/*
 * Plays the dialog module in memory: panels and buttons find their state by id in records that
 * Sim::Dialogs holds, and their methods read or write those records. Constructors draw ids from
 * one shared counter and add a record, and destructors take it out again. ClickButton and
 * PressCloseBox work from the other side, finding a record by id and calling the observers
 * attached to it. A panel has to exist before its items, because an item enters itself in its
 * panel's record.
 */
#include "DGModule.hpp"
#include "APIdefs_Resources.h"
#include "../Sim/SimAddOn.hpp"
#include "../Sim/SimDesktop.hpp"
#include "../Sim/SimDialogs.hpp"

#include <algorithm>

namespace Sim {

Dialogs& GetDialogs() {
    return Host::Get().Piece<Dialogs>();
}

// Null means that the id is unknown or its panel already destroyed. The pointer leads into the map
// and dies with the entry, so look it up again after calling an observer.
PanelRecord* Dialogs::Panel(Int32 id) {
    auto it = panels.find(id);
    return it == panels.end() ? nullptr : &it->second;
}

ButtonRecord* Dialogs::Button(Int32 id) {
    auto it = buttons.find(id);
    return it == buttons.end() ? nullptr : &it->second;
}

// Goes by the map's order and not by which palette is visible; null when no panel is a palette.
PanelRecord* Dialogs::FirstPalette() {
    for (auto& entry : panels) {
        if (entry.second.isPalette)
            return &entry.second;
    }
    return nullptr;
}

// True says that the button existed, even if no observer was attached to it.
bool ClickButton(Int32 buttonId) {
    ButtonRecord* record = GetDialogs().Button(buttonId);
    if (record == nullptr)
        return false;
    DG::Button* button = record->button;
    // Observers may change the list while they run.
    std::vector<DG::ButtonItemObserver*> observers = record->observers;
    for (DG::ButtonItemObserver* observer : observers) {
        // An observer may destroy the button. If the second of three does so, the third is not
        // called, and the result is still true.
        if (GetDialogs().Button(buttonId) == nullptr)
            break;
        observer->ButtonClicked(DG::ButtonClickEvent(button));
    }
    return true;
}

// Only asks the observers and does not hide the panel itself. False means a refusal or an unknown
// id.
bool PressCloseBox(Int32 panelId) {
    PanelRecord* record = GetDialogs().Panel(panelId);
    if (record == nullptr)
        return false;
    DG::Panel* panel = record->panel;
    // Stands when no observer objects. All observers share this flag, so the last one to write it
    // decides.
    bool accepted = true;
    std::vector<DG::PanelObserver*> observers = record->observers;
    for (DG::PanelObserver* observer : observers) {
        if (GetDialogs().Panel(panelId) == nullptr)
            break;
        observer->PanelCloseRequested(DG::PanelCloseRequestEvent(panel), &accepted);
    }
    return accepted;
}

} // namespace Sim

namespace {

// For an unknown id this hands out a scratch record, reset on each such call: writes to it are
// lost and reads give the defaults. Callers therefore need no null check, but must not keep the
// reference.
Sim::PanelRecord& Record(Int32 id) {
    static Sim::PanelRecord none;
    Sim::PanelRecord* record = Sim::GetDialogs().Panel(id);
    return record != nullptr ? *record : (none = Sim::PanelRecord());
}

LRESULT PanelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Sim::GetDialogs().windowMessages.push_back({window, message, wParam, lParam});
    return 0;
}

// Takes out every entry equal to the pointer, so one Detach undoes repeated Attach calls; an
// absent item changes nothing.
template <class T> void Remove(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace

namespace DG {

PanelObserver::~PanelObserver() {}
void PanelObserver::PanelOpened(const PanelOpenEvent&) {}
// Leaves the flag alone, so an observer without its own version agrees to the closing.
void PanelObserver::PanelCloseRequested(const PanelCloseRequestEvent&, bool*) {}
#if AC_VERSION >= 23
void PanelObserver::PanelResolutionFactorChanged(const PanelOpenEvent&) {}
void PanelObserver::PanelBackgroundPaint(const PanelOpenEvent&) {}
#endif

ButtonItemObserver::~ButtonItemObserver() {}
void ButtonItemObserver::ButtonClicked(const ButtonClickEvent&) {}
#if AC_VERSION >= 23
void ButtonItemObserver::ButtonHovered(const ButtonClickEvent&) {}
#endif

// The local record is copied into the map at the end, so its fields have to be set before that
// line.
Panel::Panel() {
    Sim::Dialogs& dialogs = Sim::GetDialogs();
    panelId = dialogs.nextId++;
    Sim::PanelRecord record;
    record.panel = this;
    record.window =
        Sim::GetDesktop().CreateWindow(Sim::Desktop::ArchicadProcessId, PanelWindowProc, "DG panel");
    dialogs.panels[panelId] = record;
}

Panel::~Panel() {
    Sim::Dialogs& dialogs = Sim::GetDialogs();
    // The window goes first, because its handle is kept in the record that is erased next.
    if (Sim::PanelRecord* record = dialogs.Panel(panelId)) {
        Sim::GetDesktop().DestroyWindow(record->window);
        dialogs.panels.erase(panelId);
    }
}

// Stores the bare pointer without owning it, so detach an observer before it is destroyed.
// Attached twice, it is called twice.
void Panel::Attach(PanelObserver& observer) {
    Record(panelId).observers.push_back(&observer);
}

void Panel::Detach(PanelObserver& observer) {
    Remove(Record(panelId).observers, &observer);
}

void Panel::SetTitle(const GS::UniString& title) {
    Record(panelId).title = title.ToU16();
}

void Panel::ShowItems() {
    Record(panelId).itemsShown = true;
}

void Panel::EnableItems() {
    Record(panelId).itemsEnabled = true;
}

void Panel::DisableItems() {
    Record(panelId).itemsEnabled = false;
}

void* Panel::GetWindow() const {
    return Record(panelId).window;
}

// Logs the placement on every call but sends PanelOpened only on the first. Show, Hide, Show
// leaves two placements and one PanelOpened round, since Hide does not reset opened.
void ModelessBase::Show(short placement) {
    Sim::PanelRecord& record = Record(GetId());
    record.showPlacements.push_back(placement);
    record.visible = true;
    if (!record.opened) {
        // Set before the observers run, so one that calls Show again does not start a second
        // round.
        record.opened = true;
        std::vector<PanelObserver*> observers = record.observers;
        // Kept in a local because an observer may delete this panel, after which the check in the
        // loop could no longer ask the object for its id.
        Int32 id = GetId();
        for (PanelObserver* observer : observers) {
            if (Sim::GetDialogs().Panel(id) == nullptr)
                break;
            observer->PanelOpened(PanelOpenEvent(this));
        }
    }
}

void ModelessBase::Hide() {
    Record(GetId()).visible = false;
}

bool ModelessBase::IsVisible() const {
    return Record(GetId()).visible;
}

void ModelessBase::BeginEventProcessing() {
    Record(GetId()).eventProcessing = true;
}

// Only notes the request; the window is not resized. hasClientRect tells a given rectangle from
// the default one.
void ModelessBase::SetClientRect(const NativeRect& rect, FixPoint fixPoint, bool keepOld) {
    Sim::PanelRecord& record = Record(GetId());
    record.hasClientRect = true;
    record.clientRect = rect;
    record.clientRectFixPoint = fixPoint;
    record.clientRectKeepOld = keepOld;
}

#if AC_VERSION >= 22
// The Panel base has already added the record, so Record finds it here. byPoint marks that
// position, width and height hold the geometry, and not frame.
Palette::Palette(const NativePoint& position, short width, short height, const GS::Guid& guid,
                 GrowType growType, CloseType closeType, CaptionType captionType, FrameType frameType,
                 SpecialFeatures specialFeatures) {
    Sim::PanelRecord& record = Record(GetId());
    record.isPalette = true;
    record.byPoint = true;
    record.position = position;
    record.width = width;
    record.height = height;
    record.guid = guid;
    record.growType = growType;
    record.closeType = closeType;
    record.captionType = captionType;
    record.frameType = frameType;
    record.specialFeatures = specialFeatures;
    // Counts constructions; destroying a palette does not lower it.
    ++Sim::GetDialogs().palettesBuilt;
}
#else
// Geometry goes into frame here, and byPoint keeps its default.
Palette::Palette(const NativeRect& rect, const GS::Guid& guid, GrowType growType, CloseType closeType,
                 CaptionType captionType, FrameType frameType) {
    Sim::PanelRecord& record = Record(GetId());
    record.isPalette = true;
    record.frame = rect;
    record.guid = guid;
    record.growType = growType;
    record.closeType = closeType;
    record.captionType = captionType;
    record.frameType = frameType;
    ++Sim::GetDialogs().palettesBuilt;
}
#endif

Palette::~Palette() {}

// The record is stored even if the panel is unknown; the item is then in no panel's list.
Item::Item(const Panel& panel, const Rect& rect) {
    Sim::Dialogs& dialogs = Sim::GetDialogs();
    itemId = dialogs.nextId++;
    Sim::ButtonRecord record;
    record.panelId = panel.GetId();
    record.rect = rect;
    dialogs.buttons[itemId] = record;
    if (Sim::PanelRecord* owner = dialogs.Panel(panel.GetId()))
        owner->buttons.push_back(itemId);
}

// Copes with either order of destruction: if the panel's record is already gone, only the item's
// own is erased.
Item::~Item() {
    Sim::Dialogs& dialogs = Sim::GetDialogs();
    if (Sim::ButtonRecord* record = dialogs.Button(itemId)) {
        if (Sim::PanelRecord* owner = dialogs.Panel(record->panelId))
            owner->buttons.erase(std::remove(owner->buttons.begin(), owner->buttons.end(), itemId),
                                 owner->buttons.end());
        dialogs.buttons.erase(itemId);
    }
}

Button::Button(const Panel& panel, const Rect& rect, ButtonForm form, FrameType frame) : Item(panel, rect) {
    // Not checked for null, because the Item base constructor has just added this record.
    Sim::ButtonRecord* record = Sim::GetDialogs().Button(itemId);
    record->button = this;
    record->form = form;
    record->frame = frame;
}

Button::~Button() {}

// Notes the icon in any case, and sets iconFound only if the add-on's own resources hold it. With
// token 7 and icons 10 and 11, module 7 with id 11 is found, while id 12 or another module is not.
void Button::SetIcon(const Icon& icon) {
    Sim::ButtonRecord* record = Sim::GetDialogs().Button(itemId);
    if (record == nullptr)
        return;
    record->hasIcon = true;
    record->iconModule = icon.resModule;
    record->iconId = icon.resId;
    // Cleared first, so that a hit from an earlier icon does not carry over through the || below.
    record->iconFound = false;
    const Sim::AddOn& addOn = Sim::GetAddOn();
    if (addOn.resources != nullptr && icon.resModule == addOn.token) {
        for (Int32 i = 0; i < addOn.resources->iconCount; ++i)
            record->iconFound = record->iconFound || addOn.resources->icons[i].id == icon.resId;
    }
}

void Button::Attach(ButtonItemObserver& observer) {
    if (Sim::ButtonRecord* record = Sim::GetDialogs().Button(itemId))
        record->observers.push_back(&observer);
}

void Button::Detach(ButtonItemObserver& observer) {
    if (Sim::ButtonRecord* record = Sim::GetDialogs().Button(itemId))
        Remove(record->observers, &observer);
}

} // namespace DG
