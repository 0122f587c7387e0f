#include "Bim/Tools/SlabToolReplacer.hpp"
#include "Bim/Tools/CompositeCheck.hpp"
#include "Bim/Tools/SlabPlacement.hpp"
#include "Bim/Tools/SlabProfile.hpp"
#include "Bim/Tools/SlabToolKeys.hpp"
#include "Bim/Values/BimPolygon.hpp"

#include "HashSet.hpp"

#include <cstring>
#include <vector>

namespace {

// Replacements of one request; each becomes a slab and an undo step.
constexpr Json::ArrayIndex MaxReplacements = 10000;
const char* const ReplacementComposite = "ReplacementStructs / CompositeIndex";

struct Replacement {
    SlabOutline outline;
    API_AttributeIndex composite = 0;
};

// The slab the capture names, and the motion that took the captured outline
// to where the slab is now.
StatusCode FindCapturedSlab(const Json::Value& selected, API_Element& slab, RigidMotion& motion) {
    std::memset(&slab, 0, sizeof(slab));
    // A text that is no GUID names no element.
    GS::Guid guid;
    if (guid.ConvertFromString(selected[SlabToolKeys::UniqeId].asString().c_str()) != NoError)
        guid = GS::Guid();
    slab.header.guid = GSGuid2APIGuid(guid);
    if (ACAPI_Element_Get(&slab) != NoError || slab.header.typeID != API_SlabID)
        return StatusElementDatabaseError;
    SlabOutline current;
    if (ReadSlabContour(slab, current) != NoError)
        return StatusElementDatabaseError;

    const Json::Value& capturedStruct = selected[SlabToolKeys::CapturedStruct];
    SlabOutline captured;
    API_AttributeIndex capturedComposite = 0;
    if (!capturedStruct.isObject() ||
        ReadCapturedStruct(capturedStruct, captured, capturedComposite) != NoError)
        return StatusJsonFormatError;
    if (!MatchProfiles(current, captured, motion))
        return StatusElementDatabaseError;
    return StatusOk;
}

// Every replacement is read and checked before the slab goes, so a malformed
// one leaves the project as it was. Each composite is checked once.
StatusCode ReadReplacements(const Json::Value& structs, std::vector<Replacement>& replacements) {
    if (!structs.isArray() || structs.size() > MaxReplacements)
        return StatusJsonFormatError;
    replacements.resize(structs.size());
    GS::HashSet<API_AttributeIndex> checkedComposites;
    for (Json::ArrayIndex i = 0; i < structs.size(); ++i) {
        Replacement& replacement = replacements[i];
        if (ReadCapturedStruct(structs[i], replacement.outline, replacement.composite) != NoError)
            return StatusJsonFormatError;
        // A closing repeat would give the placed slab an edge of no length.
        Bim::DropClosingPoint(replacement.outline);
        if (!Bim::IsAreaOutline(replacement.outline))
            return StatusJsonFormatError;
        if (!checkedComposites.Contains(replacement.composite)) {
            if (StatusCode status = CheckRequestComposite(replacement.composite, ReplacementComposite, true))
                return status;
            checkedComposites.Add(replacement.composite);
        }
    }
    return StatusOk;
}

} // namespace

SlabToolReplacer::SlabToolReplacer(const Json::Value& request) : request(request) {}
SlabToolReplacer::~SlabToolReplacer() = default;

StatusCode SlabToolReplacer::Replace() {
    // Read only: a missing member must not be added to the kept request.
    const Json::Value& kept = request;
    if (!kept.isObject())
        return StatusJsonFormatError;
    const Json::Value& selected = kept[SlabToolKeys::SelectedSlab];
    if (!selected.isObject() || !selected[SlabToolKeys::UniqeId].isString())
        return StatusJsonFormatError;
    API_Element slab;
    RigidMotion motion;
    if (StatusCode status = FindCapturedSlab(selected, slab, motion))
        return status;
    std::vector<Replacement> replacements;
    if (StatusCode status = ReadReplacements(kept[SlabToolKeys::ReplacementStructs], replacements))
        return status;

    if (DeleteElementUndoable(slab.header.guid) != NoError)
        return StatusUnknownError;
    for (const Replacement& replacement : replacements) {
        API_Element placed;
        // The slabs placed before a refusal stay, each in its own undo step.
        if (PlaceSlab(replacement.outline, replacement.composite, motion, placed) != NoError)
            return StatusUnknownError;
    }
    return StatusOk;
}
