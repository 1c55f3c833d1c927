// A 2-D affine transform as metafiles store one (XFORM): x' = a x + c y + e,
// y' = b x + d y + f.
#pragma once
#include <cmath>

struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Affine Translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine Scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

    // This transform, then next.
    Affine Then(const Affine &n) const
    {
        return {n.a * a + n.c * b, n.b * a + n.d * b, n.a * c + n.c * d,
                n.b * c + n.d * d, n.a * e + n.c * f + n.e, n.b * e + n.d * f + n.f};
    }
    void Map(double x, double y, double &ox, double &oy) const
    {
        ox = a * x + c * y + e;
        oy = b * x + d * y + f;
    }
    // No rotation or shear: rectangles stay rectangles.
    bool AxisAligned() const { return std::fabs(b) < 1e-9 && std::fabs(c) < 1e-9; }
    double Determinant() const { return a * d - b * c; }
    // How much a length along x, or along y, grows.
    double ScaleX() const { return std::hypot(a, b); }
    double ScaleY() const { return std::hypot(c, d); }
    bool Finite() const
    {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(e) &&
               std::isfinite(f);
    }
};
