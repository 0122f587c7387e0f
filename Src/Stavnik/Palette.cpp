#include "Stavnik/Palette.hpp"
#include "Core/AddOnState.hpp"
#include "Stavnik/BrowserProcess.hpp"
#include "Stavnik/EntryGuard.hpp"
#include "Core/ResourceIds.hpp"

namespace {

#if AC_VERSION >= 22
// Edges share the coordinates of ClientLeft and ClientTop, so the client area is 490 - 300 = 190
// wide and 295 - 200 = 95 high.
constexpr Int32 ClientRight = 490;
constexpr Int32 ClientBottom = 295;
#else
// 342 - 300 and 242 - 200 give a client area of 42 by 42, the size the constructor's rectangle
// also has.
constexpr Int32 ClientRight = 342;
constexpr Int32 ClientBottom = 242;
#endif
constexpr Int32 ClientLeft = 300;
constexpr Int32 ClientTop = 200;

const DG::Rect IconButtonRect = {5, 5, 32, 32};

} // namespace

// The position given here is provisional: PanelOpened sets the client rectangle from the stored
// offsets. Both observers attached here must be detached in the destructor.
SVPalette::SVPalette()
#if AC_VERSION >= 22
    : DG::Palette(DG::NativePoint{100, 100}, 400, 300, GS::NULLGuid, NoGrow, Close, TopCaption, NormalFrame,
                  NoSpecFeat),
#else
    : DG::Palette(DG::NativeRect{100, 100, 142, 142}, paletteGuid, NoGrow, Close, TopCaption, NormalFrame),
#endif
      iconButton(*this, IconButtonRect, DG::Button::BevelEdge, DG::Button::NoFrame) {
    GS::UniString title;
    ACAPI_Resource_GetLocUStr(title, LocalizedStrings, PaletteTitleItem, ACAPI_GetOwnResModule());
    SetTitle(title);
    Attach(static_cast<DG::PanelObserver&>(*this));
    iconButton.SetIcon(DG::Icon(ACAPI_GetOwnResModule(), PaletteIconId));
    iconButton.Attach(static_cast<DG::ButtonItemObserver&>(*this));
}

// Detaches while the button and the panel still exist; members and bases are destroyed after this
// body.
SVPalette::~SVPalette() {
    iconButton.Detach(static_cast<DG::ButtonItemObserver&>(*this));
    Detach(static_cast<DG::PanelObserver&>(*this));
}

// The offset moves opposite edges alike, so the size stays: an x offset of 10 turns 300..490 into
// 310..500, still 190 wide.
void SVPalette::PanelOpened(const DG::PanelOpenEvent&) {
    const AddOnState& state = AddOnGlobals();
    Int32 x = state.paletteOffsetX;
    Int32 y = state.paletteOffsetY;
    SetClientRect(DG::NativeRect{x + ClientLeft, y + ClientTop, x + ClientRight, y + ClientBottom}, TopLeft,
                  false);
}

// The palette is hidden, not deleted, so GetPalette keeps returning it. The flag makes later
// APIPalMsg_OpenPalette messages do nothing while it is set.
void SVPalette::PanelCloseRequested(const DG::PanelCloseRequestEvent&, bool*) {
    AddOnGlobals().paletteClosedByUser = true;
    Hide();
}

void SVPalette::ButtonClicked(const DG::ButtonClickEvent&) {
    // The returned 0 is unused; GuardEntry needs a result type. The check below makes a second
    // click during a pending start do nothing.
    GuardEntry(0, [this] {
        if (!BrowserStartPending())
            StartBrowserProcess(static_cast<HWND>(GetWindow()));
        return 0;
    });
}

void CreatePalette() {
    AddOnState& state = AddOnGlobals();
    if (state.paletteInstance != nullptr)
        return;
    // Stored before event processing begins, so code run from there already finds the palette
    // through GetPalette.
    state.paletteInstance = new SVPalette();
    state.paletteInstance->BeginEventProcessing();
}

void DestroyPalette() {
    AddOnState& state = AddOnGlobals();
    SVPalette* palette = state.paletteInstance;
    // Cleared before the delete, so nothing run by the destructor can fetch a half-destroyed
    // palette. Without a palette the delete of null does nothing.
    state.paletteInstance = nullptr;
    delete palette;
}

SVPalette* GetPalette() {
    return AddOnGlobals().paletteInstance;
}

namespace {
GSErrCode HandlePaletteMessage(Int32 referenceID, API_PaletteMessageID messageID, GSIntPtr param);
}

// An exception in the handler is answered with NoError, the same as a message it does not handle.
GSErrCode PaletteControlCallBack(Int32 referenceID, API_PaletteMessageID messageID, GSIntPtr param) {
    return GuardEntry<GSErrCode>(NoError,
                                 [&] { return HandlePaletteMessage(referenceID, messageID, param); });
}

namespace {

bool IsShown(const SVPalette* palette) {
    return palette != nullptr && palette->IsVisible();
}

GSErrCode HandlePaletteMessage(Int32 referenceID, API_PaletteMessageID messageID, GSIntPtr param) {
    if (referenceID != paletteReferenceId)
        return NoError;
    SVPalette* palette = GetPalette();
    switch (messageID) {
    case APIPalMsg_ClosePalette:
        // The browser host sends to the palette window: once it is gone the host
        // could only talk to nothing, so it goes with it.
        CloseBrowserHost();
        if (palette != nullptr)
            palette->Hide();
        DestroyPalette();
        break;
    case APIPalMsg_HidePalette_Begin:
        if (IsShown(palette))
            palette->Hide();
        break;
    case APIPalMsg_HidePalette_End:
        if (palette != nullptr && !palette->IsVisible())
            palette->Show(PaletteShowPlacement);
        break;
    case APIPalMsg_DisableItems_Begin:
        if (IsShown(palette))
            palette->DisableItems();
        break;
    case APIPalMsg_DisableItems_End:
        if (IsShown(palette))
            palette->EnableItems();
        break;
    case APIPalMsg_OpenPalette:
        if (!AddOnGlobals().paletteClosedByUser) {
            CreatePalette();
            GetPalette()->Show(PaletteShowPlacement);
        }
        break;
    case APIPalMsg_IsPaletteVisible:
        if (param != 0)
            *reinterpret_cast<bool*>(param) = IsShown(palette);
        break;
    default:
        break;
    }
    return NoError;
}

} // namespace
