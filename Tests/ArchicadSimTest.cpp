// The simulated ARCHICAD program run as its own process, as the README runs it.
#include "Support/HostFixture.hpp"
#include "Support/TestHttpServer.hpp"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Holds what one run leaves behind. An exitCode of -1 means there is no exit code: the pipe could
// not be opened or the command did not end by exiting. The output has both streams mixed, so it
// cannot tell which one carried a text.
struct RunResult {
    int exitCode;
    std::string output;
};

RunResult RunSim(const std::string& arguments) {
    // Standard input comes from /dev/null, so a run without a session file finds its input at an
    // end at once instead of waiting for a terminal. The arguments reach the shell as they are,
    // which is why callers pass paths through Quoted.
    std::string command = std::string(ARCHICAD_SIM_PATH) + " " + arguments + " </dev/null 2>&1";
    RunResult result = {-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    size_t n;
    // The pipe is read to its end before pclose. Closing it earlier would break the program's
    // later writes and could change the exit code under test.
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        result.output.append(buffer, n);
    int status = pclose(pipe);
    // pclose returns a wait status, not the exit code, so the code has to be taken out with
    // WEXITSTATUS, and only when the process really exited.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Single quotes keep spaces and dollar signs from the shell. The path itself must hold no single
// quote, since that would end the quoting early.
std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

// One entry a line, without the line feeds.
std::vector<std::string> SplitLines(const std::string& output) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        lines.push_back(output.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// Standard output alone, one entry a line; standard error is dropped.
std::vector<std::string> ReplyLines(const std::string& arguments, const std::string& input = "/dev/null") {
    std::string command = std::string(ARCHICAD_SIM_PATH) + " --addon " + Quoted(TestSupport::ModulePath()) +
                          " " + arguments + " <" + input + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {};
    std::string output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, n);
    pclose(pipe);
    return SplitLines(output);
}

// Builds by hand the exact line expected for a successful request, spaces included, so replies are
// compared as text and not as parsed JSON. The response is itself JSON inside a string: {"a":1}
// becomes {\"a\":1}. Only quotes and backslashes are escaped, so a response with control
// characters would not come out as valid JSON.
std::string Envelope(const std::string& id, const std::string& response) {
    std::string escaped;
    for (char c : response) {
        if (c == '"' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return "{\"id\":\"" + id + "\", \"status\":\"Success\", \"progress\":100, \"response\":\"" + escaped +
           "\", \"errorMessage\":\"\"}";
}

// A temporary file that lives as long as the object. Its name is made from the kind and the
// process id, so two objects of one kind alive together would share a path: the second would
// overwrite the first, and the first destructor to run would delete it for both. Give each
// simultaneous file its own kind, as "root" and "stderr" do.
class SessionFile {
public:
    explicit SessionFile(const std::string& content, const std::string& kind = "session")
        : path((fs::temp_directory_path() / ("quillane-" + kind + "-" + std::to_string(::getpid()) + ".txt"))
                   .string()) {
        // The stream is a temporary that closes at the end of the statement, so the content is on
        // disk before a program is started on it. Binary mode keeps the \r\n endings some sessions
        // use on purpose.
        std::ofstream(path, std::ios::binary) << content;
    }
    ~SessionFile() { fs::remove(path); }
    std::string path;
};

struct SplitRun {
    int exitCode;
    std::string out, err;
};

// Standard output and standard error apart.
SplitRun RunSplit(const std::string& arguments) {
    // Its own kind keeps this file apart from a session file the calling test still holds. The
    // destructor removes it on the early return too.
    SessionFile errors("", "stderr");
    std::string command =
        std::string(ARCHICAD_SIM_PATH) + " " + arguments + " </dev/null 2>" + Quoted(errors.path);
    SplitRun run = {-1, {}, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        run.out.append(buffer, n);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Reading has to wait until pclose has returned, because only then has the program finished
    // writing its errors.
    std::ifstream in(errors.path, std::ios::binary);
    run.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ArchicadSim, ChecksItsArgumentsBeforeLoadingTheAddOn) {
    const std::string module = "--addon " + Quoted(TestSupport::ModulePath()) + " ";
    SessionFile notAFolder("a file", "root");
    struct Case {
        const char* name;
        std::string arguments;
        int exitCode;
        const char* onOut; // nullptr: standard output stays empty
        const char* onErr;
    } cases[] = {
        {"help", "--help", 0, "usage: archicad-sim-", nullptr},
        {"help names the actions", module + "-h", 0, "@fail CALL [ERROR] [NTH]", nullptr},
        {"an unknown option", module + "--bogus", 64, nullptr,
         "unknown option '--bogus'\nusage: archicad-sim-"},
        {"an option without its value", "--addon", 64, nullptr, "option '--addon' needs a value\nusage:"},
        {"two sessions", module + "a b", 64, nullptr, "a second SESSION 'b'"},
        {"no such deliverable", "--addon /nonexistent/Quillane.so", 2, nullptr, "cannot load /nonexistent"},
        {"no such session", module + "/nonexistent/session.txt", 66, nullptr, "cannot read /nonexistent"},
        {"a folder as the session", module + Quoted(fs::temp_directory_path().string()), 66, nullptr,
         "cannot read"},
        {"a file as the machine's folder", module + "--root " + Quoted(notAFolder.path), 73, nullptr,
         "cannot use"},
    };
    for (const Case& c : cases) {
        SplitRun run = RunSplit(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << "\n" << run.err;
        if (c.onOut == nullptr)
            EXPECT_EQ(run.out, "") << c.name;
        else
            EXPECT_TRUE(Holds(run.out, c.onOut)) << c.name << "\n" << run.out;
        if (c.onErr == nullptr)
            EXPECT_EQ(run.err, "") << c.name;
        else
            EXPECT_TRUE(Holds(run.err, c.onErr)) << c.name << "\n" << run.err;
        EXPECT_FALSE(Holds(run.err, "loaded")) << c.name << "\n" << run.err;
    }
}

TEST(ArchicadSim, SessionActionsMakeTheNextHostCallFail) {
    const std::string listError = "{\"status\":\"ERR\",\"message\":\"element list error\"}";
    // Five requests with actions between them. The first @fail hits request 2 alone, since request
    // 3 succeeds again. The second one, ended by \r\n, hits request 4: the unknown action and the
    // bad error code after it neither use it up nor replace it, and request 5 succeeds.
    SessionFile session("{\"verb\":\"GET-ALL\"}\n"
                        "@fail ACAPI_Element_GetElemList\n"
                        "{\"verb\":\"GET-ALL\"}\n"
                        "{\"verb\":\"GET-ALL\"}\n"
                        "@fail ACAPI_Element_GetElemList 0x810600CE\r\n"
                        "@nothing at all\n"
                        "@fail ACAPI_Element_GetElemList NOT_A_CODE\n"
                        "{\"verb\":\"GET-ALL\"}\n"
                        "{\"verb\":\"GET-ALL\"}\n");
    SplitRun run = RunSplit("--addon " + Quoted(TestSupport::ModulePath()) + " " + Quoted(session.path));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Actions are no requests: the Ids go on counting the requests alone.
    EXPECT_EQ(run.out, Envelope("1", "null") + "\n" + Envelope("2", listError) + "\n" +
                           Envelope("3", "null") + "\n" + Envelope("4", listError) + "\n" +
                           Envelope("5", "null") + "\n");
    // An @fail without an error code falls back to APIERR_GENERAL, while a hexadecimal code is
    // taken as given.
    EXPECT_TRUE(
        Holds(run.err, "the next call of ACAPI_Element_GetElemList fails with APIERR_GENERAL (0x81060001)"))
        << run.err;
    EXPECT_TRUE(Holds(run.err, "fails with 0x810600CE")) << run.err;
    EXPECT_TRUE(Holds(run.err, "unknown action '@nothing'")) << run.err;
    EXPECT_TRUE(Holds(run.err, "ERROR 'NOT_A_CODE' is neither")) << run.err;
    EXPECT_TRUE(Holds(run.err, "quit")) << run.err;
}

// The second user data read of an export is the straight wall's before it is
// stamped: that export fails, and the next one answers the ids of the first.
TEST(ArchicadSim, AFailureCanBeGivenToALaterCallOfTheHostFunction) {
    const std::string listError = "{\"status\":\"ERR\",\"message\":\"element list error\"}";
    SessionFile session("{\"verb\":\"GET-PROJECT\"}\n"
                        "@fail ACAPI_Element_GetUserData APIERR_GENERAL 2\n"
                        "{\"verb\":\"GET-PROJECT\"}\n"
                        "{\"verb\":\"GET-PROJECT\"}\n"
                        "@fail ACAPI_Element_GetUserData APIERR_GENERAL 0\n"
                        "@fail ACAPI_Element_GetUserData APIERR_GENERAL 2x\n"
                        "@fail ACAPI_Element_GetUserData APIERR_GENERAL 2 3\n");
    SplitRun run = RunSplit("--addon " + Quoted(TestSupport::ModulePath()) + " --project fixture " +
                            Quoted(session.path));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = SplitLines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    EXPECT_EQ(lines[1], Envelope("2", listError));
    // The document of the third export is the first's: same elements under the same ids.
    const auto elements = [](const std::string& line) {
        const size_t begin = line.find("ElementsToCreate");
        const size_t end = line.find("ElementsToDelete");
        return begin == std::string::npos || end == std::string::npos ? std::string()
                                                                      : line.substr(begin, end - begin);
    };
    EXPECT_NE(elements(lines[0]), "");
    EXPECT_EQ(elements(lines[2]), elements(lines[0]));
    EXPECT_TRUE(
        Holds(run.err, "@fail: call 2 from now of ACAPI_Element_GetUserData fails with APIERR_GENERAL"))
        << run.err;
    EXPECT_TRUE(Holds(run.err, "NTH '0' is no call number")) << run.err;
    EXPECT_TRUE(Holds(run.err, "NTH '2x' is no call number")) << run.err;
    EXPECT_TRUE(Holds(run.err, "needs CALL, then at most ERROR and NTH")) << run.err;
}

TEST(ArchicadSim, LoadsItsDeliverableUsesTheMenuAndQuits) {
    // No session is named, so the program reads the empty standard input and goes from start to
    // quit without a request.
    RunResult run = RunSim("--addon " + Quoted(TestSupport::ModulePath()));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("loaded Quillane Add-on (Quillane Add-on ver 2.03)"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("menu item Orvo^31000"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("quit"), std::string::npos) << run.output;
}

TEST(ArchicadSim, PlaysTheExampleSession) {
    const std::string requestError = "{\"status\":\"ERR\",\"message\":\"request error\"}";
    // The example library is served from a copy: the server keeps its log beside what it serves.
    fs::path served =
        fs::temp_directory_path() / ("quillane-example-" + std::to_string(::getpid())) / "library";
    fs::create_directories(served);
    fs::copy(std::string(QUILLANE_SOURCE_DIR) + "/Examples/library", served,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    struct Cleanup {
        fs::path folder;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    } cleanup{served.parent_path()};
    TestSupport::TestHttpServer server(TestSupport::TestHttpServer::Kind::Http, served.string());
    ASSERT_TRUE(server.IsRunning());
    std::ifstream example(std::string(QUILLANE_SOURCE_DIR) + "/Examples/session.txt");
    std::string text((std::istreambuf_iterator<char>(example)), std::istreambuf_iterator<char>());
    std::string base = server.Url("");
    base.pop_back();
    for (size_t at = text.find("@LIBRARY@"); at != std::string::npos; at = text.find("@LIBRARY@"))
        text.replace(at, 9, base);
    SessionFile session(text);

    std::vector<std::string> lines = ReplyLines("--project fixture " + Quoted(session.path));
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[0],
              Envelope("1", "{\"cadPlatform\":\"archicad\",\"version\":\"" + std::to_string(AC_VERSION) +
                                "\", \"currentLocale\":  \"ENG\", \"plugin\":{\"name\":\"\", "
                                "\"version\":\"\"}}"));
    EXPECT_EQ(lines[1].rfind(
                  "{\"id\":\"2\", \"status\":\"Success\", \"progress\":100, \"response\":\"{\\\"guid\\\"", 0),
              0u)
        << lines[1];
    EXPECT_EQ(lines[2], Envelope("3", "{\"status\":\"OK\"}"));
    // The chair the simulated user placed, with the values the request gave.
    const std::string listed = lines[3];
    EXPECT_NE(listed.find("{\\\"id\\\":\\\"A\\\",\\\"value\\\":0.65000000000000002}"), std::string::npos)
        << listed;
    EXPECT_NE(listed.find("{\\\"id\\\":\\\"Manufacturer\\\",\\\"value\\\":\\\"Acme\\\"}"), std::string::npos)
        << listed;
    EXPECT_NE(listed.find("\\\"element_type\\\":\\\"Object\\\""), std::string::npos) << listed;
    EXPECT_EQ(lines[4], Envelope("5", "{\"status\":\"ERR\",\"message\":\"invalid verb in request\"}"));
    EXPECT_EQ(lines[5],
              Envelope("6", "{\"status\":\"ERR\",\"message\":\"request action parameter missing\"}"));
    EXPECT_EQ(
        lines[6],
        Envelope("7",
                 "{\"status\":\"ERR\",\"message\":\"1 object(s) in array, 1 object archicadId missing\"}"));
    EXPECT_EQ(lines[7], Envelope("8", requestError));
    EXPECT_EQ(lines[8], Envelope("9", requestError));
    // The chair's part is in the download folder already when the model is loaded.
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{"/ExampleChair.gsm\tArchiCAD - AddOn",
                                                           "/ExampleWindow.gsm\tArchiCAD - AddOn"}));
    // The fixture exported, the slab's meta information written and read back.
    EXPECT_NE(lines[9].find("\\\"verb\\\":\\\"GET-PROJECT\\\""), std::string::npos) << lines[9];
    EXPECT_EQ(lines[10], Envelope("11", ""));
    EXPECT_NE(lines[11].find("\\\"stringValue\\\":\\\"polished\\\""), std::string::npos) << lines[11];
    // The walls' composites; a composite for slabs made the slab tool's default.
    EXPECT_NE(lines[12].find("\\\"Elements\\\":[{\\\"CompositeIndex\\\":2,\\\"Type\\\":\\\"wall\\\""),
              std::string::npos)
        << lines[12];
    // Its one skin between its two separator lines.
    EXPECT_NE(lines[12].find("\\\"Components\\\":[{\\\"Data\\\":{\\\"Color\\\":{\\\"Blue\\\":0,"),
              std::string::npos)
        << lines[12];
    EXPECT_NE(lines[12].find("\\\"Function\\\":\\\"Insulation\\\",\\\"MaterialIndex\\\":1,"),
              std::string::npos)
        << lines[12];
    EXPECT_EQ(lines[13], Envelope("14", "{\"status\":\"OK\"}"));
    // The slab captured, moved and turned, then replaced by its two halves.
    EXPECT_NE(lines[14].find("\\\"UniqeId\\\""), std::string::npos) << lines[14];
    EXPECT_EQ(lines[15], Envelope("16", ""));
    EXPECT_NE(lines[16].find("\\\"Type\\\":\\\"slab\\\""), std::string::npos) << lines[16];
    EXPECT_EQ(lines[17], Envelope("18", "{\"status\":\"OK\"}"));
    // A model loaded into the emptied project, updated, and exported: the raised
    // wall and the window stay, the chair is gone.
    EXPECT_EQ(lines[18], Envelope("19", ""));
    EXPECT_EQ(lines[19], Envelope("20", ""));
    EXPECT_NE(lines[20].find("\\\"height\\\":3000.0"), std::string::npos) << lines[20];
    EXPECT_NE(lines[20].find("\\\"handFlipped\\\":true"), std::string::npos) << lines[20];
    EXPECT_EQ(lines[20].find("Example Chair"), std::string::npos) << lines[20];
}

TEST(ArchicadSim, RawLinesAreWholePayloads) {
    // Eight lines but only two replies: the hwnd and close lines, the comment, the blank line, the
    // array and the broken JSON are passed over without one. In this mode the Id comes from the
    // line, and the numeric 5 comes back as the string "5"; having no Request, that line gets a
    // request error.
    SessionFile session("hwnd:1\nclose:\n# {\"Id\":\"comment\"}\n\n[1]\nnot json\n"
                        "{\"Id\":\"x\",\"Request\":\"{\\\"verb\\\":\\\"GET-NOTHING\\\"}\"}\r\n{\"Id\":5}\n");
    std::vector<std::string> lines = ReplyLines("--raw " + Quoted(session.path));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], Envelope("x", "{\"status\":\"ERR\",\"message\":\"invalid verb in request\"}"));
    EXPECT_EQ(lines[1], Envelope("5", "{\"status\":\"ERR\",\"message\":\"request error\"}"));
}

TEST(ArchicadSim, ReadsTheSessionFromStandardInput) {
    SessionFile session("# a comment\n{\"verb\":5}\n");
    // No session argument is given, so the file arrives by redirection. The comment line uses up
    // no id, and a verb that is a number counts as a missing one.
    std::vector<std::string> lines = ReplyLines("", session.path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              Envelope("1", "{\"status\":\"ERR\",\"message\":\"request action parameter missing\"}"));
}

TEST(ArchicadSim, ReportsGoToStandardError) {
    // Two runs are needed: this one mixes both streams to show that the reports exist, and the one
    // below drops standard error to show that none of them reached standard output.
    RunResult run = RunSim("--addon " + Quoted(TestSupport::ModulePath()));
    EXPECT_NE(run.output.find("pressed the palette button"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("browser host started"), std::string::npos) << run.output;
    EXPECT_TRUE(ReplyLines("").empty());
}

TEST(ArchicadSim, RefusesModulesOfOtherVersions) {
    int checked = 0;
    for (int version : {21, 22, 23}) {
        std::string path = TestSupport::ModulePathOfVersion(version);
        // The version under test is left out because it would load, and a version that was not
        // built has no file to try.
        if (version == AC_VERSION || !fs::exists(path))
            continue;
        RunResult run = RunSim("--addon " + Quoted(path));
        EXPECT_NE(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("refused"), std::string::npos) << run.output;
        // The message gives the version times 1000, so a module of version 22 is reported as
        // 22000.
        EXPECT_NE(run.output.find("API version " + std::to_string(version * 1000)), std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("menu item"), std::string::npos) << run.output;
        ++checked;
    }
    // Without this the test would pass after checking nothing. A skip makes that visible.
    if (checked == 0)
        GTEST_SKIP() << "no deliverable of another version was built";
}

TEST(ArchicadSim, RefusesAFileThatIsNoModule) {
    RunResult run = RunSim("--addon /nonexistent/Quillane.so");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("cannot load"), std::string::npos) << run.output;
}

} // namespace

TEST(ArchicadSim, StartsFromAProjectAndPlaysTheUsersSelection) {
    // "@select id 12345" and "@frobnicate" are reported and passed over. They use up no id, and
    // the request after them still gets its reply, the third.
    SessionFile session("@select wall\n{\"verb\":\"GET-META\"}\n@select none\n@select WINDOW\n"
                        "{\"verb\":\"GET-META\"}\n@select id 12345\n@frobnicate the wall\n"
                        "{\"verb\":\"SET-META\",\"metaInfo\":[]}\n");
    RunResult run = RunSim("--addon " + Quoted(TestSupport::ModulePath()) + " --project fixture " +
                           Quoted(session.path) + " 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The straight and the curved wall; any letter case names a type.
    EXPECT_NE(run.output.find("@select: 2 elements selected"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Please select only one element"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("@select: 0 elements selected"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("@select: not done, '12345' is no Bim id"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("unknown action '@frobnicate', skipped"), std::string::npos) << run.output;
    // Actions are never requests: three requests, three replies with ids 1 to 3.
    EXPECT_NE(run.output.find("{\"id\":\"3\""), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("{\"id\":\"4\""), std::string::npos) << run.output;
}

TEST(ArchicadSim, TheSimulatedUserMovesAndRotatesTheSelection) {
    // The three malformed actions stand after the request so that they cannot affect the slab it
    // reads. They are a missing number, a word in place of a number and one number too many, and
    // the run still ends with exit code 0.
    SessionFile session(
        "@select slab\n@move 2000 -500\n@rotate 90 2000 -500\n{\"verb\":\"GET-SELECTED-SLAB\"}\n"
        "@move 1\n@rotate ninety 0 0\n@move 1 2 3\n");
    RunResult run = RunSim("--addon " + Quoted(TestSupport::ModulePath()) + " --project fixture " +
                           Quoted(session.path) + " 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("@move: 1 selected element moved by 2000 -500 mm"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("@rotate: 1 selected element rotated by 90 degrees about 2000 -500 mm"),
              std::string::npos)
        << run.output;
    // The fixture's slab from (0, 0) to (10, 10) m, moved, then turned about its first corner:
    // (0, 0) lies at (2, -0.5) m and (10, 10) at (-8, 9.5) m.
    EXPECT_NE(run.output.find("{\\\"p\\\":{\\\"X\\\":2000.0,\\\"Y\\\":-500.0}"), std::string::npos)
        << run.output;
    // Worked through: (10, 10) moves by (2, -0.5) to (12, 9.5), which is (10, 10) away from the
    // turning point. A quarter turn makes that (-10, 10), and adding (2, -0.5) gives (-8, 9.5) m.
    EXPECT_NE(run.output.find("{\\\"p\\\":{\\\"X\\\":-8000.0,\\\"Y\\\":9500.0}"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("@move: not done, needs DX and DY in millimetres"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("@rotate: not done, 'ninety' is no number"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("usage: @move DX DY"), std::string::npos) << run.output;
}

TEST(ArchicadSim, ProjectOptionTakesTheFixtureOrAGeneratedSize) {
    SessionFile session("{\"verb\":\"GET-PROJECT\"}\n");
    std::vector<std::string> lines = ReplyLines("--project generated:40 " + Quoted(session.path));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\\\"Walls\\\":[{"), std::string::npos) << lines[0];
    for (const char* bad : {"generated:", "generated:0", "generated:-3", "generated:12x", "fixtures"}) {
        RunResult run = RunSim("--addon " + Quoted(TestSupport::ModulePath()) + " --project " + bad);
        EXPECT_EQ(run.exitCode, 64) << bad;
        EXPECT_NE(run.output.find("--project takes empty, fixture or generated:N"), std::string::npos)
            << run.output;
    }
}

namespace {

// The project document an envelope line carries, without its timestamp.
Json::Value DocumentOf(const std::string& line) {
    Json::Value envelope;
    Json::Value document;
    Json::Reader reader;
    if (!reader.parse(line, envelope) || !reader.parse(envelope["response"].asString(), document))
        return Json::Value();
    document.removeMember("timestamp");
    return document;
}

std::string LevelsUpdate(const std::string& levels) {
    const std::string none = R"({"Walls":[],"Slabs":[],"Roofs":[],"Openings":[],"Objects":[]})";
    return R"({"verb":"UPDATE-PROJECT","Attributes":{"BuildingMaterials":[],"Composites":[],"Layers":[],)"
           R"("Patterns":[],"Surfaces":[]},"plainIntelligentObject":{"platform":"archicad","lang":"en",)"
           R"("version":"2.03"},"Levels":)" +
           levels + R"(,"ElementsToCreate":)" + none + R"(,"ElementsToModify":)" + none +
           R"(,"ElementsToDelete":)" + none + "}";
}

} // namespace

TEST(ArchicadSim, LevelsThatLeaveOutStoriesWithElementsOrCanNotBeMadeKeepTheModel) {
    const std::string get = "{\"verb\":\"GET-PROJECT\"}\n";
    SessionFile session(get +
                        LevelsUpdate(R"([{"level":-3000,"name":"-1. Story","uniqueId":-1},)"
                                     R"({"level":0,"name":"0. Story","uniqueId":0},)"
                                     R"({"level":-15000,"name":"Deep","uniqueId":-5}])") +
                        "\n" + get + LevelsUpdate(R"([{"level":0,"name":"0. Story","uniqueId":0}])") + "\n" +
                        get);
    std::vector<std::string> lines = ReplyLines("--project fixture " + Quoted(session.path));
    ASSERT_EQ(lines.size(), 5u);
    const Json::Value first = DocumentOf(lines[0]);
    ASSERT_EQ(first["Levels"].size(), 3u);
    // Refused before any story changed: the second export is the first.
    EXPECT_EQ(lines[1], Envelope("2", "{\"status\":\"ERR\",\"message\":\"attribute error\"}"));
    EXPECT_EQ(DocumentOf(lines[2]), first);
    // Only the empty story -1 goes; story 1 keeps its roof and objects.
    EXPECT_EQ(lines[3], Envelope("4", ""));
    Json::Value expected = first;
    expected["Levels"].removeIndex(0, nullptr);
    EXPECT_EQ(DocumentOf(lines[4]), expected);
}
