#pragma once

// Outlines for hidden objects and decoys. Each shape is defined on the unit square so that an
// object and its silhouette, drawn at different sizes, have exactly the same form.

#include "assets/generator/canvas.h"

namespace dusk::assets {

enum class Shape {
  kCircle,
  kSquare,
  kTriangle,
  kDiamond,
  kStar,
  kHexagon,
  kCross,
  kHeart,
  kRing,
  kCrescent,
  kPentagon,
  kArrow,
  kKey,
  kBottle,
  kMug,
  kBolt,
};
inline constexpr int kShapeCount = 16;

// Whether (u, v), both in [0, 1] with v down, lies inside the shape.
bool shape_inside(Shape shape, float u, float v);

// A solid object: a darker rim, the body colour and a small highlight.
void draw_object(Canvas& canvas, const Box& box, Shape shape, Rgba colour);
// The bare outline filled with one colour.
void draw_outline(Canvas& canvas, const Box& box, Shape shape, Rgba colour);
// The shape filled with diagonal stripes of two colours, for clutter that reads as clutter.
void draw_striped(Canvas& canvas, const Box& box, Shape shape, Rgba a, Rgba b, float stripe);

}  // namespace dusk::assets
