/*
 * Turns the single selected slab into a JSON reply with its GUID, composite index and outline in
 * millimetres. Export checks the selection, reads the element, gets the contour through
 * ReadSlabContour and rebuilds it as a closed chain of edges. The composite index and the edges'
 * start points are written under the keys ReadCapturedStruct reads, so the two must change
 * together.
 */
#include "Bim/Tools/SlabToolExporter.hpp"
#include "Bim/Tools/SelectedElementType.hpp"
#include "Bim/Tools/SlabProfile.hpp"
#include "Bim/Tools/SlabToolKeys.hpp"
#include "Core/SelectedElements.hpp"
#include "Core/Units.hpp"

#include <cstring>

namespace {

const char* const ExportVerb = "GET-SELECTED-SLAB";
// The web platform expects this very text.
const char* const FixedTimestamp = "2018 - 06 - 22T08:24 : 15.5651185 + 02 : 00";

Json::Value PointJson(const API_Coord& point) {
    Json::Value json(Json::objectValue);
    // The inverse of the division made when a captured outline is read.
    json[SlabToolKeys::X] = point.x * MillimetresPerMetre;
    json[SlabToolKeys::Y] = point.y * MillimetresPerMetre;
    return json;
}

} // namespace

SlabToolExporter::SlabToolExporter() = default;
SlabToolExporter::~SlabToolExporter() = default;

StatusCode SlabToolExporter::Export(std::string& response) {
    SelectionReader selection;
    // An empty selection is an error here too, and the size check makes front() below valid.
    if (selection.Error() != NoError || selection.Items().size() != 1)
        return StatusSelectionError;
    const API_Neig& item = selection.Items().front();
    if (SelectedElementType(item) != API_SlabID)
        return StatusSelectionError;
    API_Element slab;
    std::memset(&slab, 0, sizeof(slab));
    slab.header.guid = item.guid;
    if (ACAPI_Element_Get(&slab) != NoError)
        return StatusUnknownError;

    Json::Value profile(Json::arrayValue);
    SlabOutline outline;
    // Without a readable contour the capture still names the slab.
    if (ReadSlabContour(slab, outline) == NoError) {
        for (UIndex i = 0; i < outline.GetSize(); ++i) {
            Json::Value edge(Json::objectValue);
            edge[SlabToolKeys::StartPoint] = PointJson(outline[i]);
            // The modulo closes the outline: with four points, edge 3 runs from point 3 back to
            // point 0.
            edge[SlabToolKeys::EndPoint] = PointJson(outline[(i + 1) % outline.GetSize()]);
            profile.append(edge);
        }
    }
    Json::Value captured(Json::objectValue);
    // The index is copied from the record whatever the slab's structure kind is.
    captured[SlabToolKeys::CompositeIndex] = static_cast<Int32>(slab.slab.composite);
    captured[SlabToolKeys::Profile] = profile;
    Json::Value selected(Json::objectValue);
    selected[SlabToolKeys::UniqeId] = APIGuidToString(slab.header.guid).ToCStr(CC_UTF8).Str();
    selected[SlabToolKeys::CapturedStruct] = captured;

    Json::Value reply(Json::objectValue);
    reply[SlabToolKeys::SelectedSlab] = selected;
    // Sent as an empty array, so the key is present in the reply.
    reply[SlabToolKeys::ReplacementStructs] = Json::Value(Json::arrayValue);
    reply[SlabToolKeys::Verb] = ExportVerb;
    reply[SlabToolKeys::Timestamp] = FixedTimestamp;
    // Assigned last, so the earlier error returns leave the caller's response as it was.
    response = Json::FastWriter().write(reply);
    return StatusOk;
}
