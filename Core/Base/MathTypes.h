#pragma once

#include <algorithm>
#include <cfloat>

namespace math
{

// A point or vector in 3D; also carries 2D positions with z = 0.
struct Point3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Point3& operator+=(const Point3& other)
    {
        x += other.x;
        y += other.y;
        z += other.z;
        return *this;
    }
    Point3 operator+(const Point3& other) const { return {x + other.x, y + other.y, z + other.z}; }
    Point3 operator-(const Point3& other) const { return {x - other.x, y - other.y, z - other.z}; }

    // Equal when every component lies within kEpsilon of the other's.
    bool operator==(const Point3& other) const;
    bool operator!=(const Point3& other) const { return !(*this == other); }

    static constexpr float kEpsilon = 0.0002f;
};

// Four floats, the layout of a shader vector constant.
struct Point4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

template <typename T>
struct Rect
{
    T x = 0;
    T y = 0;
    T width = 0;
    T height = 0;

    // The smallest rectangle holding both this one and other.
    Rect Union(const Rect& other) const
    {
        Rect result;
        result.x = std::min(x, other.x);
        result.y = std::min(y, other.y);
        result.width = std::max(x + width, other.x + other.width) - result.x;
        result.height = std::max(y + height, other.y + other.height) - result.y;
        return result;
    }
};

// Axis-aligned box. A default-constructed box is empty: its minimum lies above
// its maximum, so the first Extend or Merge sets both ends.
struct AABB
{
    Point3 min = {FLT_MAX, FLT_MAX, FLT_MAX};
    Point3 max = {-FLT_MAX, -FLT_MAX, -FLT_MAX};

    void Reset();
    void Extend(const Point3& point);
    void Merge(const AABB& other);

    // Corners 0 to 3 lie on the min.y face, 4 to 7 on the max.y face; any
    // other index gives the origin.
    Point3 GetCorner(int index) const;
};

} // namespace math
