// What the simulated program tells a developer about a session: the add-on's
// verbose report, actions it cannot carry out, and undo steps undone.
#include "Support/HostFixture.hpp"
#include "Support/SimProgram.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using TestSupport::RunSimProgram;
using TestSupport::TemporaryFile;

namespace {

bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string Reply(int id, const std::string& escapedResponse) {
    return "{\"id\":\"" + std::to_string(id) +
           "\", \"status\":\"Success\", \"progress\":100, \"response\":\"" + escapedResponse +
           "\", \"errorMessage\":\"\"}\n";
}

TEST(ArchicadSimSession, VerboseShowsTheReasonOfARefusalAndKeepsTheUsersConfiguration) {
    // The reply alone says "json format error"; the verbose report says why.
    TemporaryFile session("verbose",
                          "{\"verb\":\"LOAD-COMPOSITE\",\"Composites\":[],\"BuildingMaterials\":[],"
                          "\"Surfaces\":[],\"Patterns\":[]}\n");
    const std::string reason = "[report] Error: PlainIntelligentObject is not a json object.";
    const std::string formatError =
        Reply(1, "{\\\"status\\\":\\\"ERR\\\",\\\"message\\\":\\\"json format error\\\"}");

    TestSupport::SimProgramRun quiet = RunSimProgram({session.path});
    EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.out, formatError);
    EXPECT_FALSE(Holds(quiet.err, reason)) << quiet.err;
    EXPECT_FALSE(Holds(quiet.err, "Request type:")) << quiet.err;

    // A deliverable with the user's own config.ini beside it: its entries still count.
    const fs::path folder = fs::path(TemporaryFile("verbose-addon", "").path + "-folder");
    fs::create_directories(folder);
    const fs::path module = folder / fs::path(TestSupport::ModulePath()).filename();
    fs::copy_file(TestSupport::ModulePath(), module);
    std::ofstream(folder / "config.ini", std::ios::binary) << "plugin=Kestrel";
    TestSupport::SimProgramRun verbose =
        RunSimProgram({"--addon", module.string(), "--verbose", session.path});
    EXPECT_EQ(verbose.exitCode, 0) << verbose.err;
    EXPECT_EQ(verbose.out, formatError);
    EXPECT_TRUE(Holds(verbose.err, "[report] Request type: LOAD-COMPOSITE\n" + reason)) << verbose.err;
    EXPECT_TRUE(Holds(verbose.err, "Plugins\\Kestrel\\")) << verbose.err;
    // The user's folder is left as it was.
    std::ifstream config(folder / "config.ini", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(config), std::istreambuf_iterator<char>()),
              "plugin=Kestrel");
    fs::remove_all(folder);
}

TEST(ArchicadSimSession, AFailOfACallTheStandInDoesNotKnowIsReportedAndSkipped) {
    TemporaryFile session("fail", "@fail ACAPI_Element_GetElemLst\n"
                                  "@fail ACAPI_Register_Menu\n"
                                  "@fail acapi_element_getelemlist APIERR_NOSEL\n"
                                  "{\"verb\":\"GET-ALL\"}\n"
                                  "@fail ACAPI_Element_GetElemList\n"
                                  "{\"verb\":\"GET-ALL\"}\n");
    TestSupport::SimProgramRun run = RunSimProgram({session.path});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // None of the three was armed: the first listing goes through, the known name fails the second.
    EXPECT_EQ(run.out,
              Reply(1, "null") +
                  Reply(2, "{\\\"status\\\":\\\"ERR\\\",\\\"message\\\":\\\"element list error\\\"}"));
    for (const char* line : {"@fail: not done, the stand-in knows no host call ACAPI_Element_GetElemLst "
                             "(Tools/ArchicadSim/fail-calls.md lists them)\n",
                             "@fail: not done, ACAPI_Register_Menu is called only while the add-on is "
                             "loaded, before the session\n",
                             "@fail: not done, the stand-in knows no host call acapi_element_getelemlist",
                             "@fail: the next call of ACAPI_Element_GetElemList fails with APIERR_GENERAL"})
        EXPECT_TRUE(Holds(run.err, line)) << line << "\n" << run.err;
}

TEST(ArchicadSimSession, UndoTakesBackTheNewestStepAndNamesIt) {
    // An empty project gets one wall, in the step "Quillane: Import project".
    const std::string load =
        R"({"verb":"LOAD-PROJECT","plainIntelligentObject":{"platform":"archicad"},)"
        R"("Attributes":{"BuildingMaterials":[],"Composites":[],"Layers":[],"Patterns":[],"Surfaces":[]},)"
        R"("Levels":[{"level":0,"name":"0. Story","uniqueId":0}],"ElementsToCreate":{"Walls":[{"type":"Wall",)"
        R"("bimId":"5E1D0A01-2B3C-4D5E-8F60-718293A4B5C1","metaInfo":[],"placementInfo":{"levelId":0,)"
        R"("layerIndex":1,"structureType":"BuildingMaterial","buildingMaterialIndex":1,"refLineLoc":"Center",)"
        R"("flipped":false,"height":2800,"offsetZ":0,"thickness":250,"refOffset":0,)"
        R"("refLine":[{"x":0,"y":0},{"x":4000,"y":0}],"refMat":-1,"oppMat":-1,"sideMat":-1}}]}})";
    TemporaryFile session("undo",
                          "@undo\n" + load +
                              "\n@select wall\n@undo\n"
                              "{\"verb\":\"GET-SELECTED-COMPOSITES\"}\n"
                              "{\"verb\":\"REPLACE-SLAB\",\"SelectedSlab\":{\"UniqeId\":\"@SELECTED@\"}}\n"
                              "@undo\n");
    TestSupport::SimProgramRun run = RunSimProgram({session.path});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Holds(run.err, "@undo: not done, nothing to undo\n")) << run.err;
    EXPECT_TRUE(Holds(run.err, "@select: 1 element selected\n"
                               "archicad-sim-" +
                                   std::to_string(AC_VERSION) +
                                   ": @undo: undid 'Quillane: Import project': 1 element as before it\n"))
        << run.err;
    // The wall is gone with its step, and from the selection: nothing is listed, no GUID stands in.
    EXPECT_TRUE(Holds(run.out, "{\"id\":\"2\", \"status\":\"Success\", \"progress\":100, \"response\":\"{"
                               "\\\"BuildingMaterials\\\":[],\\\"Composites\\\":[],\\\"Elements\\\":[],"))
        << run.out;
    EXPECT_TRUE(
        Holds(run.err, "@SELECTED@ stands for no element, nothing is selected; the request goes as it is"))
        << run.err;
    EXPECT_TRUE(Holds(run.out, "{\"id\":\"3\"")) << run.out;
    // A step undone is not undone again.
    size_t nothing = 0;
    for (size_t at = run.err.find("nothing to undo"); at != std::string::npos;
         at = run.err.find("nothing to undo", at + 1))
        ++nothing;
    EXPECT_EQ(nothing, 2u) << run.err;
}

} // namespace
