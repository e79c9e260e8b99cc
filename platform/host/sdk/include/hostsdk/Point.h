/*
 * Small value types: each member starts at zero, and points compare component by component with
 * exact float equality.
 */
#pragma once
// The SDK's points of two, three and four floats.
struct Point2
{
    // The member initializers apply when a Point2 is built with no arguments, so Point2() is the
    // origin (0, 0).
    float x = 0, y = 0;
    Point2() = default;
    Point2(float px, float py) : x(px), y(py) {}
    // The test uses no tolerance: 0.1f + 0.2f against 0.3f can differ, and a NaN component makes a
    // point unequal even to itself.
    friend bool operator==(const Point2& a, const Point2& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const Point2& a, const Point2& b) { return !(a == b); }
};

struct Point3
{
    float x = 0, y = 0, z = 0;
    Point3() = default;
    Point3(float px, float py, float pz) : x(px), y(py), z(pz) {}
    friend bool operator==(const Point3& a, const Point3& b)
    {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
    friend bool operator!=(const Point3& a, const Point3& b) { return !(a == b); }
};

struct Point4
{
    float x = 0, y = 0, z = 0, w = 0;
    Point4() = default;
    Point4(float px, float py, float pz, float pw) : x(px), y(py), z(pz), w(pw) {}
    // Every component counts, so (1, 2, 3, 0) and (1, 2, 3, 1) differ.
    friend bool operator==(const Point4& a, const Point4& b)
    {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    friend bool operator!=(const Point4& a, const Point4& b) { return !(a == b); }
};
