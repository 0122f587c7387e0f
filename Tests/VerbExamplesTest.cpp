// Examples/Verbs: one session a verb, played through the simulated program as
// the README's run command plays it, its replies held to VERB.expected with
// what changes from run to run masked.
#include "Support/HostFixture.hpp"
#include "Support/SimProgram.hpp"
#include "Support/TestHttpServer.hpp"

#include "Stavnik/RequestDispatcher.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

// The examples are of ARCHICAD 22, the version the run command plays.
#if AC_VERSION == 22

namespace fs = std::filesystem;

namespace {

const std::string ExampleFolder = "Examples/Verbs";
// The batch is a JSON array of UPDATE items, not a row of the verb table.
const std::string BatchVerb = "UPDATE";

std::vector<std::string> ExampleVerbs() {
    std::vector<std::string> verbs = ServedVerbs();
    verbs.push_back(BatchVerb);
    return verbs;
}

// A scratch folder as the run command makes it: the deliverable with
// Examples/pelisto.config beside it, and a copy of Examples/library to serve.
class RunFolder {
public:
    RunFolder() : path(TestSupport::TemporaryFile("verb-example", "").path + "-run") {
        const std::string source = QUILLANE_SOURCE_DIR;
        fs::create_directories(path);
        fs::copy_file(TestSupport::ModulePath(), path / fs::path(TestSupport::ModulePath()).filename());
        fs::copy_file(source + "/Examples/pelisto.config", path / "pelisto.config");
        fs::copy(source + "/Examples/library", path / "library", fs::copy_options::recursive);
    }
    ~RunFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    const fs::path path;
};

// GUIDs and times differ from run to run. A GUID the session itself sends
// stays, so a reply can be read against its request; every other becomes
// <GUID n>, numbered in the order it first appears.
std::string Masked(const std::string& output, const std::string& session) {
    static const std::regex guid(
        "[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}");
    static const std::regex time(
        "[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}(\\.[0-9]+)?(Z|[+-][0-9]{2}:[0-9]{2})?");
    std::string masked;
    std::map<std::string, int> numbers;
    auto last = output.cbegin();
    for (std::sregex_iterator it(output.begin(), output.end(), guid), end; it != end; ++it) {
        masked.append(last, (*it)[0].first);
        const std::string text = it->str();
        if (session.find(text) != std::string::npos) {
            masked += text;
        } else {
            auto number = numbers.emplace(text, static_cast<int>(numbers.size()) + 1).first;
            masked += "<GUID " + std::to_string(number->second) + ">";
        }
        last = (*it)[0].second;
    }
    masked.append(last, output.cend());
    return std::regex_replace(masked, time, "<TIME>");
}

struct Header {
    std::string project;
    bool complete = false;
};

// The first line is the command that plays the example; the comment under it
// names what the verb does, what it requires, its units and its reply.
Header ReadHeader(const std::string& verb, const std::string& text) {
    Header header;
    std::istringstream lines(text);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    const std::regex command("# bash Tools/run-main\\.sh --project (empty|fixture|generated:[0-9]+) " +
                             ExampleFolder + "/" + verb + "\\.txt");
    std::smatch match;
    EXPECT_TRUE(std::regex_match(first, match, command))
        << verb << ".txt: its first line is not '# bash Tools/run-main.sh --project PROJECT " << ExampleFolder
        << "/" << verb << ".txt' but '" << first << "'";
    if (!match.empty())
        header.project = match[1];
    EXPECT_EQ(second.rfind("# " + verb + ": ", 0), 0u) << verb << ".txt: the second line says what it does";
    header.complete = !match.empty();
    for (const char* part : {"\n# Required: ", "\n# Units: ", "\n# Reply: "}) {
        const bool found = text.find(part) != std::string::npos;
        EXPECT_TRUE(found) << verb << ".txt has no comment line beginning '" << (part + 1) << "'";
        header.complete = header.complete && found;
    }
    const std::string request = verb == BatchVerb ? "\"verb\":\"UPDATE\"" : "{\"verb\":\"" + verb + "\"";
    EXPECT_NE(text.find(request), std::string::npos) << verb << ".txt sends no request " << request;
    return header;
}

class VerbExample : public ::testing::TestWithParam<std::string> {};

TEST_P(VerbExample, PlaysAsItsExpectedFileSays) {
    const std::string verb = GetParam();
    std::string session;
    ASSERT_TRUE(TestSupport::ReadSourceFile(ExampleFolder + "/" + verb + ".txt", session))
        << "the dispatcher serves " << verb << " but " << ExampleFolder << "/" << verb << ".txt is missing";
    const Header header = ReadHeader(verb, session);
    ASSERT_TRUE(header.complete);

    RunFolder folder;
    std::string played = session;
    std::unique_ptr<TestSupport::TestHttpServer> server;
    std::string base;
    if (session.find("@LIBRARY@") != std::string::npos) {
        server = std::make_unique<TestSupport::TestHttpServer>(TestSupport::TestHttpServer::Kind::Http,
                                                               (folder.path / "library").string());
        ASSERT_TRUE(server->IsRunning());
        base = server->Url("");
        base.pop_back();
        for (size_t at = played.find("@LIBRARY@"); at != std::string::npos; at = played.find("@LIBRARY@", at))
            played.replace(at, 9, base);
    }
    TestSupport::TemporaryFile file("verb-session", played);
    const std::string module = (folder.path / fs::path(TestSupport::ModulePath()).filename()).string();
    TestSupport::SimProgramRun run =
        TestSupport::RunSimProgram({"--addon", module, "--project", header.project, file.path});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string out = run.out;
    if (!base.empty()) {
        for (size_t at = out.find(base); at != std::string::npos; at = out.find(base, at))
            out.replace(at, base.size(), "@LIBRARY@");
    }
    TestSupport::ExpectReferenceFile(ExampleFolder + "/" + verb + ".expected", Masked(out, session));
}

INSTANTIATE_TEST_SUITE_P(ServedVerbs, VerbExample, ::testing::ValuesIn(ExampleVerbs()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 c = c == '-' ? '_' : c;
                             return name;
                         });

TEST(VerbExamples, EveryFileBelongsToAServedVerb) {
    const std::vector<std::string> verbs = ExampleVerbs();
    const std::set<std::string> known(verbs.begin(), verbs.end());
    for (const auto& entry : fs::directory_iterator(std::string(QUILLANE_SOURCE_DIR) + "/" + ExampleFolder)) {
        const fs::path name = entry.path().filename();
        const std::string extension = name.extension().string();
        EXPECT_TRUE((extension == ".txt" || extension == ".expected") && known.count(name.stem().string()))
            << ExampleFolder << "/" << name.string() << " is no example of a verb the dispatcher serves";
    }
}

} // namespace

#endif
