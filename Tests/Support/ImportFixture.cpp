/*
 * Sends requests to the add-on's dispatcher in a simulated project while a loopback web server
 * hands out the library parts. The folder and the server are made once per suite; each test then
 * writes the part files again, shortens the download limits and begins with an empty project. Load
 * fills that project and exports it, and the static helpers reshape the exported document into the
 * requests a test sends. Replies come back as text, and the log is read from the simulated output
 * windows.
 */
#include "Support/ImportFixture.hpp"
#include "Support/TestText.hpp"

#include "Core/AddOnState.hpp"
#include "Library/LibraryDownload.hpp"
#include "Stavnik/RequestDispatcher.hpp"

#include "SimDatabase.hpp"
#include "SimFixtureProject.hpp"
#include "SimHost.hpp"
#include "SimOutput.hpp"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace TestSupport {

// Static, so that the suite-wide set-up and the static helpers can reach them; they outlive each
// single test.
std::string ImportFixture::serverRoot;
std::unique_ptr<TestHttpServer> ImportFixture::server;
std::map<std::string, std::string> ImportFixture::partFiles;

void ImportFixture::SetUpTestSuite() {
    // mkdtemp overwrites the six X characters in place, so afterwards the pattern holds the path
    // of the folder it made.
    std::string pattern = (fs::temp_directory_path() / "quillane-import-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    serverRoot = pattern;
    fs::create_directories(serverRoot + "/www/parts");
    server = std::make_unique<TestHttpServer>(TestHttpServer::Kind::Http, serverRoot + "/www");
}

void ImportFixture::TearDownTestSuite() {
    // The server goes before the folder it serves from. The error code overload keeps a failed
    // removal from throwing.
    server.reset();
    std::error_code ec;
    fs::remove_all(serverRoot, ec);
}

void ImportFixture::SetUp() {
    ModelFixture::SetUp();
    ASSERT_TRUE(server->IsRunning());
    // The server is shared, so requests recorded for an earlier test would otherwise be counted in
    // this one.
    server->ClearRequests();
    // These limits are global to the add-on; TearDown puts the saved copy back so that later tests
    // don't inherit the short ones.
    savedLimits = DownloadBounds();
    DownloadBounds().connectTimeoutSeconds = 5;
    DownloadBounds().totalTimeoutSeconds = 20;
    // The fixture's part files, served as the web platform would: after a line feed.
    Sim::FixtureProject fixture = Sim::BuildFixtureProject();
    // This local project is needed only for its library folder, and it hides the member of the
    // same name, which Load fills.
    for (const auto& entry : fs::directory_iterator(fixture.libraryFolder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        Json::Value part = ParseJson(text.str());
        partFiles[part["guid"].asString()] = entry.path().filename().string();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a request can ask for it.
        std::ofstream(serverRoot + "/www/parts/" + entry.path().filename().string(), std::ios::binary)
            << "\n"
            << text.str();
    }
    // Must come last: it replaces the project built above with an empty one.
    Fresh();
}

void ImportFixture::TearDown() {
    DownloadBounds() = savedLimits;
    ModelFixture::TearDown();
}

void ImportFixture::Fresh() {
    Restart();
    GS::UniString folder;
    // A failed assertion here leaves only Fresh, not the test that called it.
    ASSERT_EQ(GetDownloadFolder(folder), NoError);
    AddOnGlobals().downloadFolderPath = folder.ToCStr(CC_UTF8).Get();
}

std::string ImportFixture::Handle(const std::string& request) {
    // Windows of earlier requests are dropped first, so WindowLines can only show what this
    // request wrote.
    Sim::GetOutput().windows.clear();
    std::string response;
    HandleRequest(request, response, "Orvo", "1.0");
    return response;
}

// The document is taken by value, so the caller's copy doesn't get the verb.
std::string ImportFixture::Send(const char* verb, Json::Value document) {
    document["verb"] = verb;
    return Handle(CompactJson(document));
}

Json::Value ImportFixture::ExportProject() {
    return ParseJson(Handle(R"({"verb":"GET-PROJECT"})"));
}

std::string ImportFixture::PartUrl(const std::string& archicadId) {
    auto found = partFiles.find(archicadId);
    // An unknown GUID still yields an address, ending in "parts/missing.gsm", rather than an empty
    // text.
    return server->Url("parts/" + (found == partFiles.end() ? std::string("missing.gsm") : found->second));
}

void ImportFixture::ServeLibraryParts(Json::Value& document, const char* group) {
    for (const char* kind : {"Openings", "Objects"}) {
        Json::Value& elements = document[group][kind];
        for (Json::Value& element : elements) {
            Json::Value& info = element["objectInfo"];
            info["downloadUrl"] = PartUrl(info["archicadId"].asString());
        }
    }
}

std::vector<std::string> ImportFixture::WindowLines() {
    std::vector<std::string> lines;
    if (Sim::GetOutput().windows.empty())
        return lines;
    std::stringstream text(Sim::GetOutput().windows.back().text);
    // A line feed at the end adds no empty line: "a\nb\n" gives two lines.
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

bool ImportFixture::WindowHas(const std::string& line) {
    for (const std::string& logged : WindowLines()) {
        if (logged == line)
            return true;
    }
    return false;
}

Json::Value ImportFixture::AsModify(const Json::Value& document) {
    Json::Value update = document;
    update["ElementsToModify"] = document["ElementsToCreate"];
    // The kinds are emptied, not removed, so the create group keeps its shape with five empty
    // arrays.
    for (const char* kind : {"Walls", "Slabs", "Roofs", "Openings", "Objects"})
        update["ElementsToCreate"][kind] = Json::Value(Json::arrayValue);
    return update;
}

void ImportFixture::Load() {
    fixture = Sim::BuildFixtureProject();
    exported = ExportProject();
    // Cleared after the export, whose stamping of ids would otherwise show up among the test's own
    // changes.
    Sim::GetDatabase().changeCalls.clear();
}

Json::Value ImportFixture::Bare(const Json::Value& exported) {
    Json::Value document = exported;
    for (const char* group : {"ElementsToCreate", "ElementsToModify", "ElementsToDelete"}) {
        // The whole group is replaced, so a kind outside the five listed here disappears.
        document[group] = Json::Value(Json::objectValue);
        for (const char* kind : {"Walls", "Slabs", "Roofs", "Openings", "Objects"})
            document[group][kind] = Json::Value(Json::arrayValue);
    }
    return document;
}

std::string ImportFixture::BimIdOf(const API_Guid& guid) {
    const Sim::Element* element = Sim::GetDatabase().Find(guid);
    // The id is the first bytes of the user data; shorter data counts as no id, which also keeps
    // the copy below within bounds.
    if (element == nullptr || element->userData.bytes.size() < sizeof(API_Guid))
        return "";
    API_Guid id;
    std::memcpy(&id, element->userData.bytes.data(), sizeof(id));
    return APIGuidToString(id).ToCStr(CC_UTF8).Get();
}

// The result points into the document, so edits through it change the document; null means no
// match. An empty id matches the first element that has no "bimId", as null reads as empty text.
Json::Value* ImportFixture::Member(Json::Value& document, const char* group, const char* kind,
                                   const std::string& id) {
    for (Json::Value& element : document[group][kind]) {
        if (element["bimId"].asString() == id)
            return &element;
    }
    return nullptr;
}

} // namespace TestSupport
