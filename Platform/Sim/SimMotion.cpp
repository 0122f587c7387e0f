/*
 * Shifts or turns elements by applying one point function to the plan coordinates in the database.
 * MoveElements and RotateElements differ only in the function and turn angle they hand to
 * MoveElement, which picks the record's points by element type and then treats the polygon.
 * Unknown guids are skipped.
 */
#include "SimMotion.hpp"
#include "SimDatabase.hpp"

#include <cmath>
#include <functional>

namespace Sim {

namespace {

using PointMotion = std::function<void(API_Coord&)>;

void MoveElement(const API_Guid& guid, const PointMotion& move, double turn) {
    Element* element = GetDatabase().Find(guid);
    if (element == nullptr)
        return;
    element = GetDatabase().Modify(guid);
    API_Element& record = element->record;
    switch (record.header.typeID) {
    case API_WallID:
        move(record.wall.begC);
        move(record.wall.endC);
        break;
    case API_RoofID:
        move(record.roof.planeRoof.baseLineBegC);
        move(record.roof.planeRoof.baseLineEndC);
        break;
    case API_ObjectID:
    case API_LampID:
        move(record.object.pos);
        // The position alone would leave the object facing its old way; a plain move passes a turn
        // of 0.
        record.object.angle += turn;
        break;
    default:
        break;
    }
    // Slot 0 of the coordinates is unused.
    for (size_t i = 1; i < element->polygon.coords.size(); ++i)
        move(element->polygon.coords[i]);
}

} // namespace

void MoveElements(const std::vector<API_Guid>& guids, double dx, double dy) {
    for (const API_Guid& guid : guids) {
        MoveElement(
            guid,
            [dx, dy](API_Coord& point) {
                point.x += dx;
                point.y += dy;
            },
            0.0);
    }
}

void RotateElements(const std::vector<API_Guid>& guids, double angle, double x, double y) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (const API_Guid& guid : guids) {
        MoveElement(
            guid,
            [=](API_Coord& point) {
                // Both offsets are taken before point.x is overwritten. A quarter turn about (1,
                // 0) takes (2, 0), with offsets 1 and 0, to (1, 1).
                const double px = point.x - x;
                const double py = point.y - y;
                point.x = x + c * px - s * py;
                point.y = y + s * px + c * py;
            },
            angle);
    }
}

} // namespace Sim
