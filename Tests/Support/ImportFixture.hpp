// Imports and updates through the dispatcher: the fixture project's document,
// its library parts served by a real web server on the loopback address, and
// the log window's lines of the last request.
#ifndef IMPORTFIXTURE_HPP
#define IMPORTFIXTURE_HPP

#include "Support/ModelFixture.hpp"
#include "Support/TestHttpServer.hpp"

#include "Library/LibraryDownload.hpp"

#include "APIdefs_Elements.h"
#include "SimFixtureProject.hpp"

#include <json/json.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

class ImportFixture : public ModelFixture {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;
    // A fresh, empty project whose download folder the menu item has made.
    void Fresh();

    // The reply's response text of one request.
    static std::string Handle(const std::string& request);
    static std::string Send(const char* verb, Json::Value document);
    static Json::Value ExportProject();
    // Each opening and object of the group names its part file on the server.
    static void ServeLibraryParts(Json::Value& document, const char* group = "ElementsToCreate");
    static std::string PartUrl(const std::string& archicadId);
    // The log window of the last project operation, line by line.
    static std::vector<std::string> WindowLines();
    static bool WindowHas(const std::string& line);
    // The document with its elements to create moved to the elements to modify.
    static Json::Value AsModify(const Json::Value& document);
    // The exported header, levels and attributes with empty element groups.
    static Json::Value Bare(const Json::Value& exported);
    // The Bim id that the element's user data holds; empty when none.
    static std::string BimIdOf(const API_Guid& guid);
    // The first element of a group whose Bim id is the text.
    static Json::Value* Member(Json::Value& document, const char* group, const char* kind,
                               const std::string& id);

    // The fixture project, exported once (which stamps its Bim ids), with no change call recorded yet.
    void Load();
    std::string Id(const API_Guid& guid) const { return BimIdOf(guid); }

    Sim::FixtureProject fixture;
    Json::Value exported;

    static std::string serverRoot;
    static std::unique_ptr<TestHttpServer> server;
    // Main GUID text of each fixture part -> its file name.
    static std::map<std::string, std::string> partFiles;
    DownloadLimits savedLimits;
};

} // namespace TestSupport

#endif
