// Fuzz target of the files the add-on reads that no request carries: the
// first byte picks
//   0: config.ini beside the module, read by the menu item's first use;
//   1: pelisto.config beside the module, read when the palette button starts
//      the browser host;
//      for both, bits 5-7 add what the host does next: bit 5 its palette
//      messages, bit 6 the user placing a wall and copying it, bit 7 quitting;
//   2: the body of a library download, served for the URL of a LOAD request
//      (bits 2-4 pick the status line and headers it is served with);
//   3: the same for the two URLs of a LOAD-MODULES request.
// The rest is the file or the body.
#include "Harness/LoopbackDownloads.hpp"
#include "Harness/PopulatedProject.hpp"
#include "Harness/ProjectChecks.hpp"
#include "Harness/ReplyChecks.hpp"
#include "Harness/SeedWriter.hpp"
#include "Support/PartFiles.hpp"
#include "Core/AddOnState.hpp"

#include "SimAddOn.hpp"
#include "SimBrowserHost.hpp"
#include "SimDatabase.hpp"
#include "SimLibraries.hpp"

#include <json/json.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using FuzzSupport::Check;

const char* const PartUrl = "http://parts.example.com/library/Fuzzed%20Part.gsm";
const char* const DependencyUrl = "http://parts.example.com/library/Fuzzed%20Textures.gsm";
const char* const PartName = "Fuzzed Part";

// Status lines and headers the body is served with.
std::string Served(uint8_t choice, const std::string& body) {
    const std::string length = "Content-Length: " + std::to_string(body.size()) + "\r\n";
    switch ((choice >> 2) & 7) {
    case 1:
        return "HTTP/1.1 404 Not Found\r\n" + length + "\r\n" + body;
    case 2:
        return "HTTP/1.1 500 Internal Server Error\r\n" + length + "\r\n" + body;
    case 3:
        // No length: the body ends with the connection.
        return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body;
    case 4:
        return "HTTP/1.1 301 Moved Permanently\r\nLocation: http://elsewhere.example.com/x.gsm\r\n" + length +
               "\r\n" + body;
    case 5:
        // A length the body never reaches.
        return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size() + 100) + "\r\n\r\n" + body;
    default:
        return "HTTP/1.1 200 OK\r\n" + length + "\r\n" + body;
    }
}

// Folder names of the browser host's paths: no separator, no parent, no quote
// and no control character may come from the file.
bool SafeName(const std::string& value) {
    if (value.find("..") != std::string::npos)
        return false;
    for (unsigned char c : value) {
        if (c < 0x20 || c == '/' || c == '\\' || c == '"')
            return false;
    }
    return true;
}

// What the host does after the start: the add-on must stay sound through it.
void PlayHostEvents(uint8_t choice) {
    if ((choice & 0x20) != 0) {
        for (API_PaletteMessageID message :
             {APIPalMsg_HidePalette_Begin, APIPalMsg_HidePalette_End, APIPalMsg_DisableItems_Begin,
              APIPalMsg_DisableItems_End, APIPalMsg_ClosePalette, APIPalMsg_OpenPalette})
            Sim::SendPaletteMessage(message);
    }
    if ((choice & 0x40) != 0) {
        const API_Guid placed = Sim::PlaceElement(API_WallID);
        Sim::Element* element = Sim::GetDatabase().Find(placed);
        element->hasUserData = true;
        element->userData.version = 1;
        element->userData.platformSign = GS_WIN_PLATFORM_SIGN;
        element->userData.bytes.assign(16, '\x5A');
        // A copy is a new element: it must not keep the original's Bim id.
        const API_Guid copy = Sim::CopyElement(placed);
        Check(!Sim::GetDatabase().Find(copy)->hasUserData, "a copied element kept its Bim id");
    }
    if ((choice & 0x80) != 0)
        Sim::QuitArchicad();
}

void RunConfigFile(uint8_t choice, const std::string& content) {
    const bool pelisto = (choice & 3) == 1;
    const bool connected =
        FuzzSupport::StartHostWithFiles({{pelisto ? "pelisto.config" : "config.ini", content}});
    const AddOnState& state = AddOnGlobals();
    Check(SafeName(state.pluginName) && SafeName(state.browserVersion), "an unsafe folder name was taken");
    if (pelisto) {
        // The web platform's names come back in every envelope: the bridge must still answer.
        Check(connected, "pelisto.config kept the browser host from starting");
        Json::Value root;
        Check(FuzzSupport::ParseJson(FuzzSupport::Exchange("{\"verb\":\"GET-CAD-PLATFORM\"}"), root),
              "no answer after pelisto.config");
    }
    PlayHostEvents(choice);
}

void RunDownload(uint8_t choice, const std::string& body) {
    FuzzSupport::StartEmptyHost();
    const FuzzSupport::ProjectSnapshot before = FuzzSupport::TakeSnapshot();
    FuzzSupport::ServeDownloads(Served(choice, body));
    Json::Value request;
    request["verb"] = (choice & 3) == 2 ? "LOAD" : "LOAD-MODULES";
    request["plainIntelligentObject"]["url"] = PartUrl;
    if ((choice & 3) == 3)
        request["plainIntelligentObject"]["dependencies"].append(DependencyUrl);
    request["plainIntelligentObject"]["elementname"] = PartName;
    request["plainIntelligentObject"]["subcategory"] = "Fuzzed";
    request["attributeList"] = Json::Value(Json::arrayValue);
    const std::string response = FuzzSupport::Exchange(FuzzSupport::Compact(request));
    FuzzSupport::StopServingDownloads();
    if (std::getenv("QUILLANE_FUZZ_SHOW") != nullptr)
        std::fprintf(stderr, "served: %s\nresponse: %s\n", Served(choice, body).c_str(), response.c_str());
    FuzzSupport::CheckStatusReply(response);
    // A failed download leaves no file that a later request would take for
    // the library part.
    Json::Value root;
    const std::string file = AddOnGlobals().downloadFolderPath + "/Fuzzed Part.gsm";
    if (FuzzSupport::ParseJson(response, root) && root["message"] == "object library download error")
        Check(!std::filesystem::exists(file), "a failed download left its file");
    FuzzSupport::CheckNothingOutstanding(before);
}

void WriteSeeds(const std::string& folder) {
    const char* const configs[][2] = {
        {"config-default", "plugin=Orvo by Quillane\r\nbrowser=1.0.0\r\n"},
        {"config-verbose", "; comment\nplugin=Orvo Pro\nbrowser=2.4.1\nVerboseMode\n"},
        {"config-unsafe", "plugin=..\\..\\Windows\nbrowser=1\"2\n"},
        {"config-utf8", "plugin=Orvo \xC3\xA9t\xC3\xA9\nbrowser=\xE2\x82\xAC 3\n"},
        {"config-long",
         "plugin=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n"},
        {"config-empty-values", "plugin=\nbrowser=\n"},
    };
    for (const auto& config : configs)
        FuzzSupport::WriteSeed(folder, config[0], std::string(1, '\0'), config[1]);
    for (int events = 1; events < 8; ++events)
        FuzzSupport::WriteSeed(folder, "events-" + std::to_string(events),
                               std::string(1, static_cast<char>(events << 5)), configs[1][1]);
    const char* const pelistos[][2] = {
        {"pelisto-entries",
         "<?xml version=\"1.0\"?><configuration><appSettings>"
         "<add key=\"PluginName\" value=\"Orvo\"/><add key=\"PluginVersion\" value=\"3.1\"/>"
         "</appSettings></configuration>"},
        {"pelisto-empty", "<configuration><appSettings/></configuration>"},
        {"pelisto-broken", "<configuration><appSettings><add key="},
        {"pelisto-entity", "<?xml version=\"1.0\"?><!DOCTYPE c [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                           "<configuration><appSettings><add key=\"PluginName\" value=\"&x;\"/>"
                           "</appSettings></configuration>"},
        {"pelisto-utf16", "\xFF\xFE<\0c\0/\0>\0"},
    };
    for (const auto& pelisto : pelistos)
        FuzzSupport::WriteSeed(folder, pelisto[0], std::string(1, '\1'), pelisto[1]);
    const std::string part =
        TestSupport::PartFile(PartName, "EB9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", TestSupport::ObjectSubtype,
                              "object", TestSupport::EveryKindOfParameter);
    const struct {
        const char* name;
        std::string body;
    } bodies[] = {
        {"partfile", part},
        {"part-of-another-name", TestSupport::PartFile("Another", "FB9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11",
                                                       TestSupport::ObjectSubtype, "object", "")},
        {"not-a-partfile", "<html><body>Not found</body></html>"},
        {"empty", ""},
        {"cut", part.substr(0, part.size() / 2)},
    };
    for (const auto& body : bodies) {
        for (uint8_t served = 0; served < 6; ++served) {
            if (served != 0 && std::string(body.name) != "partfile")
                continue;
            for (uint8_t mode : {2, 3})
                FuzzSupport::WriteSeed(folder,
                                       std::string(mode == 2 ? "load-" : "modules-") + body.name + "-" +
                                           std::to_string(served),
                                       std::string(1, static_cast<char>(mode | (served << 2))), body.body);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::StartTarget(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t choice = data[0];
    const std::string content(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((choice & 3) < 2)
        RunConfigFile(choice, content);
    else
        RunDownload(choice, content);
    return 0;
}
