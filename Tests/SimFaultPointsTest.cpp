// The host calls @fail takes: the stand-in's table, held to the calls that can
// fail, and the list file the README points to, held to the table.
#include "Support/SimProgram.hpp"

#include "SimFaultPoints.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace {

// Every call name the stand-in checks for an injected fault by a literal.
std::set<std::string> CheckedCalls() {
    std::set<std::string> calls;
    // Group 1 is the name between the quotes: CheckFault("ACAPI_Element_Get" gives
    // ACAPI_Element_Get. A call that passes a variable instead of a literal does not match.
    const std::regex check("CheckFault\\(\"([^\"]+)\"");
    for (const auto& entry :
         fs::recursive_directory_iterator(std::string(QUILLANE_SOURCE_DIR) + "/Platform")) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".hpp" && extension != ".h"))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A default-constructed iterator marks the end. A name checked in several places is kept
        // once, as calls is a set.
        for (std::sregex_iterator it(text.begin(), text.end(), check), end; it != end; ++it)
            calls.insert((*it)[1].str());
    }
    return calls;
}

std::string ListFileText() {
    std::string text =
        "# The host calls `@fail` takes\n\n"
        "A session line `@fail CALL ...` of the simulated program (see the README) names the host "
        "call CALL as the\nadd-on makes it: one of the names below. Any other name is reported "
        "on standard error and the\naction skipped, and so are the registrations, which are over "
        "before a session runs. This file is\nwritten from the stand-in's fault points "
        "(`Platform/Sim/SimFaultPoints.cpp`), which a test holds to the calls\nthat can fail; "
        "`bash Tools/update-verb-examples.sh` writes it anew.\n";
    // Groups and calls come out in the order of the table, so reordering it changes the expected
    // file as well.
    for (const Sim::FaultPointGroup& group : Sim::FaultPoints()) {
        text += "\n## " + group.title + "\n\n";
        for (const std::string& call : group.calls)
            text += "- `" + call + "`\n";
    }
    return text;
}

TEST(SimFaultPoints, TheTableHoldsEveryCallThatCanFailAndNoOther) {
    const std::set<std::string> checked = CheckedCalls();
    // A scan that found nothing, for instance in a wrong folder, would let the second loop below
    // pass without checking anything.
    ASSERT_FALSE(checked.empty());
    std::set<std::string> listed;
    for (const Sim::FaultPointGroup& group : Sim::FaultPoints()) {
        for (const std::string& call : group.calls) {
            // The second member of the result is false when the name was already in the set, which
            // is how a double row shows.
            EXPECT_TRUE(listed.insert(call).second) << call << " is listed twice";
            // Selectors are checked by their code, not by a literal name.
            if (call.size() != 4) {
                EXPECT_TRUE(checked.count(call))
                    << call << " is listed, but no CheckFault of the stand-in names it";
            }
        }
    }
    // The other direction: a call that checks for a fault but has no row could not be named in a
    // session.
    for (const std::string& call : checked)
        EXPECT_TRUE(listed.count(call))
            << "CheckFault(\"" << call << "\") has no row in Platform/Sim/SimFaultPoints.cpp";
    // The selectors the add-on's environment, database and tool calls go through.
    for (const char* selector : {"APPL", "GPRN", "GLIB", "SUSP", "NWIN", "ATEX"})
        EXPECT_TRUE(listed.count(selector)) << selector;
}

TEST(SimFaultPoints, KnowsEachNameByItsKind) {
    EXPECT_EQ(Sim::FindFaultPoint("ACAPI_Element_GetElemList"), Sim::FaultPointKind::Session);
    EXPECT_EQ(Sim::FindFaultPoint("GLIB"), Sim::FaultPointKind::Session);
    EXPECT_EQ(Sim::FindFaultPoint("ACAPI_Register_Menu"), Sim::FaultPointKind::StartUp);
    // Names must match exactly. A lost letter, other case, a cut-off name, a trailing space and
    // the empty text are each unknown, not matched to a near neighbour.
    for (const char* unknown :
         {"", "ACAPI_Element_GetElemLst", "acapi_element_get", "glib", "ACAPI_Element_Get "})
        EXPECT_EQ(Sim::FindFaultPoint(unknown), Sim::FaultPointKind::Unknown) << "'" << unknown << "'";
}

TEST(SimFaultPoints, TheListFileIsTheTable) {
    // The whole text is compared, so a change to the table or to the wording above needs the file
    // written anew with the script it names.
    TestSupport::ExpectReferenceFile("Tools/ArchicadSim/fail-calls.md", ListFileText());
}

} // namespace
