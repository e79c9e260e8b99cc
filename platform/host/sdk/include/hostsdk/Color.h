/*
 * Two plain colour values whose equality compares every channel exactly, so colours differing only
 * by float rounding are unequal; an AColor can be made from a Color plus an alpha.
 */
#pragma once
// The SDK's colours: three float channels, and four with alpha.
struct Color
{
    float r = 0, g = 0, b = 0;
    Color() = default;
    Color(float cr, float cg, float cb) : r(cr), g(cg), b(cb) {}
    friend bool operator==(const Color& x, const Color& y) { return x.r == y.r && x.g == y.g && x.b == y.b; }
    friend bool operator!=(const Color& x, const Color& y) { return !(x == y); }
};

struct AColor
{
    // A default AColor is black with alpha 1.
    float r = 0, g = 0, b = 0, a = 1;
    AColor() = default;
    AColor(float cr, float cg, float cb, float ca = 1.0f) : r(cr), g(cg), b(cb), a(ca) {}
    // Explicit, so a Color never turns into an AColor without being asked.
    explicit AColor(const Color& c, float ca = 1.0f) : r(c.r), g(c.g), b(c.b), a(ca) {}
    friend bool operator==(const AColor& x, const AColor& y)
    {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend bool operator!=(const AColor& x, const AColor& y) { return !(x == y); }
};
