// The dialog manager of the host platform: panels, the modeless palette, the
// icon button and their observers.
#ifndef DGMODULE_HPP
#define DGMODULE_HPP

#include "GSRoot.hpp"
#include "Guid.hpp"
#include "UniString.hpp"

namespace DG {

struct NativePoint {
    Int32 x;
    Int32 y;
};

// Edges here are 32-bit, while Rect below holds 16-bit ones. A coordinate such as 40000 fits here
// but not in a Rect, whose short ends at 32767, so check the range before narrowing.
struct NativeRect {
    Int32 left;
    Int32 top;
    Int32 right;
    Int32 bottom;
};

struct Rect {
    short left;
    short top;
    short right;
    short bottom;
};

// An icon resource of a module.
class Icon {
public:
    Icon(Int32 resModule, short resId) : resModule(resModule), resId(resId) {}
    Int32 resModule;
    short resId;
};

// The event classes below store pointers and return them without looking inside, so these forward
// declarations are enough and the events can stand before Panel and Button.
class Panel;
class Button;

// The event carries a plain pointer to its panel and has no destructor of its own, so it never
// deletes the panel.
class PanelOpenEvent {
public:
    explicit PanelOpenEvent(Panel* source) : source(source) {}
    Panel* GetSource() const { return source; }

private:
    Panel* source;
};

class PanelCloseRequestEvent {
public:
    explicit PanelCloseRequestEvent(Panel* source) : source(source) {}
    Panel* GetSource() const { return source; }

private:
    Panel* source;
};

class ButtonClickEvent {
public:
    explicit ButtonClickEvent(Button* source) : source(source) {}
    Button* GetSource() const { return source; }

private:
    Button* source;
};

// The set of virtual functions depends on AC_VERSION. An observer that overrides the last two
// needs the same condition around its overrides, or "override" fails to compile for versions below
// 23.
class PanelObserver {
public:
    virtual ~PanelObserver();
    virtual void PanelOpened(const PanelOpenEvent& ev);
    // The answer travels back through the accepted pointer, as the function returns nothing and
    // the event is const.
    virtual void PanelCloseRequested(const PanelCloseRequestEvent& ev, bool* accepted);
#if AC_VERSION >= 23
    virtual void PanelResolutionFactorChanged(const PanelOpenEvent& ev);
    virtual void PanelBackgroundPaint(const PanelOpenEvent& ev);
#endif
};

class ButtonItemObserver {
public:
    virtual ~ButtonItemObserver();
    virtual void ButtonClicked(const ButtonClickEvent& ev);
#if AC_VERSION >= 23
    virtual void ButtonHovered(const ButtonClickEvent& ev);
#endif
};

class Panel {
public:
    virtual ~Panel();
    // Copying is deleted so that two objects can't stand for one panel with the same id; pass
    // panels by reference or pointer.
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    void Attach(PanelObserver& observer);
    void Detach(PanelObserver& observer);
    void SetTitle(const GS::UniString& title);
    void ShowItems();
    void EnableItems();
    void DisableItems();
    // The native window of the panel (a window handle).
    void* GetWindow() const;
    Int32 GetId() const { return panelId; }

protected:
    Panel();

private:
    Int32 panelId;
};

class Dialog : public Panel {
protected:
    Dialog() = default;
};

class ModelessBase : public Dialog {
public:
    // The values are bits: HVGrow (3) is HGrow (1) together with VGrow (2). Close in the next enum
    // takes the following free bit, 4.
    enum GrowType { NoGrow = 0, HGrow = 1, VGrow = 2, HVGrow = 3 };
    enum CloseType { NoClose = 0, Close = 4 };
    enum CaptionType { TopCaption = 0, LeftCaption = 1, NoCaption = 2 };
    enum FrameType { NormalFrame = 0, ThickFrame = 1, NoFrame = 2 };
    enum SpecialFeatures { NoSpecFeat = 0 };
    // Numbering starts at 1, so a zero value names no fix point.
    enum FixPoint { TopLeft = 1, TopRight = 2, BottomLeft = 3, BottomRight = 4, Center = 5 };

    // The placement argument asks the host to place the window as it last stood.
    void Show(short placement);
    void Hide();
    bool IsVisible() const;
    void BeginEventProcessing();
    void SetClientRect(const NativeRect& rect, FixPoint fixPoint, bool keepOld);

protected:
    ModelessBase() = default;
};

class Palette : public ModelessBase {
public:
#if AC_VERSION >= 22
    // The preprocessor reads an undefined AC_VERSION as 0, which selects the older constructor
    // below. The two differ in more than the first argument: this one takes a position with short
    // width and height and accepts special features, the other takes four 32-bit edges. Calling
    // code has to branch on the same condition.
    Palette(const NativePoint& position, short width, short height, const GS::Guid& guid,
            GrowType growType = NoGrow, CloseType closeType = NoClose, CaptionType captionType = TopCaption,
            FrameType frameType = NormalFrame, SpecialFeatures specialFeatures = NoSpecFeat);
#else
    Palette(const NativeRect& rect, const GS::Guid& guid, GrowType growType = NoGrow,
            CloseType closeType = NoClose, CaptionType captionType = TopCaption,
            FrameType frameType = NormalFrame);
#endif
    ~Palette() override;
};

class Item {
public:
    virtual ~Item();
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;
    Int32 GetId() const { return itemId; }

protected:
    // The protected constructor means an item is made as part of a derived control, and it needs
    // an existing panel from the start.
    Item(const Panel& panel, const Rect& rect);
    Int32 itemId;
};

class Button : public Item {
public:
    enum ButtonForm { BevelEdge = 0, RoundedEdge = 1, IconButton = 2 };
    // These names also occur in ModelessBase::FrameType with other values: NoFrame is 0 here but 2
    // there. Qualify them with the class name inside palette code.
    enum FrameType { NoFrame = 0, Frame = 1 };

    Button(const Panel& panel, const Rect& rect, ButtonForm form = BevelEdge, FrameType frame = NoFrame);
    ~Button() override;

    void SetIcon(const Icon& icon);
    void Attach(ButtonItemObserver& observer);
    void Detach(ButtonItemObserver& observer);
};

} // namespace DG

#endif
