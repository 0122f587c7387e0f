// The element base: the "type" vocabulary, the Bim id, meta information, the
// placementInfo gate and the binding to host elements.
#include "Bim/Elements/BimElements.hpp"
#include "Core/BimUserData.hpp"

#include "Support/ModelFixture.hpp"
#include "Support/TestText.hpp"
#include "SimDatabase.hpp"
#include "SimFaults.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <string>

namespace {

using TestSupport::ParseJson;

// Checks the part that the element kinds have in common, from both directions: JSON objects are
// read through FromJson, and host elements are wrapped by their header. The JSON tests compare the
// status with the fields and reports left behind, while the host tests follow the Bim id into the
// element's user data. The id's state moves from GuidUnknown to GuidRead or GuidWritten, and tests
// with injected failures check that it moves only when the host call has succeeded. Failures are
// armed right before the call they are meant for, because constructing an element already reads
// user data.
#define MetaItem                                                                                             \
    R"({"name": "A", "valueType": 2, "unitType": 0, "integerValue": 1, "doubleValue": 0.5, "stringValue": ""})"

// Written in capitals because one test compares it as text with the id the writer produces.
const char* const SomeId = "6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11";

class BimElementTest : public TestSupport::ModelFixture {
protected:
    // The second argument is spliced in before the closing brace, so it must bring its own leading
    // comma, as in , "metaInfo": [].
    static Json::Value Element(const std::string& type, const std::string& rest = "") {
        return ParseJson("{\"type\": \"" + type + "\", \"bimId\": \"" + SomeId + "\"" + rest + "}");
    }
    // Puts an element straight into the simulated database. It starts without Bim user data, which
    // the tests on missing ids rely on.
    static API_Elem_Head HostHead(API_ElemTypeID type) {
        API_Guid guid = Sim::GetDatabase().Create(type);
        return Sim::GetDatabase().Find(guid)->record.header;
    }
};

TEST_F(BimElementTest, TypeVocabularySetsKindAndHostTypeInAnyLetterCase) {
    // Several words may share a kind: Floor and Ceiling are slabs too. Door and Window share a
    // kind as well but keep different host types, so the kind alone does not say which host
    // element is meant.
    const struct {
        const char* type;
        UInt32 kind;
        API_ElemTypeID typeId;
    } cases[] = {
        {"Wall", Bim::KindWall, API_WallID},       {"wall", Bim::KindWall, API_WallID},
        {"Slab", Bim::KindSlab, API_SlabID},       {"Floor", Bim::KindSlab, API_SlabID},
        {"CEILING", Bim::KindSlab, API_SlabID},    {"Roof", Bim::KindRoof, API_RoofID},
        {"Door", Bim::KindOpening, API_DoorID},    {"window", Bim::KindOpening, API_WindowID},
        {"Object", Bim::KindObject, API_ObjectID}, {"Lamp", Bim::KindObject, API_LampID},
    };
    for (const auto& c : cases) {
        Bim::BimElement element;
        EXPECT_EQ(element.FromJson(Element(c.type)), StatusOk) << c.type;
        EXPECT_EQ(element.GetKind(), c.kind) << c.type;
        EXPECT_EQ(element.GetHead().typeID, c.typeId) << c.type;
        EXPECT_EQ(element.GetBimId(), GS::Guid(SomeId));
    }
}

TEST_F(BimElementTest, MissingOrBadTypeAndBimIdFailWithSix) {
    const char* const cases[] = {
        R"({"type": "Shell", "bimId": "6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11"})",
        R"({"bimId": "6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11"})",
        R"({"type": 1, "bimId": "6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11"})",
        R"({"type": "Wall"})",
        R"({"type": "Wall", "bimId": ""})",
        R"({"type": "Wall", "bimId": "00000000-0000-0000-0000-000000000000"})",
        R"({"type": "Wall", "bimId": "not a guid"})",
        R"([1, 2])",
    };
    for (const char* text : cases) {
        Bim::BimElement element;
        // The element refers to this very value and makes no copy, as the address comparison
        // shows. It therefore needs a name and must live as long as GetJson is used.
        const Json::Value object = ParseJson(text);
        EXPECT_EQ(element.FromJson(object), StatusJsonFormatError) << text;
        // The object is kept whatever the outcome, as the request's own member.
        EXPECT_EQ(&element.GetJson(), &object) << text;
        EXPECT_EQ(element.GetJson(), ParseJson(text));
    }
}

TEST_F(BimElementTest, MetaInfoMemberOfEveryShape) {
    // A missing member, null and an empty array all mean no meta information. MetaItem is a string
    // literal, so it joins the raw strings next to it into one text.
    const struct {
        const char* member;
        StatusCode status;
        USize infos;
    } cases[] = {
        {"", StatusOk, 0},
        {R"(, "metaInfo": null)", StatusOk, 0},
        {R"(, "metaInfo": [])", StatusOk, 0},
        {R"(, "metaInfo": [)" MetaItem "]", StatusOk, 1},
        // A malformed member fails the element instead of ending the operation;
        // a text or a number is no "nothing" either: an update would reset the
        // element's meta information with it.
        {R"(, "metaInfo": "text")", StatusJsonFormatError, 0},
        {R"(, "metaInfo": 12)", StatusJsonFormatError, 0},
        {R"(, "metaInfo": {"name": "A"})", StatusJsonFormatError, 0},
        {R"(, "metaInfo": {})", StatusJsonFormatError, 0},
        {R"(, "metaInfo": true)", StatusJsonFormatError, 0},
    };
    for (const auto& c : cases) {
        Bim::BimElement element;
        // The parsed object is a temporary and gone after this statement, so only values already
        // read out of it are checked below.
        EXPECT_EQ(element.FromJson(Element("Wall", c.member)), c.status) << c.member;
        EXPECT_EQ(element.GetMetaInfos().GetSize(), c.infos) << c.member;
    }
    // These refusals go to the reports and leave the command log untouched.
    EXPECT_EQ(LogLines().size(), 0u);
    // Each refusal: the reader's line, then the one naming the element.
    std::vector<std::string> reports = ReportTexts();
    // Reports pile up over the whole loop: five refused rows with two lines each make ten, and the
    // accepted rows add none.
    ASSERT_EQ(reports.size(), 10u);
    EXPECT_EQ(reports[0], "Error: metaInfo parameter in json object is malformed, it should be array.");
    EXPECT_EQ(reports[1], std::string("Error: metaInfo parameter of element '") + SomeId + "' is malformed.");
}

TEST_F(BimElementTest, FailingMetaInfoItemKeepsTheOnesBeforeIt) {
    // One good item followed by two bad ones. The good one stays in the list although the call
    // fails, so the size of the list is no sign of success; callers must look at the status.
    Bim::BimElement element;
    StatusCode status =
        element.FromJson(Element("Wall", R"(, "metaInfo": [)" MetaItem R"(, {"name": ""}, 7])"));
    EXPECT_EQ(status, StatusJsonFormatError);
    EXPECT_EQ(element.GetMetaInfos().GetSize(), 1u);
    // An item that is no object fails as the element's format, without ending the operation.
    Bim::BimElement other;
    EXPECT_EQ(other.FromJson(Element("Wall", R"(, "metaInfo": [)" MetaItem R"(, 7])")),
              StatusJsonFormatError);
    EXPECT_EQ(other.GetMetaInfos().GetSize(), 1u);
    // The item reader names what it missed.
    const std::vector<std::string> reports = ReportTexts();
    // Searched for instead of indexed, because the test fixes the presence of this line and not
    // its place among the reports.
    EXPECT_NE(std::find(reports.begin(), reports.end(),
                        "Error: name parameter in json object is malformed, it should be string."),
              reports.end());
}

TEST_F(BimElementTest, WrittenElementCarriesTypeIdAndEmptyMetaInfo) {
    Bim::BimElementWall wall;
    // Null placement is accepted since it is not required here, which leaves only the common
    // members to be written.
    ASSERT_EQ(wall.FromJson(Element("wall", R"(, "placementInfo": null)"), false), StatusOk);
    Json::Value written;
    wall.ToJson(written);
    // The lower-case "wall" that was read is written in its standard spelling.
    EXPECT_EQ(written["type"], "Wall");
    EXPECT_EQ(written["bimId"], SomeId);
    // No meta information was read, yet the member is written as an empty array and not left out.
    EXPECT_TRUE(written["metaInfo"].isArray());
    EXPECT_EQ(written["metaInfo"].size(), 0u);
}

TEST_F(BimElementTest, KindFromHostTypeIds) {
    // The opposite direction of the vocabulary test, from host type to kind. Types without a kind
    // here, such as column, beam or shell, must give KindNone and not the nearest relative.
    const struct {
        API_ElemTypeID typeId;
        UInt32 kind;
    } cases[] = {
        {API_WallID, Bim::KindWall},      {API_ColumnID, Bim::KindNone},  {API_BeamID, Bim::KindNone},
        {API_WindowID, Bim::KindOpening}, {API_DoorID, Bim::KindOpening}, {API_ObjectID, Bim::KindObject},
        {API_LampID, Bim::KindObject},    {API_SlabID, Bim::KindSlab},    {API_RoofID, Bim::KindRoof},
        {API_MeshID, Bim::KindNone},      {API_ShellID, Bim::KindNone},   {API_ZombieElemID, Bim::KindNone}};
    for (const auto& c : cases)
        EXPECT_EQ(Bim::BimElement::KindFromTypeId(c.typeId), c.kind) << c.typeId;
}

TEST_F(BimElementTest, NullGuidNeedsBothHalvesZero) {
    API_Guid guid = APINULLGuid;
    EXPECT_TRUE(Bim::IsNullGuid(guid));
    // The last byte lies in the second half of the GUID and time_low in the first, so a check that
    // looked at one half only would fail one of the two cases.
    guid.node[5] = 1;
    EXPECT_FALSE(Bim::IsNullGuid(guid));
    guid = APINULLGuid;
    guid.time_low = 1;
    EXPECT_FALSE(Bim::IsNullGuid(guid));
}

TEST_F(BimElementTest, PlacementGateOnCreateAndModify) {
    // Without placementInfo, or with null, only create fails; a value of the wrong type fails
    // either way. The row with just a layer passes on modify, where the slab's own members may be
    // missing.
    const struct {
        const char* placement;
        bool required;
        StatusCode status;
    } cases[] = {
        {"", false, StatusOk},
        {R"(, "placementInfo": null)", false, StatusOk},
        {"", true, StatusJsonFormatError},
        {R"(, "placementInfo": null)", true, StatusJsonFormatError},
        {R"(, "placementInfo": [])", false, StatusJsonFormatError},
        {R"(, "placementInfo": 3)", true, StatusJsonFormatError},
        // Level and layer are read before the kind's members.
        {R"(, "placementInfo": {"layerIndex": 4})", false, StatusOk},
        {R"(, "placementInfo": {"levelId": "1"})", true, StatusJsonFormatError},
    };
    for (const auto& c : cases) {
        Bim::BimElementSlab slab;
        EXPECT_EQ(slab.FromJson(Element("Slab", c.placement), c.required), c.status) << c.placement;
    }
    Bim::BimElementSlab slab;
    ASSERT_EQ(
        slab.FromJson(Element("Slab", R"(, "placementInfo": {"levelId": -1, "layerIndex": 65540})"), false),
        StatusOk);
    // Basement levels are negative, so the sign has to survive.
    EXPECT_EQ(slab.GetHead().floorInd, -1);
    // The layer keeps the low 16 bits: 65540 is 65536 + 4, which leaves 4.
    EXPECT_EQ(slab.GetHead().layer, 4);
}

TEST_F(BimElementTest, KindReaderTakesTheTypeOfTheObjectNotItsOwn) {
    Bim::BimElementWall wall;
    // The "type" text decides the kind even in a wall reader, so the C++ class alone does not tell
    // what an element is. Null placement keeps the wall's own members out of this check.
    EXPECT_EQ(wall.FromJson(Element("Roof", R"(, "placementInfo": null)"), false), StatusOk);
    EXPECT_EQ(wall.GetKind(), Bim::KindRoof);
}

TEST_F(BimElementTest, HostElementWithoutUserDataGetsAnIdOnlyWhenAsked) {
    API_Elem_Head head = HostHead(API_WallID);
    // Wrapping a host element only reads. It must not write an id, or merely looking at an element
    // would change the project.
    Bim::BimElement read(head);
    EXPECT_TRUE(read.GetBimId().IsNull());
    EXPECT_EQ(read.GetGuidState(), Bim::GuidUnknown);
    EXPECT_FALSE(HasBimUserData(head));

    Bim::BimElement ensured(head);
    // This is the call that makes an id and stores it, which the state GuidWritten records.
    ASSERT_EQ(ensured.EnsureBimId(), NoError);
    EXPECT_EQ(ensured.GetGuidState(), Bim::GuidWritten);
    EXPECT_FALSE(ensured.GetBimId().IsNull());

    // A fresh wrapper finds the stored id, so the state is now GuidRead. Asking for an id again
    // must return the same one, or references to the element would break.
    Bim::BimElement again(head);
    EXPECT_EQ(again.GetGuidState(), Bim::GuidRead);
    EXPECT_EQ(again.GetBimId(), ensured.GetBimId());
    ASSERT_EQ(again.EnsureBimId(), NoError);
    EXPECT_EQ(again.GetBimId(), ensured.GetBimId());
}

TEST_F(BimElementTest, StoredNullIdCountsAsNone) {
    API_Elem_Head head = HostHead(API_SlabID);
    // User data exists here but holds a null id. It is treated like no id at all, so EnsureBimId
    // replaces it and does not report it as read.
    ASSERT_EQ(SetBimUserData(head, GS::Guid()), NoError);
    Bim::BimElement read(head);
    EXPECT_EQ(read.GetGuidState(), Bim::GuidUnknown);
    EXPECT_TRUE(read.GetBimId().IsNull());
    ASSERT_EQ(read.EnsureBimId(), NoError);
    EXPECT_EQ(read.GetGuidState(), Bim::GuidWritten);
    EXPECT_FALSE(read.GetBimId().IsNull());
    // Read back from the host to show that the new id was really stored and not just kept in the
    // wrapper.
    GS::Guid stored;
    ASSERT_EQ(GetBimUserData(head, stored), NoError);
    EXPECT_EQ(stored, read.GetBimId());
}

TEST_F(BimElementTest, FailedUserDataWriteLeavesIdAndStateAlone) {
    API_Elem_Head head = HostHead(API_WallID);
    Bim::BimElement element(head);
    // Id and state may change only after the host has accepted the write; otherwise the element
    // would show an id that the project does not contain.
    Sim::FailNext("ACAPI_Element_SetUserData", APIERR_NOTEDITABLE);
    EXPECT_EQ(element.EnsureBimId(), APIERR_NOTEDITABLE);
    EXPECT_TRUE(element.GetBimId().IsNull());
    EXPECT_EQ(element.GetGuidState(), Bim::GuidUnknown);
    EXPECT_FALSE(HasBimUserData(head));

    // This element already carries an id from its JSON, and linking has to store that id in the
    // host element. If the write fails, it stays unlinked and its state unknown.
    Bim::BimElementWall incoming;
    ASSERT_EQ(incoming.FromJson(Element("Wall", R"(, "placementInfo": null)"), false), StatusOk);
    Sim::FailNext("ACAPI_Element_SetUserData", APIERR_GENERAL);
    EXPECT_EQ(incoming.LinkToApiElement(head), APIERR_GENERAL);
    EXPECT_FALSE(incoming.IsLinked());
    EXPECT_EQ(incoming.GetGuidState(), Bim::GuidUnknown);
    // The same object can be linked again after a failure, as nothing was left half done; this
    // time the write goes through.
    ASSERT_EQ(incoming.LinkToApiElement(head), NoError);
    EXPECT_TRUE(incoming.IsLinked());
    EXPECT_EQ(incoming.GetGuidState(), Bim::GuidWritten);
    EXPECT_EQ(incoming.GetApiGuid(), head.guid);
    GS::Guid stored;
    ASSERT_EQ(GetBimUserData(head, stored), NoError);
    EXPECT_EQ(stored, GS::Guid(SomeId));
}

// Only the host's "no user data" answer means there is none.
TEST_F(BimElementTest, AFailedUserDataReadIsKeptAndNoIdIsWrittenOverTheStoredOne) {
    API_Elem_Head head = HostHead(API_WallID);
    ASSERT_EQ(SetBimUserData(head, GS::Guid(SomeId)), NoError);
    Sim::FailNext("ACAPI_Element_GetUserData", APIERR_GENERAL);
    // The constructor cannot return an error, so it keeps it for GetReadError. A null id by itself
    // would look like an element without one.
    Bim::BimElement read(head);
    EXPECT_EQ(read.GetReadError(), APIERR_GENERAL);
    EXPECT_TRUE(read.GetBimId().IsNull());
    EXPECT_EQ(read.GetGuidState(), Bim::GuidUnknown);
    // A new wrapper reads without error, so the failure belonged to that one read and not to the
    // stored data.
    EXPECT_EQ(Bim::BimElement(head).GetReadError(), NoError);

    // With a real read error EnsureBimId returns it and leaves the stored id alone. The answer
    // that there is no user data makes it write a new id, here over the stored one, which shows
    // that the answer alone decides.
    const struct {
        GSErrCode answer;
        GSErrCode result;
        bool kept;
    } cases[] = {{APIERR_GENERAL, APIERR_GENERAL, true},
                 {APIERR_BADID, APIERR_BADID, true},
                 {APIERR_NOUSERDATA, NoError, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_EQ(SetBimUserData(head, GS::Guid(SomeId)), NoError);
        Bim::BimElement element(head);
        // Armed after construction, which has read the id successfully. EnsureBimId still meets
        // the failure, so it asks the host again and does not rely on the earlier read.
        Sim::FailNext("ACAPI_Element_GetUserData", c.answer);
        EXPECT_EQ(element.EnsureBimId(), c.result);
        GS::Guid stored;
        ASSERT_EQ(GetBimUserData(head, stored), NoError);
        EXPECT_EQ(stored == GS::Guid(SomeId), c.kept);
        // A kept id is still the one the constructor read; otherwise the element must hold the
        // same new id that was stored.
        EXPECT_EQ(element.GetBimId(), c.kept ? GS::Guid(SomeId) : stored);
    }
}

TEST_F(BimElementTest, ElementTheAddOnCreatesKeepsItsId) {
    // The add-on is running with its new-element handler installed.
    API_Element record;
    // Cleared first, so that the fields not set here are zero and not leftover stack contents.
    std::memset(&record, 0, sizeof(record));
    record.header.typeID = API_WallID;
    // Created through the API call and not by HostHead, so that the installed handler can take
    // part.
    ASSERT_EQ(ACAPI_Element_Create(&record, nullptr), NoError);
    Bim::BimElementWall wall;
    ASSERT_EQ(wall.FromJson(Element("Wall", R"(, "placementInfo": null)"), false), StatusOk);
    ASSERT_EQ(wall.LinkToApiElement(record.header), NoError);
    // Whatever the handler did on creation, the id in the host after linking must be the one from
    // the JSON.
    GS::Guid stored;
    ASSERT_EQ(GetBimUserData(record.header, stored), NoError);
    EXPECT_EQ(stored, GS::Guid(SomeId));
}

} // namespace
