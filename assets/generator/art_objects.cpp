#include <cstddef>

#include "assets/generator/art.h"
#include "assets/generator/shapes.h"

namespace dusk::assets {
namespace {

std::size_t set_index(const AssetEntry& e) {
  const auto sets = object_sets();
  for (std::size_t i = 0; i < sets.size(); ++i) {
    if (sets[i].case_number == e.case_number && sets[i].level_number == e.level_number) return i;
  }
  return 0;
}

// Ten consecutive shapes and ten hues 36 degrees apart: no two objects of a level share either.
Shape object_shape(const AssetEntry& e) {
  return static_cast<Shape>((e.number - 1 + static_cast<int>(set_index(e)) * 3) % kShapeCount);
}

Rgba object_colour(const AssetEntry& e) {
  const float hue = (e.number - 1) * 36.0f + static_cast<float>(set_index(e)) * 11.0f;
  return hsv(hue, 0.8f, e.number % 2 ? 0.95f : 0.8f);
}

Box shape_box(const Canvas& c) { return c.bounds().inset(1); }

}  // namespace

Canvas draw_hidden_object(const AssetEntry& e) {
  Canvas c(e.width, e.height);
  draw_object(c, shape_box(c), object_shape(e), object_colour(e));
  return c;
}

Canvas draw_silhouette(const AssetEntry& e) {
  Canvas c(e.width, e.height);
  draw_outline(c, shape_box(c), object_shape(e), rgb(52, 52, 56));
  return c;
}

Canvas draw_decoy(const AssetEntry& e) {
  Canvas c(e.width, e.height);
  const Shape shape = static_cast<Shape>((e.number * 7) % kShapeCount);
  const Rgba a = hsv(e.number * 47.0f, 0.55f, 0.75f);
  if (e.number % 3 == 0) {
    draw_striped(c, shape_box(c), shape, a, hsv(e.number * 47.0f + 150, 0.5f, 0.9f), 8);
  } else {
    draw_object(c, shape_box(c), shape, a);
  }
  return c;
}

}  // namespace dusk::assets
