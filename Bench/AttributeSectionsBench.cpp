// Export and import of each attribute section at 10^3 and 10^4 entries, beside
// jsoncpp writing and parsing the same section: both must grow linearly.
#include "SimAttributes.hpp"
#include "SimHost.hpp"

#include "Bim/Attributes/AttributeHandler.hpp"

#include "ACAPinc.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

constexpr double Pi = 3.14159265358979323846;

Sim::StoredAttribute Blank(API_AttrTypeID type, const std::string& name) {
    Sim::StoredAttribute attribute;
    // Clears the plain API record only. The name and the lists beside it are C++ objects, which a
    // memset over the whole attribute would corrupt.
    std::memset(&attribute.record, 0, sizeof(attribute.record));
    attribute.record.header.typeID = type;
    attribute.name = GS::UniString(name.c_str(), CC_UTF8);
    return attribute;
}

// Defines pens 1 to 255, which the seeded attributes refer to by number, such as pens 3 and 4 of a
// building material. It has to be called again after each host reset.
void SeedPens() {
    for (int pen = 1; pen <= 255; ++pen)
        Sim::GetAttributes().SetPen(static_cast<API_AttributeIndex>(pen), pen / 255.0, 0.5, 0.25);
}

// n attributes of the kind (and what they refer to), all marked as used.
void Seed(AttributeKind kind, int n, AttributeHandler& handler) {
    Sim::Attributes& attributes = Sim::GetAttributes();
    SeedPens();
    // Added before the loop because all composites share this one line type and need its index. It
    // is added for the other kinds too, where nothing refers to it.
    API_AttributeIndex line = attributes.Add(Blank(API_LinetypeID, "Thin"));
    for (int i = 0; i < n; ++i) {
        const std::string name = "Attribute " + std::to_string(i);
        API_AttributeIndex index = 0;
        switch (kind) {
        case AttributeKind::Fill: {
            Sim::StoredAttribute fill = Blank(API_FilltypeID, name);
            fill.record.filltype.subType = APIFill_Vector;
            fill.record.filltype.hXSpac = fill.record.filltype.hYSpac = 0.01;
            // Has to match the number of entries in fillLines below: two line sets, one at angle 0
            // and one at a right angle to it.
            fill.record.filltype.hotLines = 2;
            fill.fillLines = {{1.0, 0.0, 0.0, {0, 0}, 0}, {1.0, Pi / 2, 0.0, {0, 0}, 0}};
            index = attributes.Add(std::move(fill));
            break;
        }
        case AttributeKind::Surface: {
            Sim::StoredAttribute surface = Blank(API_MaterialID, name);
            surface.record.material.surfaceRGB = {0.5, 0.5, 0.5};
            index = attributes.Add(std::move(surface));
            break;
        }
        case AttributeKind::BuildingMaterial: {
            Sim::StoredAttribute material = Blank(API_BuildingMaterialID, name);
            material.record.buildingMaterial.cutFillPen = 3;
            material.record.buildingMaterial.cutFillBackgroundPen = 4;
            index = attributes.Add(std::move(material));
            break;
        }
        case AttributeKind::Composite: {
            Sim::StoredAttribute composite = Blank(API_CompWallID, name);
            // Has to match the number of skins. Two skins take three lines, one on each outer face
            // and one between them, so lines is one longer than skins.
            composite.record.compWall.nComps = 2;
            composite.skins = {{0, 1, 2, 0.2}, {0, 1, 0, 0.05}};
            composite.lines = {{line, 1}, {line, 2}, {line, 3}};
            index = attributes.Add(std::move(composite));
            break;
        }
        case AttributeKind::Layer: {
            Sim::StoredAttribute layer = Blank(API_LayerID, name);
            index = attributes.Add(std::move(layer));
            break;
        }
        }
        // Only attributes of the measured kind are marked; the shared line type and the pens are
        // not.
        handler.AddUsed(kind, index);
    }
}

// A handler that knows only the one section, so each section is measured alone.
AttributeSectionSet OnlySection(AttributeKind kind) {
    AttributeSectionSet set;
    // Takes the add-on's own section for this kind from the table and leaves the other kinds
    // unset.
    set.Set(kind, AttributeSectionTable().Get(kind));
    return set;
}

// Has to agree with the keys that GetAttributesJSON writes; note that fills go under "Patterns".
// With a wrong key, the lookup in ExportedSection would give a null value and the import would
// have nothing to do.
const char* SectionKey(AttributeKind kind) {
    switch (kind) {
    case AttributeKind::Fill:
        return "Patterns";
    case AttributeKind::Surface:
        return "Surfaces";
    case AttributeKind::BuildingMaterial:
        return "BuildingMaterials";
    case AttributeKind::Composite:
        return "Composites";
    case AttributeKind::Layer:
        // Leaves the switch for the final return, so the function has a value to return on every
        // path without a default case.
        break;
    }
    return "Layers";
}

// Resets the host, so whatever was seeded before is gone. The returned JSON is a copy of its own
// and outlives the next reset, which Import relies on.
Json::Value ExportedSection(AttributeKind kind, int n) {
    Sim::Host::Reset();
    AttributeHandler handler(OnlySection(kind));
    Seed(kind, n, handler);
    Json::Value attributes(Json::objectValue);
    handler.GetAttributesJSON(attributes);
    return attributes[SectionKey(kind)];
}

StatusCode ImportSection(AttributeHandler& handler, AttributeKind kind, const Json::Value& section) {
    const Json::Value none(Json::arrayValue);
    // The explicit return type matters: without it the lambda would return by value and copy the
    // whole section inside the timed import. Kinds other than the chosen one get the empty array.
    auto pick = [&](AttributeKind k) -> const Json::Value& { return k == kind ? section : none; };
    return handler.ImportAttributes(pick(AttributeKind::Composite), pick(AttributeKind::BuildingMaterial),
                                    pick(AttributeKind::Surface), pick(AttributeKind::Fill),
                                    pick(AttributeKind::Layer), false);
}

template <AttributeKind Kind> void Export(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Sim::Host::Reset();
    AttributeHandler seeded(OnlySection(Kind));
    Seed(Kind, n, seeded);
    for (auto _ : state) {
        // Each iteration exports from a new handler filled with the same used indexes, so nothing
        // that an earlier export left in its handler carries over. Filling it is part of the
        // measured time and also linear in n.
        AttributeHandler handler(OnlySection(Kind));
        for (API_AttributeIndex index : seeded.Used(Kind))
            handler.AddUsed(Kind, index);
        Json::Value attributes(Json::objectValue);
        benchmark::DoNotOptimize(handler.GetAttributesJSON(attributes));
        benchmark::DoNotOptimize(attributes);
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}

template <AttributeKind Kind> void Import(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // Seeds and exports once, before the loop, since the first reset inside the loop wipes the
    // attributes it was made from.
    const Json::Value section = ExportedSection(Kind, n);
    for (auto _ : state) {
        // Empties the host off the clock and puts the pens back, so each import starts without the
        // attributes that the previous one created.
        state.PauseTiming();
        Sim::Host::Reset();
        SeedPens();
        state.ResumeTiming();
        AttributeHandler handler(OnlySection(Kind));
        benchmark::DoNotOptimize(ImportSection(handler, Kind, section));
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}

// The floor: jsoncpp writing and parsing the same section.
template <AttributeKind Kind> void JsonFloor(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // Uses the same section that Import reads, so the two times can be compared size by size.
    const Json::Value section = ExportedSection(Kind, n);
    for (auto _ : state) {
        std::string text = Json::FastWriter().write(section);
        Json::Value parsed;
        Json::Reader().parse(text, parsed);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}

// Registers three benchmarks at two sizes each, so the five uses below make 30 runs. The last line
// has no semicolon because the place of use supplies it.
#define SECTION_BENCHMARKS(KIND)                                                                             \
    BENCHMARK_TEMPLATE(Export, AttributeKind::KIND)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);       \
    BENCHMARK_TEMPLATE(Import, AttributeKind::KIND)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);       \
    BENCHMARK_TEMPLATE(JsonFloor, AttributeKind::KIND)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN)

SECTION_BENCHMARKS(Fill);
SECTION_BENCHMARKS(Surface);
SECTION_BENCHMARKS(BuildingMaterial);
SECTION_BENCHMARKS(Composite);
SECTION_BENCHMARKS(Layer);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Sim::Host::Reset();
    benchmark::RunSpecifiedBenchmarks();
    // The benchmarks reset the host but don't shut it down, so this is done once after the last of
    // them.
    Sim::Host::Shutdown();
    return 0;
}
