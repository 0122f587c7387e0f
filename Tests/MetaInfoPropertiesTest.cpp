#include "Bim/Properties/BimClassification.hpp"
#include "Bim/Properties/MetaInfoProperties.hpp"
#include "Bim/Properties/PropertyHelpers.hpp"

#include "Support/ModelFixture.hpp"
#include "Core/CommandLog.hpp"
#include "SimDatabase.hpp"
#include "SimFaults.hpp"
#include "SimOutput.hpp"
#include "SimProperties.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

#if AC_VERSION >= 22
// The host function that writes a single value depends on the version. Tests that make this write
// fail, or that expect its name in a log line, take the name from here so that their expectations
// hold on both sides of version 22.
const char* const SinglePropertyWrite = "ACAPI_Element_SetProperty";
#else
const char* const SinglePropertyWrite = "ACAPI_Element_SetProperties";
#endif

// Goes through FromJson with all six keys filled, so the values enter the tests the same way as
// those of a request. EXPECT is used because a failing ASSERT leaves with a bare return, which
// does not compile in a function that returns a value.
Bim::BimMetaInfo Info(const std::string& name, Int32 valueType, Int32 integerValue = 0,
                      double doubleValue = 0.0, const std::string& stringValue = "") {
    Json::Value item(Json::objectValue);
    item["name"] = name;
    item["valueType"] = valueType;
    item["unitType"] = 0;
    item["doubleValue"] = doubleValue;
    item["integerValue"] = integerValue;
    item["stringValue"] = stringValue;
    Bim::BimMetaInfo info;
    EXPECT_EQ(info.FromJson(item), StatusOk) << name;
    return info;
}

// Gives name, type, integer, double and quoted text on one line; the quotes keep an empty text
// visible. std::to_string prints six decimals, so 1.25 becomes "1.250000". The unit type is not
// part of the line, so a difference in it would go unnoticed.
std::string Describe(const Bim::BimMetaInfo& info) {
    return info.GetName().ToCStr(CC_UTF8).Str() + " " + std::to_string(info.GetValueType()) + " " +
           std::to_string(info.GetIntegerValue()) + " " + std::to_string(info.GetDoubleValue()) + " '" +
           info.GetStringValue().ToCStr(CC_UTF8).Str() + "'";
}

// Keeps the order of the array, so comparing with a list of lines also fixes the order in which
// properties are read.
std::vector<std::string> Describe(const GS::Array<Bim::BimMetaInfo>& infos) {
    std::vector<std::string> texts;
    for (const Bim::BimMetaInfo& info : infos)
        texts.push_back(Describe(info));
    return texts;
}

class MetaInfoPropertiesTest : public TestSupport::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        element = Sim::GetDatabase().Create(API_WallID);
    }

    GS::Array<Bim::BimMetaInfo> Read() {
        GS::Array<Bim::BimMetaInfo> infos;
        EXPECT_EQ(Bim::GetMetaInfoProperties(element, infos), NoError);
        return infos;
    }

    // Null until a group of this exact name exists. The pointer leads into the simulation's own
    // list, so the group is looked up afresh on each use instead of being kept across calls that
    // may add or delete groups.
    const API_PropertyGroup* OurGroup() {
        for (const API_PropertyGroup& group : Sim::GetProperties().groups) {
            if (group.name == GS::UniString("Quillane"))
                return &group;
        }
        return nullptr;
    }

    // Searches inside our group only, so a property of the same name in another group is not
    // found. Null stands for a missing group as well as for a missing definition.
    const API_PropertyDefinition* OurDefinition(const char* name) {
        const API_PropertyGroup* group = OurGroup();
        return group == nullptr ? nullptr : Sim::GetProperties().FindDefinition(group->guid, name);
    }

    // The wall that most tests write to; HostFailures replaces it after each Restart.
    API_Guid element;
};

TEST_F(MetaInfoPropertiesTest, SetThenGetOneValueOfEachType) {
    ASSERT_EQ(Bim::SetMetaInfoProperties(element, {Info("Width", 1, 0, 1.25), Info("Count", 2, -7),
                                                   Info("Label", 3, 0, 0, "A-\xc3\xa9"), Info("Done", 4, 2),
                                                   Info("Off", 4, 0)}),
              NoError);
    // Each type carries its value in its own member: 1 in the double, 2 and 4 in the integer, 3 in
    // the text. A boolean keeps only whether it was zero, so "Done" is sent as 2 and comes back as
    // 1. The two escaped bytes are one UTF-8 letter, which must survive the way through the host's
    // strings.
    EXPECT_EQ(Describe(Read()), (std::vector<std::string>{"Width 1 0 1.250000 ''", "Count 2 -7 0.000000 ''",
                                                          "Label 3 0 0.000000 'A-\xc3\xa9'",
                                                          "Done 4 1 0.000000 ''", "Off 4 0 0.000000 ''"}));
    EXPECT_TRUE(LogLines().empty());
    ASSERT_NE(OurGroup(), nullptr);
    EXPECT_EQ(OurGroup()->groupType, API_PropertyCustomGroupType);
}

// The first write of a name creates its definition and later writes reuse it, whichever element
// they are for.
TEST_F(MetaInfoPropertiesTest, DefinitionsAreMadeOncePerNameWithTheirKindsMembers) {
    ASSERT_EQ(Bim::SetMetaInfoProperties(
                  element, {Info("Width", 1), Info("Count", 2), Info("Label", 3), Info("Done", 4)}),
              NoError);
    // Value types 1 to 4 become real, integer, string and boolean definitions. Real and string
    // ones are editable, integer and boolean ones are not, so the flag has to be expected for each
    // kind separately.
    struct Expected {
        const char* name;
        API_VariantType type;
        bool editable;
    } expected[] = {
        {"Width", API_PropertyRealValueType, true},
        {"Count", API_PropertyIntegerValueType, false},
        {"Label", API_PropertyStringValueType, true},
        {"Done", API_PropertyBooleanValueType, false},
    };
    for (const Expected& e : expected) {
        const API_PropertyDefinition* definition = OurDefinition(e.name);
        ASSERT_NE(definition, nullptr) << e.name;
        EXPECT_EQ(definition->definitionType, API_PropertyCustomDefinitionType);
        EXPECT_EQ(definition->valueType, e.type) << e.name;
        EXPECT_EQ(definition->canValueBeEditable, e.editable) << e.name;
        EXPECT_EQ(definition->collectionType, API_PropertySingleCollectionType);
        EXPECT_EQ(definition->measureType, API_PropertyDefaultMeasureType);
        EXPECT_EQ(definition->defaultValue.basicValue.singleVariant.variant.type, e.type);
        EXPECT_TRUE(definition->description.IsEmpty());
        EXPECT_TRUE(definition->availability.IsEmpty()) << "no classification systems";
    }
    // A new element of another type uses the name "Width" again. Four definitions and four
    // creation calls after five values show that the existing definition was taken.
    ASSERT_EQ(Bim::SetMetaInfoProperties(Sim::GetDatabase().Create(API_SlabID), {Info("Width", 1, 0, 2.0)}),
              NoError);
    EXPECT_EQ(Sim::GetProperties().definitions.size(), 4u);
    EXPECT_EQ(Sim::CallCount("ACAPI_Property_CreatePropertyDefinition"), 4);
}

// The availability list is filled by walking each classification system depth first, an item
// before its children and these before its next sibling. The items are added in a different order
// (B before A.1.1 and A.2), so the expected a, a1, a11, a2, b, c can only come from the tree and
// not from the order of creation. The guids of the two systems themselves are not in the list.
TEST_F(MetaInfoPropertiesTest, NewDefinitionsAreAvailableToEveryClassificationItem) {
    Sim::Properties& state = Sim::GetProperties();
    API_Guid first = state.AddClassificationSystem("First");
    API_Guid a = state.AddClassificationItem(first, "A");
    API_Guid a1 = state.AddClassificationItem(a, "A.1");
    API_Guid b = state.AddClassificationItem(first, "B");
    API_Guid a11 = state.AddClassificationItem(a1, "A.1.1");
    API_Guid a2 = state.AddClassificationItem(a, "A.2");
    API_Guid second = state.AddClassificationSystem("Second");
    API_Guid c = state.AddClassificationItem(second, "C");
    ASSERT_EQ(Bim::SetMetaInfoProperties(element, {Info("Width", 1)}), NoError);
    ASSERT_NE(OurDefinition("Width"), nullptr);
    EXPECT_EQ(OurDefinition("Width")->availability, (GS::Array<API_Guid>{a, a1, a11, a2, b, c}));
}

TEST_F(MetaInfoPropertiesTest, NamesAreTrimmedAndFoundAgain) {
    ASSERT_EQ(Bim::SetMetaInfoProperties(element, {Info(" Height ", 1, 0, 3.0)}), NoError);
    ASSERT_EQ(Bim::SetMetaInfoProperties(element, {Info("Height", 1, 0, 4.0)}), NoError);
    EXPECT_EQ(Sim::GetProperties().definitions.size(), 1u);
    EXPECT_EQ(Describe(Read()), std::vector<std::string>{"Height 1 0 4.000000 ''"});
}

TEST_F(MetaInfoPropertiesTest, ManyNamesAreEachFoundOrMadeOnceWhateverTheirOrder) {
    // Some names are defined already, out of the order of the later list.
    ASSERT_EQ(Bim::SetMetaInfoProperties(element, {Info("m", 2, 1), Info("c", 2, 1), Info("x", 2, 1)}),
              NoError);
    const int before = Sim::CallCount("ACAPI_Property_CreatePropertyDefinition");
    const API_Guid other = Sim::GetDatabase().Create(API_SlabID);
    GS::Array<Bim::BimMetaInfo> infos;
    const char* const names[] = {"x", "b", "m", "a", "z", "c", "b", "y"};
    Int32 value = 10;
    for (const char* name : names)
        infos.Push(Info(name, 2, value++));
    ASSERT_EQ(Bim::SetMetaInfoProperties(other, infos), NoError);
    // "b" is made once and holds its later value.
    EXPECT_EQ(Sim::CallCount("ACAPI_Property_CreatePropertyDefinition") - before, 4);
    GS::Array<Bim::BimMetaInfo> read;
    ASSERT_EQ(Bim::GetMetaInfoProperties(other, read), NoError);
    EXPECT_EQ(Describe(read),
              (std::vector<std::string>{"m 2 12 0.000000 ''", "c 2 15 0.000000 ''", "x 2 10 0.000000 ''",
                                        "b 2 16 0.000000 ''", "a 2 13 0.000000 ''", "z 2 14 0.000000 ''",
                                        "y 2 17 0.000000 ''"}));
    EXPECT_TRUE(LogLines().empty());
}

// Types outside 1 to 4 are logged and passed over before a definition is created. The call still
// returns NoError, and the value after the bad one is written.
TEST_F(MetaInfoPropertiesTest, InvalidTypeIsSkippedAndTheNextWritten) {
    ASSERT_EQ(Bim::SetMetaInfoProperties(element, {Info("Odd", 5), Info("Count", 2, 3)}), NoError);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Error: Invalid MetaInfo Type: 5"});
    EXPECT_EQ(OurDefinition("Odd"), nullptr);
    EXPECT_EQ(Describe(Read()), std::vector<std::string>{"Count 2 3 0.000000 ''"});
}

// The first write fixes "Width" as a real property, so the host refuses the integer 9 and the old
// 1.5 stays. The refusal shows only in the log: the call returns NoError and goes on to "Count".
TEST_F(MetaInfoPropertiesTest, ValueOfAnotherTypeThanItsDefinitionFailsAlone) {
    ASSERT_EQ(Bim::SetMetaInfoProperties(element, {Info("Width", 1, 0, 1.5)}), NoError);
    ASSERT_EQ(Bim::SetMetaInfoProperties(element, {Info("Width", 2, 9), Info("Count", 2, 4)}), NoError);
    EXPECT_EQ(LogLines(), std::vector<std::string>{std::string("Error: ") + SinglePropertyWrite +
                                                   ": 'Width' #APIERR_BADVALUE"});
    EXPECT_EQ(Describe(Read()), (std::vector<std::string>{"Width 1 0 1.500000 ''", "Count 2 4 0.000000 ''"}));
}

// An empty list returns before the group is even queried. Reading does look for the group but must
// not create it, or merely looking at an element would change the project.
TEST_F(MetaInfoPropertiesTest, EmptyListAsksNothingAndReadingCreatesNoGroup) {
    ASSERT_EQ(Bim::SetMetaInfoProperties(element, {}), NoError);
    EXPECT_EQ(Sim::CallCount("ACAPI_Property_GetPropertyGroup"), 0);
    EXPECT_TRUE(Read().IsEmpty());
    EXPECT_TRUE(Sim::GetProperties().groups.empty());
}

// A definition applies to other elements too, where it stands at its default until written.
// Reading leaves such properties out, so the second wall gives "B" but not "A", which only the
// first wall has written.
TEST_F(MetaInfoPropertiesTest, DefaultsAreNotReadAndResetAndReplaceClearTheGroup) {
    ASSERT_EQ(Bim::SetMetaInfoProperties(element, {Info("A", 2, 1), Info("B", 3, 0, 0, "b")}), NoError);
    API_Guid other = Sim::GetDatabase().Create(API_WallID);
    ASSERT_EQ(Bim::SetMetaInfoProperties(other, {Info("B", 3, 0, 0, "kept")}), NoError);
    GS::Array<Bim::BimMetaInfo> otherInfos;
    ASSERT_EQ(Bim::GetMetaInfoProperties(other, otherInfos), NoError);
    EXPECT_EQ(Describe(otherInfos), std::vector<std::string>{"B 3 0 0.000000 'kept'"})
        << "A is at its default";

    // Replacing resets the whole group on the element before it writes, which is why "A" is gone.
    // A plain set would have left it in place.
    ASSERT_EQ(Bim::ReplaceMetaInfoProperties(element, {Info("B", 3, 0, 0, "new")}), NoError);
    EXPECT_EQ(Describe(Read()), std::vector<std::string>{"B 3 0 0.000000 'new'"});
    // An empty list makes a replace a pure reset, whereas a set with an empty list changes
    // nothing.
    ASSERT_EQ(Bim::ReplaceMetaInfoProperties(element, {}), NoError);
    EXPECT_TRUE(Read().IsEmpty());
    // The array still holds one entry from the read above. A size of 1 shows that reading starts
    // from an empty array instead of appending, and after the reset below the same array must come
    // out empty.
    ASSERT_EQ(Bim::GetMetaInfoProperties(other, otherInfos), NoError);
    EXPECT_EQ(otherInfos.GetSize(), 1u);
    ASSERT_EQ(Bim::ResetGroupProperties(other), NoError);
    ASSERT_EQ(Bim::GetMetaInfoProperties(other, otherInfos), NoError);
    EXPECT_TRUE(otherInfos.IsEmpty());
}

// A property of a type that meta information does not know still appears in the list, with its
// name, type 0 and empty values.
TEST_F(MetaInfoPropertiesTest, OtherKindsInTheGroupAreReadWithTheirNameOnly) {
    ASSERT_EQ(Bim::SetMetaInfoProperties(element, {Info("A", 2, 1)}), NoError);
    API_PropertyDefinition definition;
    definition.groupGuid = OurGroup()->guid;
    definition.name = "Link";
    definition.valueType = API_PropertyGuidValueType;
    API_Guid link = Sim::GetProperties().AddDefinition(definition);
    API_PropertyValue value;
    value.singleVariant.variant.type = API_PropertyGuidValueType;
    // The value is put into the simulation by hand because Info has no type for it. It must be
    // present, since a property at its default is not read at all.
    Sim::GetProperties().values[element][link] = value;
    EXPECT_EQ(Describe(Read()), (std::vector<std::string>{"A 2 1 0.000000 ''", "Link 0 0 0.000000 ''"}));
}

TEST_F(MetaInfoPropertiesTest, PropertyOfTheSameNameInAnotherGroupIsLeftAlone) {
    ASSERT_EQ(Bim::SetMetaInfoProperties(element, {Info("Count", 2, 1)}), NoError);
    Sim::Properties& state = Sim::GetProperties();
    API_PropertyDefinition users;
    users.groupGuid = state.AddGroup("User's group");
    users.name = "Width";
    // The user's property has the same name and the same type as the one to be written. A search
    // by name alone would therefore take it without an error and overwrite 7.0 with 1.5.
    users.valueType = API_PropertyRealValueType;
    API_Guid usersWidth = state.AddDefinition(users);
    API_PropertyValue usersValue;
    usersValue.singleVariant.variant.type = API_PropertyRealValueType;
    usersValue.singleVariant.variant.doubleValue = 7.0;
    state.values[element][usersWidth] = usersValue;

    ASSERT_EQ(Bim::SetMetaInfoProperties(element, {Info("Width", 1, 0, 1.5)}), NoError);
    ASSERT_NE(OurDefinition("Width"), nullptr);
    EXPECT_NE(OurDefinition("Width")->guid, usersWidth);
    EXPECT_EQ(state.FindValue(element, usersWidth)->singleVariant.variant.doubleValue, 7.0);
    EXPECT_EQ(Describe(Read()), (std::vector<std::string>{"Count 2 1 0.000000 ''", "Width 1 0 1.500000 ''"}));
}

// An existing group of the right name is adopted, so the group count stays at 1 and the new
// definition lands in it.
TEST_F(MetaInfoPropertiesTest, GroupIsFoundByNameAndMadeAgainWhenDeleted) {
    API_Guid users = Sim::GetProperties().AddGroup("Quillane");
    ASSERT_EQ(Bim::SetMetaInfoProperties(element, {Info("A", 2, 1)}), NoError);
    EXPECT_EQ(Sim::GetProperties().groups.size(), 1u);
    EXPECT_EQ(OurDefinition("A")->groupGuid, users);

    // Deleting the group makes its guid from the first write invalid. The next write has to notice
    // this, create a group with a new guid and define "A" in it again.
    Sim::GetProperties().DeleteGroup(users);
    ASSERT_EQ(Bim::SetMetaInfoProperties(element, {Info("A", 2, 2)}), NoError);
    ASSERT_NE(OurGroup(), nullptr);
    EXPECT_NE(OurGroup()->guid, users);
    EXPECT_EQ(Describe(Read()), std::vector<std::string>{"A 2 2 0.000000 ''"});
}

// The preparing write makes sure that the group exists. A general error from the query is handed
// to the caller as it is and is not taken as a sign that the group is missing, which would lead to
// a second group. The failure is used up by one call, so the next finds the same group again.
TEST_F(MetaInfoPropertiesTest, CommonGroupGivesHostErrorsOtherThanBadId) {
    ASSERT_EQ(Bim::SetMetaInfoProperties(element, {Info("A", 2, 1)}), NoError);
    Sim::FailNext("ACAPI_Property_GetPropertyGroup", APIERR_GENERAL);
    API_PropertyGroup group;
    EXPECT_EQ(Bim::PropertyHelpers::GetCommonPropertyGroup(group, true), APIERR_GENERAL);
    ASSERT_EQ(Bim::PropertyHelpers::GetCommonPropertyGroup(group, false), NoError);
    EXPECT_EQ(group.guid, OurGroup()->guid);
    EXPECT_EQ(group.name, GS::UniString("Quillane"));
}

struct HostFailure {
    const char* what;
    const char* call;
    // Handed to Sim::FailNext as its last argument; 0 in each case, so the first such call after
    // arming fails.
    int after;
    bool reading;
    // A write that loses a single value still gives NoError; an error code here means that the
    // whole call was given up.
    GSErrCode result;
    std::vector<std::string> log;
    // What a read gives once the faults are cleared, which shows how far the failed call got.
    std::vector<std::string> stored;
};

// The element holds "A" 1 before; a write sends "A" 5 and "B" 6.
TEST_F(MetaInfoPropertiesTest, HostFailures) {
    // A std::string is needed to build the expected line, because two character pointers cannot be
    // added.
    const std::string single = SinglePropertyWrite;
    // Failures while writing fall into two groups. Without the property group nothing is written
    // and the error is returned. The others cost one value: if the definitions query fails once,
    // it hits "A", which stays at 1, and "B" is stored as 6. If creation fails, "A" becomes 5
    // because its definition already exists, and "B" is lost.
    const HostFailure cases[] = {
        {"group query",
         "ACAPI_Property_GetPropertyGroup",
         0,
         false,
         APIERR_GENERAL,
         {"Error: PropertyHelpers::GetCommonPropertyGroup: #APIERR_GENERAL"},
         {"A 2 1 0.000000 ''"}},
        {"definitions when writing fail one value",
         "ACAPI_Element_GetPropertyDefinitions",
         0,
         false,
         NoError,
         {"Error: ACAPI_Element_GetPropertyDefinitions: #APIERR_GENERAL"},
         {"A 2 1 0.000000 ''", "B 2 6 0.000000 ''"}},
        {"definitions when reading",
         "ACAPI_Element_GetPropertyDefinitions",
         0,
         true,
         APIERR_GENERAL,
         {"Error: ACAPI_Element_GetPropertyDefinitions: #APIERR_GENERAL"},
         {"A 2 1 0.000000 ''"}},
        {"properties when reading",
         "ACAPI_Element_GetProperties",
         0,
         true,
         APIERR_GENERAL,
         {"Error: ACAPI_Element_GetProperties: #APIERR_GENERAL"},
         {"A 2 1 0.000000 ''"}},
        {"definition creation",
         "ACAPI_Property_CreatePropertyDefinition",
         0,
         false,
         NoError,
         {"Error: ACAPI_Property_CreatePropertyDefinition: 'B' #APIERR_GENERAL"},
         {"A 2 5 0.000000 ''"}},
        {"single write",
         SinglePropertyWrite,
         0,
         false,
         NoError,
         {"Error: " + single + ": 'A' #APIERR_GENERAL"},
         {"A 2 1 0.000000 ''", "B 2 6 0.000000 ''"}},
    };
    for (const HostFailure& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a project where only "A" is defined. If "B" were left over from an
        // earlier case, the creation case would make no creation call and its fault would never be
        // met.
        Restart();
        element = Sim::GetDatabase().Create(API_WallID);
        ASSERT_EQ(Bim::SetMetaInfoProperties(element, {Info("A", 2, 1)}), NoError);
        ClearLog();
        Sim::FailNext(c.call, APIERR_GENERAL, 1, c.after);
        GS::Array<Bim::BimMetaInfo> infos;
        if (c.reading)
            EXPECT_EQ(Bim::GetMetaInfoProperties(element, infos), c.result);
        else
            EXPECT_EQ(Bim::SetMetaInfoProperties(element, {Info("A", 2, 5), Info("B", 2, 6)}), c.result);
        EXPECT_EQ(LogLines(), c.log);
        Sim::ClearFaults();
        EXPECT_EQ(Describe(Read()), c.stored);
    }
}

// With no group yet, a write first lists the groups and then creates one, and either step can
// fail. Both failures return the host's code, are logged once and leave neither group nor
// definition, so the second round starts from the same empty state as the first.
TEST_F(MetaInfoPropertiesTest, GroupThatCannotBeFoundOrMadeStopsReadingAndWriting) {
    const char* calls[] = {"ACAPI_Property_GetPropertyGroups", "ACAPI_Property_CreatePropertyGroup"};
    for (const char* call : calls) {
        SCOPED_TRACE(call);
        ClearLog();
        Sim::FailNext(call, APIERR_MEMFULL);
        EXPECT_EQ(Bim::SetMetaInfoProperties(element, {Info("A", 2, 1)}), APIERR_MEMFULL);
        EXPECT_EQ(LogLines(), std::vector<std::string>{
                                  "Error: PropertyHelpers::GetCommonPropertyGroup: #APIERR_MEMFULL"});
        EXPECT_TRUE(Sim::GetProperties().groups.empty());
        EXPECT_TRUE(Sim::GetProperties().definitions.empty());
    }
    ClearLog();
    Sim::FailNext("ACAPI_Property_GetPropertyGroups", APIERR_MEMFULL);
    GS::Array<Bim::BimMetaInfo> infos;
    EXPECT_EQ(Bim::GetMetaInfoProperties(element, infos), APIERR_MEMFULL);
    EXPECT_EQ(LogLines(),
              std::vector<std::string>{"Error: PropertyHelpers::GetCommonPropertyGroup: #APIERR_MEMFULL"});
}

// Replacing stops when its reset fails, because writing on would mix old and new values. The code
// is returned without a log line, "A" keeps its 1 and "B" is not written. The armed failure meets
// the reset because that is the first property write of the call.
TEST_F(MetaInfoPropertiesTest, FailedResetWritesNothing) {
    ASSERT_EQ(Bim::SetMetaInfoProperties(element, {Info("A", 2, 1)}), NoError);
    Sim::FailNext("ACAPI_Element_SetProperties", APIERR_GENERAL);
    EXPECT_EQ(Bim::ReplaceMetaInfoProperties(element, {Info("B", 2, 2)}), APIERR_GENERAL);
    EXPECT_TRUE(LogLines().empty());
    EXPECT_EQ(Describe(Read()), std::vector<std::string>{"A 2 1 0.000000 ''"});
}

// A failing classification query is not reported by a return code: it raises an alert and throws a
// GSException with the same text, before a definition has been created.
TEST_F(MetaInfoPropertiesTest, FailedClassificationQueryAlertsAndAbandons) {
    Sim::Properties& state = Sim::GetProperties();
    API_Guid system = state.AddClassificationSystem("S");
    // A root item with one child is needed so that the third query, for the children of an item,
    // is reached too.
    state.AddClassificationItem(state.AddClassificationItem(system, "A"), "A.1");
    struct Case {
        const char* call;
        const char* large;
        // The line in BimClassification.cpp where the query is checked, as shown in the alert.
        // Adding or removing lines above these places in that file means changing the numbers
        // here.
        int line;
    } cases[] = {
        {"ACAPI_Classification_GetClassificationSystems",
         "ACAPI_Classification_GetClassificationSystems(systems) returned with APIERR_GENERAL.", 205},
        {"ACAPI_Classification_GetClassificationSystemRootItems",
         "ACAPI_Classification_GetClassificationSystemRootItems(systems[i].guid, rootItems) returned with "
         "APIERR_GENERAL.",
         210},
        {"ACAPI_Classification_GetClassificationItemChildren",
         "ACAPI_Classification_GetClassificationItemChildren(item.guid, directChildren) returned with "
         "APIERR_GENERAL.",
         151},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        Sim::GetOutput().alerts.clear();
        Sim::FailNext(c.call, APIERR_GENERAL);
        std::string message;
        // If nothing is thrown, the message stays empty and the comparison after the block fails.
        try {
            Bim::SetMetaInfoProperties(element, {Info(c.call, 2, 1)});
        } catch (const GS::GSException& e) {
            message = e.GetMessage();
        }
        EXPECT_EQ(message, c.large);
        ASSERT_EQ(Sim::GetOutput().alerts.size(), 1u);
        const Sim::Alert& alert = Sim::GetOutput().alerts[0];
        EXPECT_EQ(alert.kind, -1);
        EXPECT_EQ(alert.title, "Assertion");
        EXPECT_EQ(alert.largeText, c.large);
        EXPECT_EQ(alert.button, "Ok");
        std::string suffix = ":" + std::to_string(c.line);
#if AC_VERSION >= 23
        // The full path depends on where the sources were built, so only its beginning and the
        // file name with the line are compared. A search backwards from position 0 can only match
        // at the start.
        EXPECT_EQ(alert.smallText.rfind("At: /", 0), 0u) << alert.smallText;
        EXPECT_NE(alert.smallText.find("BimClassification.cpp" + suffix), std::string::npos)
            << alert.smallText;
#else
        EXPECT_EQ(alert.smallText, "At: ..\\Src\\Bim\\BimProperty" + suffix);
#endif
        EXPECT_EQ(Sim::GetProperties().definitions.size(), 0u);
    }
}

} // namespace
