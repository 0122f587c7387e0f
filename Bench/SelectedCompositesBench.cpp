// GET-SELECTED-COMPOSITES through the dispatcher with every element of a
// generated project selected, beside jsoncpp building the same reply from
// values at hand and writing it: the least any add-on must pay; and beside
// the fair floor: the same with the selection and its elements read from the
// host, and the listed composite with what it depends on.
#include "Support/GeneratedProject.hpp"
#include "Support/HostCalls.hpp"
#include "Support/HostWork.hpp"
#include "Support/JsonRebuild.hpp"
#include "Support/PeakMemory.hpp"

#include "SimAttributes.hpp"
#include "SimSelection.hpp"

#include <benchmark/benchmark.h>
#include <json/json.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using BenchSupport::ForgetOutput;
using BenchSupport::Handle;

const char* const Request = R"({"verb":"GET-SELECTED-COMPOSITES"})";

// The generator's composites have skins but no lines between them; a
// composite as ARCHICAD keeps it has one line more than skins, and only then
// does the reply carry its skins with their building materials.
void SeparateSkins() {
    Sim::Attributes& attributes = Sim::GetAttributes();
    API_Attribute lineType = {};
    lineType.header.typeID = API_LinetypeID;
    lineType.linetype.type = APILine_SolidLine;
    const API_AttributeIndex solid = attributes.Add(lineType, "Bench Solid Line");
    attributes.SetPen(1, 0.0, 0.0, 0.0);
    for (API_AttributeIndex index = 1; index <= attributes.Count(API_CompWallID); ++index) {
        Sim::StoredAttribute* composite = attributes.Find(API_CompWallID, index);
        if (composite == nullptr)
            continue;
        API_CWallLineComponent line = {};
        line.ltypeInd = solid;
        line.linePen = 1;
        composite->lines.assign(composite->skins.size() + 1, line);
    }
}

// The generator's walls are of composite structure, its slabs and roofs are
// not, and its openings and objects have no structure: a selection of all of
// them lists every wall and the composite with what it depends on.
size_t SelectEverything(size_t elements) {
    BenchSupport::StartGeneratedProject(elements);
    SeparateSkins();
    const auto& order = Sim::GetDatabase().Order();
    Sim::Select(std::vector<API_Guid>(order.begin(), order.end()));
    ForgetOutput();
    return Sim::GetDatabase().OfType(API_WallID).size();
}

// Whether the reply lists every wall with its composite, and so is no status text.
bool ListsWalls(const std::string& reply, size_t walls, Json::Value& document) {
    return Json::Reader().parse(reply, document, false) && document.isObject() &&
           document["Elements"].size() == walls && walls > 0 && document["Composites"].size() == 1 &&
           !document["BuildingMaterials"].empty();
}

void BM_GetSelectedComposites(benchmark::State& state) {
    const size_t walls = SelectEverything(static_cast<size_t>(state.range(0)));
    std::string response;
    const size_t peak = BenchSupport::PeakOf([&] { response = Handle(Request); });
    Json::Value document;
    if (!ListsWalls(response, walls, document)) {
        state.SkipWithError(("GET-SELECTED-COMPOSITES answered " + response.substr(0, 200)).c_str());
        Sim::Host::Shutdown();
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        ForgetOutput();
        state.ResumeTiming();
        response = Handle(Request);
        benchmark::DoNotOptimize(response.data());
    }
    state.counters["listed"] = static_cast<double>(walls);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(response.size()));
    state.SetComplexityN(state.range(0));
    BenchSupport::ReportPeak(state, peak);
    Sim::Host::Shutdown();
}

std::string BuildAndWrite(const Json::Value& source) {
    return Json::FastWriter().write(BenchSupport::Rebuild(source));
}

void BM_GetSelectedComposites_Floor(benchmark::State& state) {
    const size_t walls = SelectEverything(static_cast<size_t>(state.range(0)));
    const std::string response = Handle(Request);
    Sim::Host::Shutdown();
    Json::Value source;
    if (!ListsWalls(response, walls, source)) {
        state.SkipWithError(("GET-SELECTED-COMPOSITES answered " + response.substr(0, 200)).c_str());
        return;
    }
    std::string text;
    const size_t peak = BenchSupport::PeakOf([&] { text = BuildAndWrite(source); });
    // The floor writes the very text the verb answered.
    if (text != response) {
        state.SkipWithError("the floor's document differs from GET-SELECTED-COMPOSITES'");
        return;
    }
    for (auto _ : state) {
        text = BuildAndWrite(source);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["listed"] = static_cast<double>(walls);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.SetComplexityN(state.range(0));
    BenchSupport::ReportPeak(state, peak);
}

// The selection read with each item's element type, and each selected
// element of a composite-capable type read; gives the composites' indices.
std::vector<API_AttributeIndex> ReadSelectedStructures() {
    std::vector<API_AttributeIndex> composites;
    for (const API_Neig& item : BenchSupport::ReadSelectionItems()) {
        API_NeigID neigID = item.neigID;
        API_ElemTypeID type = API_ZombieElemID;
        ACAPI_Goodies(APIAny_NeigIDToElemTypeID, &neigID, &type);
        if (type != API_WallID && type != API_SlabID && type != API_RoofID && type != API_ShellID)
            continue;
        API_Element element;
        std::memset(&element, 0, sizeof(element));
        element.header.guid = item.guid;
        ACAPI_Element_Get(&element);
        if (type == API_WallID && element.wall.modelElemStructureType == API_CompositeStructure)
            composites.push_back(element.wall.composite);
    }
    return composites;
}

void ReadAttribute(API_AttrTypeID type, API_AttributeIndex index) {
    API_Attribute record = {};
    record.header.typeID = type;
    record.header.index = index;
    ACAPI_Attribute_Get(&record);
}

// A pen's colour is read unless it is the transparent or the window background pen.
void ReadPen(Int16 pen) {
    if (pen != 0 && pen != -1)
        ReadAttribute(API_PenID, pen);
}

// Each listed composite once, with its skins and lines: each skin's building
// material (with its cut fill, surface and pens), each line's type and pen.
void ReadComposites(const std::vector<API_AttributeIndex>& listed) {
    std::vector<API_AttributeIndex> composites;
    for (API_AttributeIndex index : listed) {
        if (std::find(composites.begin(), composites.end(), index) == composites.end())
            composites.push_back(index);
    }
    std::vector<API_AttributeIndex> materials;
    for (API_AttributeIndex index : composites) {
        API_Attribute composite = {};
        composite.header.typeID = API_CompWallID;
        composite.header.index = index;
        ACAPI_Attribute_Get(&composite);
        API_AttributeDefExt defs = {};
        ACAPI_Attribute_GetDefExt(API_CompWallID, index, &defs);
        for (Int16 skin = 0; defs.cwall_compItems != nullptr && skin < composite.compWall.nComps; ++skin) {
            const API_AttributeIndex material = (*defs.cwall_compItems)[skin].buildingMaterial;
            if (std::find(materials.begin(), materials.end(), material) == materials.end())
                materials.push_back(material);
        }
        for (Int16 line = 0; defs.cwall_compLItems != nullptr && line <= composite.compWall.nComps; ++line) {
            ReadAttribute(API_LinetypeID, (*defs.cwall_compLItems)[line].ltypeInd);
            ReadPen((*defs.cwall_compLItems)[line].linePen);
        }
        ACAPI_DisposeAttrDefsHdlsExt(&defs);
    }
    for (API_AttributeIndex index : materials) {
        API_Attribute material = {};
        material.header.typeID = API_BuildingMaterialID;
        material.header.index = index;
        ACAPI_Attribute_Get(&material);
        if (material.buildingMaterial.cutFill > 0)
            ReadAttribute(API_FilltypeID, material.buildingMaterial.cutFill);
        if (material.buildingMaterial.cutSurface > 0)
            ReadAttribute(API_MaterialID, material.buildingMaterial.cutSurface);
        ReadPen(material.buildingMaterial.cutFillPen);
        ReadPen(material.buildingMaterial.cutFillBackgroundPen);
    }
}

std::string ReadAndWrite(const Json::Value& source) {
    ReadComposites(ReadSelectedStructures());
    return BuildAndWrite(source);
}

void BM_GetSelectedComposites_FairFloor(benchmark::State& state) {
    const size_t walls = SelectEverything(static_cast<size_t>(state.range(0)));
    std::string response;
    const BenchSupport::HostCalls verb = BenchSupport::CallsOf([&] { response = Handle(Request); });
    Json::Value source;
    std::string error;
    if (!ListsWalls(response, walls, source))
        error = "GET-SELECTED-COMPOSITES answered " + response.substr(0, 200);
    std::string text;
    size_t peak = 0;
    const BenchSupport::HostCalls floor =
        BenchSupport::CallsOf([&] { peak = BenchSupport::PeakOf([&] { text = ReadAndWrite(source); }); });
    if (error.empty() && text != response)
        error = "the floor's document differs from GET-SELECTED-COMPOSITES'";
    if (error.empty())
        error = BenchSupport::SameHostWork(verb, floor,
                                           {"ACAPI_Selection_Get", "NTOE", "ACAPI_Element_Get",
                                            "ACAPI_Attribute_Get", "ACAPI_Attribute_GetDefExt"});
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        Sim::Host::Shutdown();
        return;
    }
    for (auto _ : state) {
        text = ReadAndWrite(source);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["listed"] = static_cast<double>(walls);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.SetComplexityN(state.range(0));
    BenchSupport::ReportPeak(state, peak);
    Sim::Host::Shutdown();
}

} // namespace

BENCHMARK(BM_GetSelectedComposites)->Apply(BenchSupport::ProjectSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetSelectedComposites_Floor)->Apply(BenchSupport::ProjectSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetSelectedComposites_FairFloor)
    ->Apply(BenchSupport::ProjectSizes)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
