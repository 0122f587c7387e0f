#include "Bim/Tools/SlabToolReplacer.hpp"
#include "Bim/Tools/SlabPlacement.hpp"
#include "Bim/Tools/SlabProfile.hpp"
#include "Bim/Tools/SlabToolKeys.hpp"

#include <cstring>
#include <vector>

namespace {

// Replacements of one request; each becomes a slab and an undo step.
constexpr Json::ArrayIndex MaxReplacements = 10000;

struct Replacement {
    SlabOutline outline;
    API_AttributeIndex composite = 0;
};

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
    RigidMotion motion;
    if (!MatchProfiles(current, captured, motion))
        return StatusElementDatabaseError;

    // Every replacement is read before the slab goes, so a malformed one
    // leaves the project as it was.
    const Json::Value& structs = kept[SlabToolKeys::ReplacementStructs];
    if (!structs.isArray() || structs.size() > MaxReplacements)
        return StatusJsonFormatError;
    std::vector<Replacement> replacements(structs.size());
    for (Json::ArrayIndex i = 0; i < structs.size(); ++i) {
        if (ReadCapturedStruct(structs[i], replacements[i].outline, replacements[i].composite) != NoError ||
            replacements[i].outline.GetSize() < 3)
            return StatusJsonFormatError;
    }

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
