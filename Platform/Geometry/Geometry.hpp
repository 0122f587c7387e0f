// The few plane-geometry helpers of the platform's Geometry module that the
// add-on uses: vector angles and rigid motions of points.
#ifndef GEOMETRY_HPP
#define GEOMETRY_HPP

#include "GSRoot.hpp"

namespace Geometry {

struct Vector2d {
    double x;
    double y;
};

// The signed angle (counter-clockwise positive, -pi to pi) that turns the
// direction of `from` into the direction of `to`; 0 when either is null.
double GetVectorsRelAngle(const Vector2d& from, const Vector2d& to);

} // namespace Geometry

#if AC_VERSION >= 23

namespace Geometry {

struct Point3D {
    double x;
    double y;
    double z;
};

// A motion built step by step; each added step acts after the ones before.
class Transformation3D {
public:
    static Transformation3D CreateIdentity();
    void AddTranslation(double x, double y, double z);
    // About the vertical axis through the origin, counter-clockwise.
    void AddRotationZ(double angle);
    Point3D Apply(const Point3D& point) const;

private:
    // Rows of a 3 x 4 matrix; the last column is the translation.
    double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
};

} // namespace Geometry

#else

// A 3 x 4 transformation matrix, row after row; the last column is the translation.
struct TRANMAT {
    Int32 status;
    double tmx[12];
};

namespace Geometry {

enum TMStepKind : Int32 { TMTranslate = 1, TMRotateZ = 2 };

// One step of a composed motion: a translation by (x, y, z), or a rotation by
// `angle` about the vertical axis through the origin.
struct TMStep {
    TMStepKind kind;
    double x;
    double y;
    double z;
    double angle;
};

// The motion of the steps applied one after another, first step first.
void TMCompute(TRANMAT* tran, Int32 stepCount, const TMStep* steps);
// Moves the point in place.
void TMPoint(const TRANMAT* tran, double* x, double* y, double* z);

} // namespace Geometry

#endif

#endif
