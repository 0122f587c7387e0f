/*
 * Calls the host's attribute functions against the simulated host and checks their error codes,
 * the indices they hand out and the data they return. Attributes are made and read through the
 * ACAPI calls, while the Sim functions look into the same store directly, delete from it or make
 * the next call fail. Within a test the steps build on one another: an index given by a create is
 * used by the later reads, changes and references. Strings and handles belong to the caller, who
 * supplies the pointers and disposes of the handles.
 */
#include "Support/HostFixture.hpp"
#include "SimAttributes.hpp"
#include "SimFaults.hpp"

#include "ACAPinc.h"
#include "BM.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class SimAttributes : public TestSupport::HostFixture {};

// Only the address of the name is kept, so the string must outlive the attribute; the non-const
// reference prevents passing a temporary. The same string receives the name when the attribute is
// used for a read. The index starts at 0.
API_Attribute Named(API_AttrTypeID type, GS::UniString& name) {
    API_Attribute attribute = {};
    attribute.header.typeID = type;
    attribute.header.uniStringNamePtr = &name;
    return attribute;
}

TEST_F(SimAttributes, AnswersTheCodesTheAddOnReliesOn) {
    GS::UniString brick("Brick");
    API_Attribute created = Named(API_BuildingMaterialID, brick);
    ASSERT_EQ(ACAPI_Attribute_Create(&created, nullptr), NoError);
    EXPECT_EQ(created.header.index, 1);

    API_Attribute again = Named(API_BuildingMaterialID, brick);
    EXPECT_EQ(ACAPI_Attribute_Create(&again, nullptr), APIERR_ATTREXIST);
    EXPECT_EQ(again.header.index, 1) << "the existing index comes back";

    API_Attr_Head search = {};
    search.typeID = API_BuildingMaterialID;
    // The search takes its name from the fixed character array in the header, not from the string
    // pointer that the create calls above use.
    std::strcpy(search.name, "Glass");
    EXPECT_EQ(ACAPI_Attribute_Search(&search), APIERR_BADNAME);
    std::strcpy(search.name, "Brick");
    EXPECT_EQ(ACAPI_Attribute_Search(&search), NoError);
    EXPECT_EQ(search.index, 1);

    API_AttributeIndex count = 0;
    ASSERT_TRUE(Sim::GetAttributes().Delete(API_BuildingMaterialID, 1));
    EXPECT_EQ(ACAPI_Attribute_GetNum(API_BuildingMaterialID, &count), NoError);
    // The number is the highest index given so far, not how many attributes are alive. A loop from
    // 1 to the count therefore has to expect gaps.
    EXPECT_EQ(count, 1) << "a deleted index still counts";
    API_Attribute deleted = {};
    deleted.header.typeID = API_BuildingMaterialID;
    deleted.header.index = 1;
    EXPECT_EQ(ACAPI_Attribute_Get(&deleted), APIERR_DELETED);
    // Index 2 was never given, which is a different answer from index 1, which was given and then
    // deleted.
    deleted.header.index = 2;
    EXPECT_EQ(ACAPI_Attribute_Get(&deleted), APIERR_BADINDEX);
    std::strcpy(search.name, "Brick");
    EXPECT_EQ(ACAPI_Attribute_Search(&search), APIERR_BADNAME) << "a deleted name is free";

    // The name "Brick" is free again at this point, so the error can only come from the injected
    // fault and not from a duplicate.
    Sim::FailNext("ACAPI_Attribute_Create", APIERR_GENERAL);
    API_Attribute failed = Named(API_BuildingMaterialID, brick);
    EXPECT_EQ(ACAPI_Attribute_Create(&failed, nullptr), APIERR_GENERAL);
}

TEST_F(SimAttributes, EveryProjectHasItsOwnLayerOneAndTheStandardPens) {
    API_AttributeIndex count = 0;
    ASSERT_EQ(ACAPI_Attribute_GetNum(API_LayerID, &count), NoError);
    EXPECT_EQ(count, 1);
    GS::UniString name;
    API_Attribute layer = Named(API_LayerID, name);
    // With an index set the attribute is read by that index, and its name is written into the
    // string that was passed in empty.
    layer.header.index = 1;
    ASSERT_EQ(ACAPI_Attribute_Get(&layer), NoError);
    EXPECT_EQ(name, GS::UniString("ArchiCAD Layer"));
    EXPECT_FALSE(Sim::GetAttributes().Delete(API_LayerID, 1)) << "the host's own layer stays";
    EXPECT_NE(Sim::GetAttributes().Find(API_LayerID, 1), nullptr);

    ASSERT_EQ(ACAPI_Attribute_GetNum(API_PenID, &count), NoError);
    // The loop below runs up to this number, so a wrong count ends the test here.
    ASSERT_EQ(count, 255);
    // Whole channels, so that a pen's colour travels exactly; black and white among them.
    bool black = false, white = false;
    for (API_AttributeIndex index = 1; index <= count; ++index) {
        API_Attribute pen = {};
        pen.header.typeID = API_PenID;
        pen.header.index = index;
        ASSERT_EQ(ACAPI_Attribute_Get(&pen), NoError) << index;
        for (double channel : {pen.pen.rgb.f_red, pen.pen.rgb.f_green, pen.pen.rgb.f_blue}) {
            ASSERT_GE(channel, 0.0) << index;
            ASSERT_LE(channel, 1.0) << index;
            // The cast cuts off any fraction, so only whole steps of 1/255 pass: 1.0 gives 255 on
            // both sides, while 0.5 would give 127 against 127.5.
            EXPECT_EQ(static_cast<int>(channel * 255.0), channel * 255.0) << index;
        }
        const double sum = pen.pen.rgb.f_red + pen.pen.rgb.f_green + pen.pen.rgb.f_blue;
        // Since the channels were just checked to lie within 0 and 1, a sum of 0 means that all
        // three are 0, and a sum of 3 that all three are 1.
        black = black || sum == 0.0;
        white = white || sum == 3.0;
    }
    EXPECT_TRUE(black);
    EXPECT_TRUE(white);
    API_Attribute first = {};
    first.header.typeID = API_PenID;
    first.header.index = 1;
    ASSERT_EQ(ACAPI_Attribute_Get(&first), NoError);
    EXPECT_EQ(first.pen.rgb.f_red + first.pen.rgb.f_green + first.pen.rgb.f_blue, 0.0) << "pen 1 is black";
}

TEST_F(SimAttributes, KeepsRecordsTextsAndDefinitionsAndAnswersIntoTheCallersPointers) {
    GS::UniString name("Concrete"), id("C-1"), maker("Maker"), text("Grey");
    API_Attribute material = Named(API_BuildingMaterialID, name);
    material.buildingMaterial.id = &id;
    material.buildingMaterial.manufacturer = &maker;
    material.buildingMaterial.description = &text;
    material.buildingMaterial.cutFill = 7;
    ASSERT_EQ(ACAPI_Attribute_Create(&material, nullptr), NoError);

    // The results go into strings of their own, so a read that wrote nothing would leave them
    // empty and fail the comparisons.
    GS::UniString readName, readId, readMaker, readText;
    API_Attribute read = {};
    read.header.typeID = API_BuildingMaterialID;
    read.header.index = 0; // by name
    std::strcpy(read.header.name, "Concrete");
    read.header.uniStringNamePtr = &readName;
    read.buildingMaterial.id = &readId;
    read.buildingMaterial.manufacturer = &readMaker;
    read.buildingMaterial.description = &readText;
    ASSERT_EQ(ACAPI_Attribute_Get(&read), NoError);
    EXPECT_EQ(read.header.index, material.header.index);
    EXPECT_EQ(read.buildingMaterial.cutFill, 7);
    // The answer has to be written through the caller's pointer. Replacing the pointer with one
    // into the store would leave the caller's string unfilled.
    EXPECT_EQ(read.header.uniStringNamePtr, &readName);
    EXPECT_EQ(readName, name);
    EXPECT_EQ(readId, id);
    EXPECT_EQ(readMaker, maker);
    EXPECT_EQ(readText, text);

    GS::UniString dashed("Dashed");
    API_Attribute line = Named(API_LinetypeID, dashed);
    API_AttributeDef defs = {};
    // The handle is a pointer to a pointer, hence the dereference before indexing. Two items are
    // allocated and the second is filled, so that a copy of only the first would be noticed.
    defs.ltype_dashItems = reinterpret_cast<API_LinetypeItem**>(
        BMAllocateHandle(2 * sizeof(API_LinetypeItem), ALLOCATE_CLEAR, 0));
    (*defs.ltype_dashItems)[1] = {0.5, 0.25};
    ASSERT_EQ(ACAPI_Attribute_Create(&line, &defs), NoError);
    // The caller's handles are released before the definition is read back, so the store must have
    // kept a copy of its own. Disposing also resets the pointer to null.
    ACAPI_DisposeAttrDefsHdls(&defs);
    EXPECT_EQ(defs.ltype_dashItems, nullptr);

    API_AttributeDef readDefs = {};
    ASSERT_EQ(ACAPI_Attribute_GetDef(API_LinetypeID, line.header.index, &readDefs), NoError);
    ASSERT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(readDefs.ltype_dashItems)),
              static_cast<Int32>(2 * sizeof(API_LinetypeItem)));
    EXPECT_EQ((*readDefs.ltype_dashItems)[1].lFreq, 0.5);
    // Parts of the definition that a line type does not have stay null.
    EXPECT_EQ(readDefs.fill_lineItems, nullptr);
    ACAPI_DisposeAttrDefsHdls(&readDefs);

    API_AttributeDefExt skins = {};
    GS::UniString wall("Wall");
    API_Attribute composite = Named(API_CompWallID, wall);
    // Composites go through the extended calls and their own dispose function. The skin refers to
    // its material by index, so the material has to be created first.
    skins.cwall_compItems = reinterpret_cast<API_CWallComponent**>(
        BMAllocateHandle(sizeof(API_CWallComponent), ALLOCATE_CLEAR, 0));
    (*skins.cwall_compItems)[0].buildingMaterial = material.header.index;
    ASSERT_EQ(ACAPI_Attribute_CreateExt(&composite, &skins), NoError);
    ACAPI_DisposeAttrDefsHdlsExt(&skins);
    API_AttributeDefExt readSkins = {};
    ASSERT_EQ(ACAPI_Attribute_GetDefExt(API_CompWallID, composite.header.index, &readSkins), NoError);
    EXPECT_EQ((*readSkins.cwall_compItems)[0].buildingMaterial, material.header.index);
    ACAPI_DisposeAttrDefsHdlsExt(&readSkins);
}

TEST_F(SimAttributes, ModifyKeepsTheIndexAndRefusesAnotherAttributesName) {
    GS::UniString a("A"), b("B"), c("C");
    API_Attribute first = Named(API_LayerID, a);
    API_Attribute second = Named(API_LayerID, b);
    ASSERT_EQ(ACAPI_Attribute_Create(&first, nullptr), NoError);
    ASSERT_EQ(ACAPI_Attribute_Create(&second, nullptr), NoError);
    // The second layer still carries the index from its creation, so this asks to rename B to A, a
    // name held by the first layer. The refusal leaves the way open for the rename to C that
    // follows.
    second.header.uniStringNamePtr = &a;
    EXPECT_EQ(ACAPI_Attribute_Modify(&second, nullptr), APIERR_ATTREXIST);
    second.header.uniStringNamePtr = &c;
    second.header.flags = 0x0002;
    ASSERT_EQ(ACAPI_Attribute_Modify(&second, nullptr), NoError);
    EXPECT_EQ(Sim::GetAttributes().FindByName(API_LayerID, "C"), second.header.index);
    // Indices start at 1, so 0 stands for not found: the old name no longer leads anywhere after
    // the rename.
    EXPECT_EQ(Sim::GetAttributes().FindByName(API_LayerID, "B"), 0);
    EXPECT_EQ(Sim::GetAttributes().Find(API_LayerID, second.header.index)->record.header.flags, 0x0002);
}

} // namespace
