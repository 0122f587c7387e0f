// The add-on's one window: a modeless palette with the button that starts the
// browser host. Its native window is the bridge's receiving window.
#ifndef PALETTE_HPP
#define PALETTE_HPP

#include "ACAPinc.h"
#include "DGModule.hpp"

// Placement argument of Show: the host places the palette as it last stood.
constexpr short PaletteShowPlacement = -32768;

class SVPalette : public DG::Palette, public DG::PanelObserver, public DG::ButtonItemObserver {
public:
    SVPalette();
    ~SVPalette() override;

protected:
    void PanelCloseRequested(const DG::PanelCloseRequestEvent& ev, bool* accepted) override;
    void PanelOpened(const DG::PanelOpenEvent& ev) override;
    void ButtonClicked(const DG::ButtonClickEvent& ev) override;

private:
    DG::Button iconButton;
};

void CreatePalette();
void DestroyPalette();
SVPalette* GetPalette();

GSErrCode PaletteControlCallBack(Int32 referenceID, API_PaletteMessageID messageID, GSIntPtr param);

#endif
