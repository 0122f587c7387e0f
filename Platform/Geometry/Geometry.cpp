/*
 * Measures the signed angle between plane vectors and builds rigid motions as 3 x 4 matrices.
 * Compose multiplies each new step onto the front of the matrix gathered so far, so the steps act
 * on a point in the order they were added. AC_VERSION decides whether the Transformation3D class
 * or the TRANMAT functions are compiled; both rest on the same matrix helpers.
 */
#include "Geometry.hpp"

#include <cmath>
#include <cstring>

namespace Geometry {

// Cross and dot product both carry the product of the two lengths, which atan2 cancels, so the
// vectors need not be normalized. From (1, 0) to (0, 2): cross 2, dot 0, angle pi/2.
double GetVectorsRelAngle(const Vector2d& from, const Vector2d& to) {
    const double cross = from.x * to.y - from.y * to.x;
    const double dot = from.x * to.x + from.y * to.y;
    // A null vector makes both products zero; atan2 could still answer pi for a negative zero, so
    // the 0 is given here.
    if (cross == 0.0 && dot == 0.0)
        return 0.0;
    return std::atan2(cross, dot);
}

namespace {

using Matrix = double[3][4];

// target := step * target, both as 3 x 4 matrices with an implied last row 0 0 0 1.
void Compose(Matrix& target, const Matrix& step) {
    // Built apart because the loops still read target while the product grows.
    Matrix result;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            // The implied last row of target has its 1 in column 3, so the step's own translation
            // enters there alone.
            double sum = c == 3 ? step[r][3] : 0.0;
            for (int k = 0; k < 3; ++k)
                sum += step[r][k] * target[k][c];
            result[r][c] = sum;
        }
    }
    std::memcpy(target, result, sizeof(Matrix));
}

void Translation(Matrix& m, double x, double y, double z) {
    const Matrix t = {{1, 0, 0, x}, {0, 1, 0, y}, {0, 0, 1, z}};
    std::memcpy(m, t, sizeof(Matrix));
}

void RotationZ(Matrix& m, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const Matrix r = {{c, -s, 0, 0}, {s, c, 0, 0}, {0, 0, 1, 0}};
    std::memcpy(m, r, sizeof(Matrix));
}

void Move(const Matrix& m, double& x, double& y, double& z) {
    // The old coordinates are kept because x is overwritten before y and z are worked out from it.
    const double px = x, py = y, pz = z;
    x = m[0][0] * px + m[0][1] * py + m[0][2] * pz + m[0][3];
    y = m[1][0] * px + m[1][1] * py + m[1][2] * pz + m[1][3];
    z = m[2][0] * px + m[2][1] * py + m[2][2] * pz + m[2][3];
}

} // namespace

#if AC_VERSION >= 23

Transformation3D Transformation3D::CreateIdentity() {
    return Transformation3D();
}

void Transformation3D::AddTranslation(double x, double y, double z) {
    Matrix step;
    Translation(step, x, y, z);
    Compose(m, step);
}

void Transformation3D::AddRotationZ(double angle) {
    Matrix step;
    RotationZ(step, angle);
    Compose(m, step);
}

Point3D Transformation3D::Apply(const Point3D& point) const {
    Point3D moved = point;
    Move(m, moved.x, moved.y, moved.z);
    return moved;
}

#else

void TMCompute(TRANMAT* tran, Int32 stepCount, const TMStep* steps) {
    if (tran == nullptr)
        return;
    Matrix m = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    // Null steps or a count of zero or less leave the identity.
    for (Int32 i = 0; steps != nullptr && i < stepCount; ++i) {
        Matrix step;
        // Any kind other than TMRotateZ is taken as a translation.
        if (steps[i].kind == TMRotateZ)
            RotationZ(step, steps[i].angle);
        else
            Translation(step, steps[i].x, steps[i].y, steps[i].z);
        Compose(m, step);
    }
    tran->status = 0;
    std::memcpy(tran->tmx, m, sizeof(tran->tmx));
}

void TMPoint(const TRANMAT* tran, double* x, double* y, double* z) {
    if (tran == nullptr || x == nullptr || y == nullptr || z == nullptr)
        return;
    Matrix m;
    std::memcpy(m, tran->tmx, sizeof(m));
    Move(m, *x, *y, *z);
}

#endif

} // namespace Geometry
