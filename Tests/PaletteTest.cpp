// The palette: its geometry, the host's palette messages, the close box and
// the menu item that shows it.
#include "Support/BridgeFixture.hpp"

#include "Core/AddOnState.hpp"
#include "Stavnik/Palette.hpp"

#include "SimAddOn.hpp"

#include <gtest/gtest.h>

namespace {

using TestSupport::AddOnMode;

// Runs the test once with the add-on in the test process and once as a module.
class PaletteGeometry : public TestSupport::BridgeFixture, public ::testing::WithParamInterface<AddOnMode> {};

INSTANTIATE_TEST_SUITE_P(BothWays, PaletteGeometry,
                         ::testing::Values(AddOnMode::InProcess, AddOnMode::Module), [](const auto& info) {
                             // The returned text becomes the end of the test's name, where
                             // GoogleTest accepts only letters, digits and underscores, and each
                             // must be unique.
                             return info.param == AddOnMode::InProcess ? "InProcess" : "Module";
                         });

TEST_P(PaletteGeometry, TheMenuItemBuildsAndShowsThePalette) {
    Start(GetParam());
    EXPECT_EQ(Palette(), nullptr);
    UseMenu();
    Sim::PanelRecord* palette = Palette();
    ASSERT_NE(palette, nullptr);
#if AC_VERSION >= 22
    EXPECT_TRUE(palette->byPoint);
    EXPECT_EQ(palette->position.x, 100);
    EXPECT_EQ(palette->position.y, 100);
    EXPECT_EQ(palette->width, 400);
    EXPECT_EQ(palette->height, 300);
    EXPECT_TRUE(palette->guid.IsNull());
    // The client area set when the palette is shown differs from the size it was built with: 540 -
    // 350 gives a width of 190 and 345 - 250 a height of 95, not 400 by 300.
    const DG::NativeRect client = {350, 250, 540, 345};
#else
    EXPECT_FALSE(palette->byPoint);
    EXPECT_EQ(palette->frame.left, 100);
    EXPECT_EQ(palette->frame.top, 100);
    EXPECT_EQ(palette->frame.right, 142);
    EXPECT_EQ(palette->frame.bottom, 142);
    EXPECT_EQ(palette->guid.ToUniString().ToCStr().Str(), "E3D072AC-4008-4BA9-AD44-346381F7BD78");
    // Here the size stays that of the frame, 42 by 42 (392 - 350 and 292 - 250); only the position
    // changes.
    const DG::NativeRect client = {350, 250, 392, 292};
#endif
    EXPECT_EQ(palette->growType, 0);
    EXPECT_EQ(palette->closeType, 4);
    EXPECT_EQ(palette->captionType, 0);
    EXPECT_EQ(palette->frameType, 0);
    EXPECT_EQ(palette->specialFeatures, 0);
    EXPECT_EQ(palette->title, u"Quillane palette");
    EXPECT_TRUE(palette->eventProcessing);
    EXPECT_TRUE(palette->visible);
    EXPECT_TRUE(palette->itemsShown);
    // The simulation adds an entry for each time the palette is shown, so the length of this list
    // also counts the shows.
    EXPECT_EQ(palette->showPlacements, std::vector<short>{-32768});
    ASSERT_TRUE(palette->hasClientRect);
    EXPECT_EQ(palette->clientRect.left, client.left);
    EXPECT_EQ(palette->clientRect.top, client.top);
    EXPECT_EQ(palette->clientRect.right, client.right);
    EXPECT_EQ(palette->clientRect.bottom, client.bottom);
    EXPECT_EQ(palette->clientRectFixPoint, 1);
    EXPECT_FALSE(palette->clientRectKeepOld);

    ASSERT_EQ(palette->buttons.size(), 1u);
    const Sim::ButtonRecord* button = Sim::GetDialogs().Button(palette->buttons[0]);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->rect.left, 5);
    EXPECT_EQ(button->rect.top, 5);
    EXPECT_EQ(button->rect.right, 32);
    EXPECT_EQ(button->rect.bottom, 32);
    EXPECT_EQ(button->form, 0);
    EXPECT_EQ(button->frame, 0);
    EXPECT_TRUE(button->hasIcon);
    EXPECT_EQ(button->iconId, 31000);
    EXPECT_TRUE(button->iconFound);
    EXPECT_EQ(button->observers.size(), 1u);
    EXPECT_EQ(palette->observers.size(), 1u);

    // Quitting closes the palette through its callback: nothing is left.
    Sim::QuitArchicad();
    EXPECT_TRUE(Sim::GetDialogs().panels.empty());
    EXPECT_TRUE(Sim::GetDialogs().buttons.empty());
}

class PaletteTest : public TestSupport::BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        Start();
    }
    // Calls the palette callback as the host would. The number is cast, so values that the
    // enumeration does not name can be sent too.
    GSErrCode Message(Int32 message, GSIntPtr param = 0, Int32 referenceId = paletteReferenceId) {
        return PaletteControlCallBack(referenceId, static_cast<API_PaletteMessageID>(message), param);
    }
    // Message 7 answers through a pointer to a bool passed as the parameter. The variable starts
    // as true, so a false result must have been written by the callback.
    bool IsVisibleAnswer() {
        bool visible = true;
        EXPECT_EQ(Message(7, reinterpret_cast<GSIntPtr>(&visible)), NoError);
        return visible;
    }
};

// Without a palette, messages 1 to 5 succeed and do not build one. Message 7 answers false, and
// with a null parameter it has nowhere to write and still returns NoError.
TEST_F(PaletteTest, MessagesWithoutAPaletteChangeNothing) {
    for (Int32 message = 1; message <= 5; ++message)
        EXPECT_EQ(Message(message), NoError) << message;
    EXPECT_EQ(Sim::GetDialogs().palettesBuilt, 0);
    EXPECT_FALSE(IsVisibleAnswer());
    EXPECT_EQ(Message(7, 0), NoError);
}

TEST_F(PaletteTest, ForeignAndUnknownMessagesAreIgnored) {
    // With no palette open, a message 7 that was accepted would write false here. The value
    // staying true shows that the unknown numbers and the foreign reference id were ignored.
    bool visible = true;
    for (Int32 message : {0, 8, -1})
        EXPECT_EQ(Message(message, reinterpret_cast<GSIntPtr>(&visible)), NoError);
    EXPECT_EQ(Message(6, 0, paletteReferenceId + 1), NoError);
    EXPECT_EQ(Message(7, reinterpret_cast<GSIntPtr>(&visible), 0), NoError);
    EXPECT_TRUE(visible);
    EXPECT_EQ(Sim::GetDialogs().palettesBuilt, 0);
}

TEST_F(PaletteTest, TheHostsShowAndHidePhases) {
    ASSERT_EQ(Message(6), NoError);
    Sim::PanelRecord* palette = Palette();
    ASSERT_NE(palette, nullptr);
    Int32 id = palette->panel->GetId();
    HWND window = palette->window;
    // Looks the record up by id each time. The id and the window handle are copied beforehand
    // because the palette is gone after message 1, while the checks that follow still need the
    // handle.
    auto record = [&] { return Sim::GetDialogs().Panel(id); };
    EXPECT_TRUE(record()->visible);
    EXPECT_TRUE(IsVisibleAnswer());

    // Messages 4 and 5 disable and enable the items of the palette; 2 and 3 hide and show the
    // palette itself.
    Message(4);
    EXPECT_FALSE(record()->itemsEnabled);
    Message(5);
    EXPECT_TRUE(record()->itemsEnabled);
    Message(2);
    EXPECT_FALSE(record()->visible);
    EXPECT_FALSE(IsVisibleAnswer());
    // Items are left alone while the palette is hidden.
    Message(4);
    EXPECT_TRUE(record()->itemsEnabled);
    Message(3);
    EXPECT_TRUE(record()->visible);
    // One entry comes from message 6, which built the palette, and one from message 3, which
    // showed it again.
    EXPECT_EQ(record()->showPlacements, (std::vector<short>{-32768, -32768}));
    // Message 6 on a palette that exists builds no second one.
    Message(6);
    EXPECT_EQ(Sim::GetDialogs().palettesBuilt, 1);

    Message(1);
    EXPECT_EQ(GetPalette(), nullptr);
    EXPECT_TRUE(Sim::GetDialogs().panels.empty());
    EXPECT_EQ(Sim::GetDesktop().Find(window), nullptr);
    EXPECT_FALSE(IsVisibleAnswer());
    Message(1);
}

TEST_F(PaletteTest, TheCloseBoxKeepsThePaletteAwayUntilTheMenuItem) {
    UseMenu();
    Sim::PanelRecord* palette = Palette();
    ASSERT_NE(palette, nullptr);
    // The close box only hides the palette and sets a flag. While the flag is set, message 6
    // neither shows the hidden palette nor, once message 1 has removed it, builds a new one.
    EXPECT_TRUE(Sim::PressCloseBox(palette->panel->GetId()));
    EXPECT_FALSE(palette->visible);
    EXPECT_TRUE(AddOnGlobals().paletteClosedByUser);
    Message(6);
    EXPECT_FALSE(palette->visible);
    Message(1);
    Message(6);
    EXPECT_EQ(Palette(), nullptr);

    // The menu item is the user's own wish, so it clears the flag and builds the palette again.
    UseMenu();
    ASSERT_NE(Palette(), nullptr);
    EXPECT_TRUE(Palette()->visible);
    EXPECT_FALSE(AddOnGlobals().paletteClosedByUser);
}

TEST_F(PaletteTest, ASecondMenuUseOnlyClearsTheCloseFlag) {
    UseMenu();
    Sim::PanelRecord* palette = Palette();
    // The flag is set by hand so that the palette stays visible, which the close box would not
    // allow. The menu item then has nothing to show, and the count of shows stays at 1.
    AddOnGlobals().paletteClosedByUser = true;
    UseMenu();
    EXPECT_FALSE(AddOnGlobals().paletteClosedByUser);
    EXPECT_EQ(palette->showPlacements.size(), 1u);
    EXPECT_EQ(Sim::GetDialogs().palettesBuilt, 1);
    // A hidden palette is shown again.
    Message(2);
    UseMenu();
    EXPECT_TRUE(palette->visible);
    EXPECT_EQ(palette->showPlacements.size(), 2u);
}

} // namespace
