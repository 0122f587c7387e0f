/*
 * Drives the add-on and its browser palette as a user would: start, menu command, button click,
 * then requests from the page. Connect runs these steps in the order they need, since the click
 * needs the palette and requests need the running browser. Replies and reports are taken as they
 * come, so each call returns what is new.
 */
#include "BridgeFixture.hpp"

#include "SimAddOn.hpp"
#include "SimOutput.hpp"

#include <json/json.h>

#include <fstream>

namespace TestSupport {

void BridgeFixture::Start(AddOnMode mode, const std::string& configIni) {
    if (mode == AddOnMode::InProcess) {
        StartInProcessAddOn();
    } else {
        std::string error;
        // A failed assertion leaves only this function; the caller goes on.
        ASSERT_TRUE(LoadModule("Add-Ons/Quillane", error)) << error;
        ASSERT_TRUE(Sim::StartAddOn(error)) << error;
    }
    if (!configIni.empty())
        WriteBesideModule("config.ini", configIni);
    Sim::BrowserHost::Install();
}

void BridgeFixture::UseMenu() {
    ASSERT_EQ(Sim::UseMenuItem(32500, 1), NoError);
}

Sim::PanelRecord* BridgeFixture::Palette() {
    return Sim::GetDialogs().FirstPalette();
}

HWND BridgeFixture::PaletteWindow() {
    Sim::PanelRecord* palette = Palette();
    return palette == nullptr ? nullptr : palette->window;
}

void BridgeFixture::Click() {
    Sim::PanelRecord* palette = Palette();
    ASSERT_NE(palette, nullptr);
    // Exactly one button is expected, so front() is the one meant.
    ASSERT_EQ(palette->buttons.size(), 1u);
    ASSERT_TRUE(Sim::ClickButton(palette->buttons.front()));
    // Runs the work that the click queued, so its effects are there when this returns.
    Sim::GetDesktop().RunPending();
}

void BridgeFixture::Connect(AddOnMode mode, const std::string& configIni) {
    Start(mode, configIni);
    UseMenu();
    Click();
    ASSERT_TRUE(Browser().Running());
}

std::vector<std::string> BridgeFixture::Request(const std::string& id, const std::string& request) {
    Browser().SendRequest(id, request);
    std::vector<std::string> texts;
    for (const Sim::BrowserReply& reply : Browser().TakeReplies())
        texts.push_back(reply.Text());
    return texts;
}

std::vector<std::string> BridgeFixture::Payload(const std::string& bytes, bool withNul) {
    Browser().SendPayload(bytes, withNul);
    std::vector<std::string> texts;
    for (const Sim::BrowserReply& reply : Browser().TakeReplies())
        texts.push_back(reply.Text());
    return texts;
}

std::string BridgeFixture::ResponseOf(const std::string& reply) {
    Json::Value root;
    Json::Reader reader;
    // A reply that is no JSON object yields a marker text, so a comparison fails with a readable
    // message.
    if (!reader.parse(reply, root) || !root.isObject())
        return "<no JSON envelope>";
    return root["response"].asString();
}

std::string BridgeFixture::IdOf(const std::string& reply) {
    Json::Value root;
    Json::Reader reader;
    if (!reader.parse(reply, root) || !root.isObject())
        return "<no JSON envelope>";
    return root["id"].asString();
}

void BridgeFixture::WriteBesideModule(const std::string& name, const std::string& content) {
    std::ofstream(ModuleFolder() + "/" + name, std::ios::binary) << content;
}

std::vector<std::string> BridgeFixture::TakeReports() {
    std::vector<std::string> lines;
    const auto& reports = Sim::GetOutput().reports;
    // Starts after the reports already handed out: with 3 taken and 5 present, it returns those at
    // 3 and 4.
    for (size_t i = reportsTaken; i < reports.size(); ++i)
        lines.push_back(reports[i].text);
    reportsTaken = reports.size();
    return lines;
}

} // namespace TestSupport
