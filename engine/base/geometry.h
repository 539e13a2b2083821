#pragma once

#include <cmath>
#include <cstdint>

namespace dusk {

struct Vec2 {
  float x = 0;
  float y = 0;
  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
  friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
};

struct Size {
  float width = 0;
  float height = 0;
  friend constexpr bool operator==(Size a, Size b) = default;
};

// Axis-aligned rectangle: origin is the lower-left corner (y up).
struct Rect {
  Vec2 origin;
  Size size;
  constexpr float min_x() const { return origin.x; }
  constexpr float min_y() const { return origin.y; }
  constexpr float max_x() const { return origin.x + size.width; }
  constexpr float max_y() const { return origin.y + size.height; }
  // Edges count as inside.
  constexpr bool contains(Vec2 p) const {
    return p.x >= min_x() && p.x <= max_x() && p.y >= min_y() && p.y <= max_y();
  }
  // Rectangles that only touch along an edge or a corner overlap too.
  constexpr bool intersects(const Rect& o) const {
    return !(max_x() < o.min_x() || o.max_x() < min_x() || max_y() < o.min_y() || o.max_y() < min_y());
  }
};

struct Color3 {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  friend constexpr bool operator==(Color3 a, Color3 b) = default;
};

struct Color4f {
  float r = 1, g = 1, b = 1, a = 1;
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this * o: apply o first, then this.
  constexpr Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b,           b * o.a + d * o.b,           a * o.c + c * o.d,
            b * o.c + d * o.d,           a * o.tx + c * o.ty + tx,    b * o.tx + d * o.ty + ty};
  }
};

// Axis-aligned box of a rectangle after a transform.
Rect transform_rect(const Affine& t, const Rect& r);

}  // namespace dusk
