/*
 * Fills the simulated host with test content: either one small project whose guids and part
 * indexes are handed back, or a bulk model of a wanted number of elements. Both ways set the
 * stories, the attributes and the library first, because the elements refer to them by index and
 * copy their parameters from the loaded library parts. Walls come before their openings, which
 * need the wall's guid as owner. Elements go straight into the database and not through
 * ACAPI_Element_Create, so its checks and corrections do not run and the records must be
 * consistent as built here.
 */
#include "SimFixtureProject.hpp"
#include "SimAttributes.hpp"
#include "SimDatabase.hpp"
#include "SimHost.hpp"
#include "SimLibraries.hpp"
#include "SimProperties.hpp"
#include "SimStories.hpp"

#include <cstring>
#include <fstream>

namespace Sim {

namespace {

// Half of pi, in radians: upright walls, and a quarter turn for placed objects.
constexpr double RightAngle = 1.5707963267948966;
// PartText puts this behind the parent's guid, so that the parent is written in two halves,
// {...}-{...}.
const char* const NullRevision = "-{00000000-0000-0000-0000-000000000000}";

// The strings are pasted into JSON without escaping, so they must hold no bare quote or backslash.
// The guid is given without braces, the parent with them, and parameters is the inside of a JSON
// array.
struct PartFileContent {
    const char* file;
    const char* name;
    const char* guid;
    const char* parent;
    const char* type;
    const char* parameters;
};

// The order of the rows is tied to the indexes array in LoadFixtureLibrary: window, door, chair,
// lamp, loose lamp. A new row needs a new pointer there, or the loop runs past that array's end.
const PartFileContent Parts[] = {
    {"window.gsm", "Fixture Window", "3C1B5A10-7E2D-4F61-9A3B-1D2C3E4F5A61",
     "{4ABD0A6E-634B-4931-B3AA-9BEE01F35CDF}", "window",
     R"({"name": "A", "type": 2, "value": 0.9}, {"name": "B", "type": 2, "value": 1.2},
        {"name": "frame_mat", "type": 9, "value": 4}, {"name": "glazing", "type": 12, "value": "double"})"},
    {"door.gsm", "Fixture Door", "3C1B5A10-7E2D-4F61-9A3B-1D2C3E4F5A62",
     "{11E85B84-8DD1-491B-A2FE-337454A91545}", "door",
     R"({"name": "A", "type": 2, "value": 1.0}, {"name": "B", "type": 2, "value": 2.1},
        {"name": "leaf_angle", "type": 3, "value": 0.5})"},
    {"chair.gsm", "Fixture Chair", "3C1B5A10-7E2D-4F61-9A3B-1D2C3E4F5A63",
     "{F938E33A-329D-4A36-BE3E-85E126820996}", "object",
     R"({"name": "A", "type": 2, "value": 0.5}, {"name": "B", "type": 2, "value": 0.6},
        {"name": "seat_fills", "type": 10, "dim1": 1, "dim2": 3, "values": [1, 1, 1]},
        {"name": "legs", "type": 1, "value": 4})"},
    {"lamp.gsm", "Fixture Lamp", "3C1B5A10-7E2D-4F61-9A3B-1D2C3E4F5A64",
     "{51A838E5-0F40-4F6D-A658-CF2845581749}", "lamp",
     R"({"name": "A", "type": 2, "value": 0.3}, {"name": "light", "type": 5, "value": 1})"},
    // Its parent is no part of the libraries: the chain ends outside every subtype.
    {"loose.gsm", "Loose Lamp", "3C1B5A10-7E2D-4F61-9A3B-1D2C3E4F5A65",
     "{7F000000-0000-4000-8000-0000000000AA}", "lamp", R"({"name": "A", "type": 2, "value": 0.3})"},
};

std::string PartText(const PartFileContent& part) {
    return std::string("{\"name\": \"") + part.name + "\", \"guid\": \"" + part.guid + "\", \"parent\": \"" +
           part.parent + NullRevision + "\", \"type\": \"" + part.type + "\", \"parameters\": [" +
           part.parameters + "]}\n";
}

// The order matters: the part files must be on disk and the folder registered before Load, and
// part indexes can be looked up only after it.
void LoadFixtureLibrary(FixtureProject& fixture) {
    fixture.libraryFolder = Host::Get().MachinePath("Fixture/Library");
    // The stream is a temporary that closes at the end of its statement, so each file is complete
    // before the libraries are loaded. Binary mode keeps the line end a single byte on Windows.
    for (const PartFileContent& part : Parts)
        std::ofstream(fixture.libraryFolder + "/" + part.file, std::ios::binary) << PartText(part);
    Libraries& libraries = GetLibraries();
    API_LibraryInfo library;
    library.location = IO::Location(fixture.libraryFolder.c_str());
    libraries.libraries.push_back(library);
    libraries.Load();
    Int32* indexes[] = {&fixture.windowPart, &fixture.doorPart, &fixture.chairPart, &fixture.lampPart,
                        &fixture.looseLampPart};
    // The table's guids have no braces, so they are added for the lookup. Row p sets the index
    // that the p-th pointer names.
    for (size_t p = 0; p < sizeof(Parts) / sizeof(Parts[0]); ++p)
        *indexes[p] = libraries.IndexOfMainGuid(std::string("{") + Parts[p].guid + "}");
}

// Zeroing the whole record gives every field that a caller leaves out a known value of 0.
API_Element Record(API_ElemTypeID type, short story) {
    API_Element record;
    std::memset(&record, 0, sizeof(record));
    record.header.typeID = type;
    record.header.floorInd = story;
    record.header.layer = 1;
    return record;
}

API_OverriddenAttribute Surface(API_AttributeIndex index) {
    API_OverriddenAttribute surface;
    surface.overridden = true;
    surface.attributeIndex = index;
    return surface;
}

// Contours one after another, each closed by a repeat of its first point.
MemoPolygon Polygon(const std::vector<std::vector<API_Coord>>& contours, const std::vector<API_PolyArc>& arcs,
                    API_Polygon& counts) {
    // Builds the memo layout, whose lists start with a placeholder at index 0, so points count
    // from 1. For the slab's 4 and 3 points, coords gets 1 + 5 + 4 = 10 entries, pends is 0, 5, 9
    // and vertexIds is 7, 1, 2, 3, 4, 1, 5, 6, 7, 5.
    MemoPolygon polygon;
    polygon.coords.push_back({0.0, 0.0});
    polygon.pends.push_back(0);
    polygon.vertexIds.push_back(0);
    UInt32 nextId = 1;
    for (const auto& contour : contours) {
        const UInt32 firstId = nextId;
        for (const API_Coord& point : contour) {
            polygon.coords.push_back(point);
            polygon.vertexIds.push_back(nextId++);
        }
        // Reads the first point, so a contour must not be empty. The closing point also repeats
        // the first point's id, which marks the two as one vertex.
        polygon.coords.push_back(contour.front());
        polygon.vertexIds.push_back(firstId);
        polygon.pends.push_back(static_cast<Int32>(polygon.coords.size() - 1));
    }
    // Slot 0 holds the highest id given out, 7 in the slab's case.
    polygon.vertexIds[0] = nextId - 1;
    polygon.arcs = arcs;
    // The placeholder is not counted: 10 entries give nCoords 9, which is also the last value in
    // pends.
    counts.nCoords = static_cast<Int32>(polygon.coords.size() - 1);
    counts.nSubPolys = static_cast<Int32>(contours.size());
    counts.nArcs = static_cast<Int32>(arcs.size());
    return polygon;
}

// The wall runs 5 metres along x from the given point; the places of the openings rely on that
// length.
API_Guid StraightWall(short story, double x, double y) {
    API_Element record = Record(API_WallID, story);
    API_WallType& wall = record.wall;
    wall.type = APIWtyp_Normal;
    wall.modelElemStructureType = API_CompositeStructure;
    wall.composite = 2;
    wall.slantAlpha = RightAngle;
    wall.slantBeta = RightAngle;
    wall.referenceLineLocation = APIWallRefLine_Center;
    wall.height = 3.0;
    wall.bottomOffset = 0.1;
    wall.thickness = 0.3;
    wall.thickness1 = 0.3;
    wall.offset = 0.05;
    wall.begC = {x, y};
    wall.endC = {x + 5.0, y};
    wall.refMat = Surface(4);
    return GetDatabase().Create(record);
}

API_Guid Opening(API_ElemTypeID type, const API_Guid& wall, Int32 part, double location, bool reflected,
                 bool side) {
    // The story is fixed at 0, so the owner must stand there too, as the walls made by the callers
    // do. Doors are filled through the window member as well.
    API_Element record = Record(type, 0);
    API_OpeningBaseType& base = record.window.openingBase;
    // The sizes repeat the A and B values of the matching part in Parts, 0.9 by 1.2 for the window
    // and 1.0 by 2.1 for the door; change them together.
    base.width = type == API_WindowID ? 0.9 : 1.0;
    base.height = type == API_WindowID ? 1.2 : 2.1;
    base.reflected = reflected;
    base.oSide = side;
    base.refSide = side;
    base.revealDepthFromSide = type == API_WindowID ? 0.1 : 0.05;
    // Set by hand because this path does not pass through KeepRevealDepthsEqual in
    // SimElements.cpp.
    base.revealDepthOffset = base.revealDepthFromSide;
    base.extraFlag = type == API_WindowID ? 1 : 0;
    base.libInd = part;
    record.window.owner = wall;
    record.window.objLoc = location;
    record.window.lower = type == API_WindowID ? 0.9 : 0.0;
    // An index without a part gives an opening with no parameters. Otherwise the element gets its
    // own copy of the part's list.
    const LibPart* libPart = GetLibraries().Part(part);
    return GetDatabase().Create(record, {},
                                libPart != nullptr ? libPart->parameters : std::vector<LibPartParameter>{});
}

API_Guid CurvedWall(short story, double x, double y) {
    API_Guid guid = StraightWall(story, x, y);
    // Find gives the stored element itself, so the changes below take effect without a second
    // Create.
    Element* wall = GetDatabase().Find(guid);
    // The composite index set by StraightWall stays in the record; this type is what says that the
    // building material counts instead.
    wall->record.wall.modelElemStructureType = API_BasicStructure;
    wall->record.wall.buildingMaterial = 1;
    wall->record.wall.angle = 0.5;
    // Takes back the surface override that StraightWall made, so the fixture has a wall with an
    // overridden surface and one without.
    wall->record.wall.refMat = API_OverriddenAttribute{};
    return guid;
}

API_Guid Slab(short story, double x, double y) {
    API_Element record = Record(API_SlabID, story);
    API_SlabType& slab = record.slab;
    slab.modelElemStructureType = API_BasicStructure;
    slab.buildingMaterial = 3;
    slab.thickness = 0.25;
    slab.level = 0.5;
    slab.offsetFromTop = 0.2;
    slab.topMat = Surface(5);
    // The edge from (10, 0) to (10, 10) bulges by half a radian.
    MemoPolygon polygon = Polygon({{{x, y}, {x + 10.0, y}, {x + 10.0, y + 10.0}, {x, y + 10.0}},
                                   {{x + 2.0, y + 2.0}, {x + 4.0, y + 2.0}, {x + 2.0, y + 4.0}}},
                                  {{2, 3, 0.5}}, slab.poly);
    // slab.poly is part of record, and Polygon has filled in its counts by now; storing the record
    // any earlier would leave them at 0.
    return GetDatabase().Create(record, polygon);
}

// The planeRoof fields are filled for either class, so the fixture's two roofs differ only in
// roofClass and position.
API_Guid Roof(short story, double x, double y, API_RoofClassID roofClass) {
    API_Element record = Record(API_RoofID, story);
    API_RoofType& roof = record.roof;
    roof.roofClass = roofClass;
    roof.shellBase.modelElemStructureType = API_BasicStructure;
    roof.shellBase.buildingMaterial = 2;
    roof.shellBase.level = 3.0;
    roof.shellBase.thickness = 0.2;
    roof.shellBase.botMat = Surface(6);
    // A quarter of pi, a slope of 45 degrees. The base line below is the polygon's first edge.
    roof.planeRoof.angle = 0.7853981633974483;
    roof.planeRoof.baseLineBegC = {x, y};
    roof.planeRoof.baseLineEndC = {x + 6.0, y};
    MemoPolygon polygon =
        Polygon({{{x, y}, {x + 6.0, y}, {x + 6.0, y + 4.0}, {x, y + 4.0}}}, {}, roof.planeRoof.poly);
    return GetDatabase().Create(record, polygon);
}

API_Guid Placed(API_ElemTypeID type, Int32 part, double x, double y) {
    // Objects and lamps go on story 1, and lamps too are filled through the object member.
    API_Element record = Record(type, 1);
    API_ObjectType& object = record.object;
    object.pos = {x, y};
    object.level = 0.3;
    object.angle = RightAngle;
    object.reflected = type == API_LampID;
    // The ratios equal the chair's A and B, 0.5 and 0.6; lamps get the same numbers.
    object.xRatio = 0.5;
    object.yRatio = 0.6;
    object.libInd = part;
    const LibPart* libPart = GetLibraries().Part(part);
    return GetDatabase().Create(record, {},
                                libPart != nullptr ? libPart->parameters : std::vector<LibPartParameter>{});
}

// The element must exist, as the lookup is not tested; one without a seat_fills parameter is left
// as it is. dim2 has to follow the number of values: 3, 3, 5 gives dim2 = 3, while dim1 stays 1.
// Only this element's copy changes, not the library part.
void SetFills(const API_Guid& guid, const std::vector<double>& fills) {
    for (LibPartParameter& param : GetDatabase().Find(guid)->params) {
        if (param.name == "seat_fills") {
            param.dim2 = static_cast<Int32>(fills.size());
            param.numbers = fills;
        }
    }
}

// The add-on's group of custom properties, as its first write would make it.
void AddMetaInformation(const API_Guid& element) {
    Properties& properties = GetProperties();
    API_Guid group = APINULLGuid;
    // Looks for the group before adding one, and likewise for each definition below, so that a
    // repeated call reuses them and makes no duplicates.
    for (const API_PropertyGroup& existing : properties.groups) {
        if (existing.name == GS::UniString("Quillane"))
            group = existing.guid;
    }
    if (group == APINULLGuid)
        group = properties.AddGroup("Quillane");
    const struct {
        const char* name;
        API_VariantType type;
    } definitions[] = {{"Fire rating", API_PropertyStringValueType}, {"U-value", API_PropertyRealValueType}};
    for (const auto& wanted : definitions) {
        const API_PropertyDefinition* known = properties.FindDefinition(group, wanted.name);
        API_Guid guid = APINULLGuid;
        if (known != nullptr) {
            guid = known->guid;
        } else {
            API_PropertyDefinition definition;
            definition.groupGuid = group;
            definition.name = wanted.name;
            definition.collectionType = API_PropertySingleCollectionType;
            definition.valueType = wanted.type;
            definition.measureType = API_PropertyDefaultMeasureType;
            definition.defaultValue.basicValue.singleVariant.variant.type = wanted.type;
            guid = properties.AddDefinition(definition);
        }
        API_PropertyValue value;
        // The variant's type must agree with the member filled below, and with the definition's
        // valueType.
        value.singleVariant.variant.type = wanted.type;
        if (wanted.type == API_PropertyStringValueType)
            value.singleVariant.variant.uniStringValue = "EI60";
        else
            value.singleVariant.variant.doubleValue = 0.25;
        properties.values[element][guid] = value;
    }
}

void SetStories() {
    // Three stories counted from index -1: -1 at -3.0, 0 at 0.0 and 1 at 3.0. The elements here
    // stand on 0 and 1.
    GetStories().Set(-1, {-3.0, 0.0, 3.0});
}

// The attributes the fixture's elements refer to, up to the highest index each
// kind uses (composite 2, building materials 3, surfaces 6, fills 5, the line
// type of the composites' separators; layer 1 is the host's own), so that an
// export can write every one of them.
void AddFixtureAttributes() {
    Attributes& attributes = GetAttributes();
    const struct {
        API_AttrTypeID type;
        API_AttributeIndex highest;
        const char* name;
    } kinds[] = {{API_LinetypeID, 1, "Fixture Line"},
                 {API_FilltypeID, 5, "Fixture Fill"},
                 {API_MaterialID, 6, "Fixture Surface"},
                 {API_BuildingMaterialID, 3, "Fixture Material"},
                 {API_CompWallID, 2, "Fixture Composite"}};
    for (const auto& kind : kinds) {
        // Tops up what the host already has instead of adding a fixed number. With two surfaces
        // present, four more are made, named from "Fixture Surface 3" to "Fixture Surface 6".
        while (attributes.Count(kind.type) < kind.highest) {
            StoredAttribute attribute;
            std::memset(&attribute.record, 0, sizeof(attribute.record));
            attribute.record.header.typeID = kind.type;
            const std::string name =
                std::string(kind.name) + " " + std::to_string(attributes.Count(kind.type) + 1);
            attribute.name = GS::UniString(name.c_str(), CC_UTF8);
            // Solid fills keep their names through an export and an import, so the
            // project's own document finds them again.
            if (kind.type == API_FilltypeID)
                attribute.record.filltype.subType = APIFill_Solid;
            if (kind.type == API_CompWallID) {
                // One skin of the first building material between its two
                // separator lines, as the host keeps a line before every skin
                // and one after the last.
                API_CWallComponent skin = {};
                skin.buildingMaterial = 1;
                skin.fillThick = 0.3;
                skin.framePen = 1;
                attribute.record.compWall.nComps = 1;
                attribute.record.compWall.totalThick = skin.fillThick;
                attribute.skins.push_back(skin);
                // One line more than there are skins, so two for the single skin.
                attribute.lines.assign(attribute.skins.size() + 1, API_CWallLineComponent{1, 1});
            }
            // An index of 0 means the attribute was not added. The count would then never reach
            // the goal, so without the break the loop would not end.
            if (attributes.Add(std::move(attribute)) == 0)
                break;
        }
    }
}

} // namespace

FixtureProject BuildFixtureProject() {
    FixtureProject fixture;
    SetStories();
    AddFixtureAttributes();
    LoadFixtureLibrary(fixture);
    fixture.straightWall = StraightWall(0, 0.0, 0.0);
    AddMetaInformation(fixture.straightWall);
    // Even with their full width on either side, the window at 1.0 stays within 0.1 to 1.9 and the
    // door at 3.5 within 2.5 to 4.5, so they fit the 5 metre wall and do not meet.
    fixture.window = Opening(API_WindowID, fixture.straightWall, fixture.windowPart, 1.0, true, true);
    fixture.door = Opening(API_DoorID, fixture.straightWall, fixture.doorPart, 3.5, false, false);
    fixture.curvedWall = CurvedWall(0, 0.0, 10.0);
    fixture.curvedWallWindow =
        Opening(API_WindowID, fixture.curvedWall, fixture.windowPart, 2.0, false, true);
    fixture.slab = Slab(0, 0.0, 0.0);
    fixture.planarRoof = Roof(1, 0.0, 0.0, API_PlaneRoofID);
    fixture.nonPlanarRoof = Roof(1, 10.0, 0.0, API_PolyRoofID);
    fixture.object = Placed(API_ObjectID, fixture.chairPart, 1.0, 2.0);
    fixture.objectWithFills = Placed(API_ObjectID, fixture.chairPart, 2.0, 2.0);
    // Gives this chair other fills than the one before, which keeps the part's own 1, 1, 1.
    SetFills(fixture.objectWithFills, {3.0, 3.0, 5.0});
    fixture.lamp = Placed(API_LampID, fixture.lampPart, 3.0, 2.0);
    fixture.looseLamp = Placed(API_LampID, fixture.looseLampPart, 4.0, 2.0);
    // Nothing but the header is set: the column has neither polygon nor parameters.
    fixture.column = GetDatabase().Create(Record(API_ColumnID, 0));
    return fixture;
}

// Makes exactly count elements, cutting the last round short. A count of 10 gives one full round
// of 7 and then a wall, a window and a door; 0 still sets up stories, attributes and library.
void GenerateModel(size_t count) {
    FixtureProject fixture;
    SetStories();
    AddFixtureAttributes();
    LoadFixtureLibrary(fixture);
    size_t made = 0;
    for (size_t round = 0; made < count; ++round) {
        // Rounds lie on a grid with 1000 to a row and 20 metres between them. Round 1234 starts at
        // x = 234 * 20 = 4680 and y = 1 * 20 = 20.
        const double x = static_cast<double>(round % 1000) * 20.0;
        const double y = static_cast<double>(round / 1000) * 20.0;
        // One round: a wall with a window and a door, a slab, a roof, an object and a lamp.
        API_Guid wall = StraightWall(0, x, y);
        // This test also counts the wall just made. In the steps below, the comma ties the count
        // to the creation, so both happen or neither does.
        if (++made < count)
            Opening(API_WindowID, wall, fixture.windowPart, 1.0, true, true), ++made;
        if (made < count)
            Opening(API_DoorID, wall, fixture.doorPart, 3.5, false, false), ++made;
        if (made < count)
            Slab(0, x, y + 5.0), ++made;
        if (made < count)
            Roof(1, x, y + 5.0, API_PlaneRoofID), ++made;
        if (made < count)
            SetFills(Placed(API_ObjectID, fixture.chairPart, x + 1.0, y + 2.0), {3.0, 3.0, 5.0}), ++made;
        if (made < count)
            Placed(API_LampID, fixture.lampPart, x + 3.0, y + 2.0), ++made;
    }
}

} // namespace Sim
