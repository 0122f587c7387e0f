// Roofs: only planar roofs are exchanged.
#ifndef BIMELEMENTROOF_HPP
#define BIMELEMENTROOF_HPP

#include "Bim/Elements/BimElementKind.hpp"

namespace Bim {

struct BimRoofData : BimShellMembers {
    // The plane's pivot line.
    API_Coord baseLine[2] = {{0.0, 0.0}, {0.0, 0.0}};
    double offsetZ = 0.0;
    // Slope of the plane, radians.
    double angle = 0.0;

    // Defined in the source file because WritePlacement needs BimElementRoof, which is declared
    // only after this struct.
    void ToJson(Json::Value& placement) const;
};

// The class adds no state of its own. It passes itself to its base as a template argument, so the
// base can reach Outline, Traits, Rows and the two functions below at compile time, without
// virtual calls.
class BimElementRoof : public BimElementKind<BimElementRoof, BimRoofData> {
public:
    static constexpr auto Outline = Row::Host(&API_RoofType::planeRoof, &API_PlaneRoofData::poly);
    using BimElementKind::BimElementKind;

    static constexpr KindTraits<API_RoofType> Traits = {
        KindRoof, "Roof", &API_Element::roof, {API_RoofID, API_RoofID}, false, true};
    // The host keeps these values in two nested structs: level, thickness, structure and surfaces
    // in shellBase, angle and pivot line in planeRoof. The line's two host members fill
    // baseLine[0] and baseLine[1].
    static constexpr auto Rows = std::make_tuple(
        Row::Length(ElementKeys::OffsetZ, &BimRoofData::offsetZ,
                    Row::Host(&API_RoofType::shellBase, &API_ShellBaseType::level)),
        Row::Extent(ElementKeys::Thickness, &BimRoofData::thickness,
                    Row::Host(&API_RoofType::shellBase, &API_ShellBaseType::thickness)),
        Row::Angle(ElementKeys::Angle, &BimRoofData::angle,
                   Row::Host(&API_RoofType::planeRoof, &API_PlaneRoofData::angle)),
        Row::Outline(&BimRoofData::polygonList),
        Row::Line(ElementKeys::BaseLine, &BimRoofData::baseLine,
                  Row::Host(&API_RoofType::planeRoof, &API_PlaneRoofData::baseLineBegC),
                  Row::Host(&API_RoofType::planeRoof, &API_PlaneRoofData::baseLineEndC), Row::Ends::Together),
        Row::Structure(Row::Host(&API_RoofType::shellBase, &API_ShellBaseType::modelElemStructureType),
                       Row::Host(&API_RoofType::shellBase, &API_ShellBaseType::buildingMaterial),
                       Row::Host(&API_RoofType::shellBase, &API_ShellBaseType::composite)),
        Row::Surface(ElementKeys::TopMat, &BimRoofData::topMat,
                     Row::Host(&API_RoofType::shellBase, &API_ShellBaseType::topMat)),
        Row::EdgeSurface(ElementKeys::SideMat, &BimRoofData::sideMat,
                         Row::Host(&API_RoofType::shellBase, &API_ShellBaseType::sidMat)),
        Row::Surface(ElementKeys::BotMat, &BimRoofData::botMat,
                     Row::Host(&API_RoofType::shellBase, &API_ShellBaseType::botMat)));

    // The outline, angle and pivot line are all taken from planeRoof, so a roof of another class
    // has no values for those rows and is left out.
    static bool IsExchanged(const API_RoofType& roof) { return roof.roofClass == API_PlaneRoofID; }
    static void FillOwnNewRecord(const BimRoofData&, API_RoofType& roof, const NewPart&) {
        // The same class that IsExchanged tests, so a roof created from this record also passes
        // that test when it is read back.
        roof.roofClass = API_PlaneRoofID;
        // No row covers these switches. They are set for each new roof whatever the incoming data
        // holds, which is why that parameter has no name.
        roof.shellBase.switchesAfterBotMat[0] = 1;
        roof.shellBase.switchesAfterBotMat[1] = 1;
    }
};

} // namespace Bim

#endif
