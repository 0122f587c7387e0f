/*
 * Readies the simulated host for attribute tests and supplies sections that note how they are
 * called. Tests seed pens, run code against the host, then read reports and log lines back as
 * plain strings. The recording sections share one journal, so call order across sections shows in
 * a single list.
 */
#include "AttributeFixture.hpp"
#include "Support/TestText.hpp"
#include "SimAttributes.hpp"
#include "SimOutput.hpp"

#include "Core/CommandLog.hpp"
#include "Core/AddOnState.hpp"

#include <gtest/gtest.h>

namespace TestSupport {

void AttributeFixture::SetUp() {
    HostFixture::SetUp();
    AddOnGlobals().verboseMode = true;
}

// Channel 200 is stored as 200.25 / 255, which scales back to about 200.25 and truncates to 200;
// without the quarter, rounding could leave it just under 200 and give 199.
void AttributeFixture::SetPens(const std::vector<PenColor>& pens) {
    // A quarter above the channel, so the host's reals truncate back to it.
    auto fraction = [](short channel) { return (channel + 0.25) / 255.0; };
    Sim::GetAttributes().Clear(API_PenID);
    for (const PenColor& pen : pens)
        Sim::GetAttributes().SetPen(pen.index, fraction(pen.red), fraction(pen.green), fraction(pen.blue));
}

std::vector<std::string> AttributeFixture::Reports() {
    std::vector<std::string> lines;
    for (const Sim::ReportLine& line : Sim::GetOutput().reports)
        lines.push_back(line.text);
    return lines;
}

std::vector<std::string> AttributeFixture::LogLines() {
    return TestSupport::LogLines();
}

void AttributeFixture::ExpectWrittenBack(Json::Value written, Json::Value received,
                                         const std::vector<std::string>& renumbered) {
    // Names are compared before any removal, so a renumbered member missing on one side still
    // fails.
    EXPECT_EQ(written.getMemberNames(), received.getMemberNames());
    for (const std::string& key : renumbered) {
        written.removeMember(key);
        received.removeMember(key);
    }
    EXPECT_EQ(written, received);
}

Json::Value AttributeFixture::ParseJson(const std::string& text) {
    return TestSupport::ParseJson(text);
}

StatusCode RecordingSection::Import(AttributeHandler& handler, const Json::Value& section,
                                    bool modifyComposites) {
    // Logged before the hook runs, so a call whose hook fails is still in the journal.
    journal.push_back("Import " + name);
    received = section;
    receivedModify = modifyComposites;
    return onImport ? onImport(handler, section) : StatusOk;
}

StatusCode RecordingSection::Write(AttributeHandler& handler, Json::Value& entries,
                                   AttributeIndexSet& emptyFills) {
    journal.push_back("Write " + name);
    return onWrite ? onWrite(handler, entries, emptyFills) : StatusOk;
}

AttributeSectionSet RecordingSections::Set() {
    // The set is given pointers to this object's members, so the object must stay in place while
    // the set is used.
    AttributeSectionSet set;
    set.Set(AttributeKind::Fill, &patterns);
    set.Set(AttributeKind::Surface, &surfaces);
    set.Set(AttributeKind::BuildingMaterial, &buildingMaterials);
    set.Set(AttributeKind::Composite, &composites);
    set.Set(AttributeKind::Layer, &layers);
    return set;
}

} // namespace TestSupport
