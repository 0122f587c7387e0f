// Host reads that fail while the project verbs read elements: the element's
// Bim id and meta information are never taken for "none" (no id is written
// over a stored one, no empty meta information answered), and the request
// fails instead of answering success; an element whose type the host cannot
// name in the document's words is left out of the document.
#include "Support/ImportFixture.hpp"
#include "Support/TestText.hpp"

#include "Bim/Properties/MetaInfoProperties.hpp"
#include "Core/StatusJson.hpp"
#include "SimDatabase.hpp"
#include "SimFaults.hpp"
#include "SimFixtureProject.hpp"
#include "SimLibraries.hpp"
#include "SimSelection.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace TestSupport;

namespace {

const char* const ColourItem =
    R"({"name":"Colour","valueType":3,"unitType":0,"integerValue":0,"doubleValue":0,"stringValue":"red"})";

// Every element's stored Bim id by its host GUID; empty for none.
std::map<std::string, std::string> StoredIds() {
    std::map<std::string, std::string> ids;
    for (const API_Guid& guid : Sim::GetDatabase().Order()) {
        const Sim::Element* element = Sim::GetDatabase().Find(guid);
        std::string id;
        if (element->hasUserData && element->userData.bytes.size() >= sizeof(API_Guid)) {
            API_Guid stored;
            std::memcpy(&stored, element->userData.bytes.data(), sizeof(stored));
            id = APIGuidToString(stored).ToCStr(CC_UTF8).Get();
        }
        ids[APIGuidToString(guid).ToCStr(CC_UTF8).Get()] = id;
    }
    return ids;
}

// The element's meta information as its properties hold it, in JSON.
std::string MetaOf(const API_Guid& guid) {
    GS::Array<Bim::BimMetaInfo> infos;
    EXPECT_EQ(Bim::GetMetaInfoProperties(guid, infos), NoError);
    return CompactJson(Bim::MetaInfoToJson(infos));
}

// The exported document with only the elements that need no library part.
Json::Value WithoutLibraryParts(Json::Value document) {
    for (const char* kind : {"Openings", "Objects"})
        document["ElementsToCreate"][kind] = Json::Value(Json::arrayValue);
    return document;
}

} // namespace

class HostReadFailureTest : public ImportFixture {
protected:
    // The fixture project after one export: every element it carries is stamped.
    void Load() {
        Fresh();
        fixture = Sim::BuildFixtureProject();
        exported = ExportProject();
        ASSERT_TRUE(exported.isObject());
        Sim::Select({fixture.straightWall});
    }

    std::string Request(const std::string& verb) const {
        if (verb == "GET-PROJECT" || verb == "GET-META")
            return Handle("{\"verb\":\"" + verb + "\"}");
        if (verb == "SET-META")
            return Handle(std::string(R"({"verb":"SET-META","metaInfo":[)") + ColourItem + "]}");
        return Send(verb.c_str(), WithoutLibraryParts(exported));
    }

    Sim::FixtureProject fixture;
    Json::Value exported;
};

TEST_F(HostReadFailureTest, AFailedReadLeavesTheStoredIdAndMetaInformationAndFailsTheRequest) {
    const struct {
        const char* call;
        int nth; // which call from the request's start fails
        const char* verb;
        StatusCode status; // StatusOk: the request's own success reply
        const char* line;  // in the log window, for the verbs that show it
    } cases[] = {
        // The straight wall is read first: its user data as it is converted, then before stamping.
        {"ACAPI_Element_GetUserData", 1, "GET-PROJECT", StatusElementListError,
         "Error: ACAPI_Element_GetUserData: #APIERR_GENERAL"},
        {"ACAPI_Element_GetUserData", 2, "GET-PROJECT", StatusElementListError,
         "Error: ACAPI_Element_GetUserData: #APIERR_GENERAL"},
        // The curved wall's: it is left out of the document whatever its id.
        {"ACAPI_Element_GetUserData", 3, "GET-PROJECT", StatusOk, nullptr},
        {"ACAPI_Element_GetPropertyDefinitions", 1, "GET-PROJECT", StatusElementListError,
         "Error: ACAPI_Element_GetPropertyDefinitions: #APIERR_GENERAL"},
        {"ACAPI_Element_GetProperties", 1, "GET-PROJECT", StatusElementListError,
         "Error: ACAPI_Element_GetProperties: #APIERR_GENERAL"},
        {"ACAPI_Element_GetUserData", 1, "GET-META", StatusElementListError, nullptr},
        {"ACAPI_Element_GetUserData", 2, "GET-META", StatusElementListError, nullptr},
        {"ACAPI_Element_GetPropertyDefinitions", 1, "GET-META", StatusElementListError, nullptr},
        {"ACAPI_Element_GetProperties", 1, "GET-META", StatusElementListError, nullptr},
        {"ACAPI_Element_GetUserData", 1, "SET-META", StatusElementListError, nullptr},
        {"ACAPI_Element_GetUserData", 2, "SET-META", StatusElementListError, nullptr},
        {"ACAPI_Element_GetProperties", 1, "SET-META", StatusElementListError, nullptr},
        // The Bim ids the project holds, read before the first creation.
        {"ACAPI_Element_GetElemList", 1, "LOAD-PROJECT", StatusElementDatabaseError,
         "Error: ACAPI_Element_GetElemList: APIERR_GENERAL"},
        {"ACAPI_Element_GetUserData", 1, "LOAD-PROJECT", StatusElementDatabaseError,
         "Error: ACAPI_Element_GetUserData: #APIERR_GENERAL"},
        // The update's reading of the model, then (its lists come first) the ids held.
        {"ACAPI_Element_GetUserData", 1, "UPDATE-PROJECT", StatusElementDatabaseError,
         "Error: ACAPI_Element_GetUserData: #APIERR_GENERAL"},
        {"ACAPI_Element_GetElemList", 8, "UPDATE-PROJECT", StatusElementDatabaseError,
         "Error: ACAPI_Element_GetElemList: APIERR_GENERAL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.verb) + ", call " + std::to_string(c.nth) + " of " + c.call);
        Load();
        const std::map<std::string, std::string> ids = StoredIds();
        const std::string meta = MetaOf(fixture.straightWall);
        const size_t elements = Sim::GetDatabase().Count();
        ASSERT_EQ(CompactJson(ParseJson(meta)), meta);
        ASSERT_EQ(ParseJson(meta).size(), 2u);

        Sim::FailNext(c.call, APIERR_GENERAL, 1, c.nth - 1);
        const std::string reply = Request(c.verb);
        EXPECT_GE(Sim::CallCount(c.call), c.nth);
        if (c.status != StatusOk) {
            EXPECT_EQ(reply, StatusJson(c.status));
        } else {
            EXPECT_TRUE(ParseJson(reply)["verb"] == c.verb) << reply;
        }
        if (c.line != nullptr) {
            EXPECT_TRUE(WindowHas(c.line)) << c.line;
        }
        Sim::ClearFaults();
        EXPECT_EQ(StoredIds(), ids);
        EXPECT_EQ(MetaOf(fixture.straightWall), meta);
        EXPECT_EQ(Sim::GetDatabase().Count(), elements);
    }
}

// The reader takes back only the vocabulary's words: an element whose type the
// host names otherwise, or not at all, would make the whole document refused.
TEST_F(HostReadFailureTest, AnElementWhoseTypeNameTheDocumentLacksIsLeftOut) {
    const struct {
        const char* what;
        bool localised;
    } cases[] = {{"the type name query fails once", false}, {"a localised host's name", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        fixture = Sim::BuildFixtureProject();
        API_Guid second = Sim::GetDatabase().Duplicate(fixture.straightWall);
        if (c.localised)
            Sim::GetLibraries().typeNames[API_WallID] = u"Wand";
        else
            Sim::FailNext("GETN", APIERR_GENERAL);
        const Json::Value document = ExportProject();
        ASSERT_TRUE(document.isObject());
        const std::string name = c.localised ? "Wand" : "";
        const std::string straight = APIGuidToString(fixture.straightWall).ToCStr(CC_UTF8).Get();
        EXPECT_TRUE(WindowHas("Warning: Wall left out, its type name '" + name +
                              "' is not one a document takes: " + straight));
        const std::map<std::string, std::string> ids = StoredIds();
        EXPECT_EQ(ids.at(straight), "");
        // A failed query is asked again for the next wall; a name the host gave is its answer.
        const Json::Value& walls = document["ElementsToCreate"]["Walls"];
        const std::string copy = APIGuidToString(second).ToCStr(CC_UTF8).Get();
        if (c.localised) {
            EXPECT_EQ(walls.size(), 0u);
            EXPECT_EQ(ids.at(copy), "");
            EXPECT_TRUE(WindowHas(
                "Warning: Wall left out, its type name 'Wand' is not one a document takes: " + copy));
        } else {
            ASSERT_EQ(walls.size(), 1u);
            EXPECT_EQ(walls[0]["type"], "Wall");
            EXPECT_EQ(walls[0]["bimId"].asString(), ids.at(copy));
        }
        for (const Json::Value& element : document["ElementsToCreate"]["Slabs"])
            EXPECT_EQ(element["type"], "Slab");

        // What is written reads back whole.
        Sim::GetLibraries().typeNames.clear();
        Fresh();
        EXPECT_EQ(Send("LOAD-PROJECT", WithoutLibraryParts(document)), "");
        EXPECT_FALSE(WindowHas("Error: Json in load."));
    }
}
