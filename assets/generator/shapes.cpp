/*
 * Decides whether a point of the unit square lies inside a shape, then fills boxes of a canvas
 * through that test. The drawing functions hand canvas.fill a test in the box's own (u, v), so one
 * definition serves every box size and stretches with it. Curved and boxy shapes are tested by
 * formula, while angular ones such as the star go through corner lists built on first use. Layers
 * are painted back to front, so the order of the fill calls decides what stays visible.
 */
#include "assets/generator/shapes.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace dusk::assets {
namespace {

// Returns corners as a flat x, y, x, y list around (0.5, 0.5). As v points down, -90 degrees is
// straight up: five corners from -90 put the first at (0.5, 0), and six from 0 put it at (1, 0.5).
std::vector<float> regular_polygon(int corners, float radius, float start_degrees) {
  std::vector<float> xy;
  for (int i = 0; i < corners; ++i) {
    const float a = (start_degrees + 360.0f * i / corners) * std::numbers::pi_v<float> / 180;
    xy.push_back(0.5f + radius * std::cos(a));
    xy.push_back(0.5f + radius * std::sin(a));
  }
  return xy;
}

// Outer tips and inner notches alternate every 36 degrees. The centre sits at v 0.52 because the
// tips reach 0.5 up but only about 0.4 down; the star spans v 0.02 to about 0.92.
std::vector<float> star_polygon() {
  std::vector<float> xy;
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 == 0 ? 0.5f : 0.21f;
    const float a = (-90.0f + 36.0f * i) * std::numbers::pi_v<float> / 180;
    xy.push_back(0.5f + r * std::cos(a));
    xy.push_back(0.52f + r * std::sin(a));
  }
  return xy;
}

// The lists are function statics, so the returned reference stays valid until the program ends.
// Whatever the switch does not name gets the bolt; a new polygon shape needs its own case here as
// well as in shape_inside.
const std::vector<float>& polygon(Shape s) {
  static const std::vector<float> hexagon = regular_polygon(6, 0.5f, 0);
  static const std::vector<float> pentagon = regular_polygon(5, 0.5f, -90);
  static const std::vector<float> star = star_polygon();
  static const std::vector<float> arrow = {0.5f, 0.0f,  1.0f, 0.45f, 0.68f, 0.45f, 0.68f,
                                           1.0f, 0.32f, 1.0f, 0.32f, 0.45f, 0.0f,  0.45f};
  static const std::vector<float> bolt = {0.62f, 0.0f, 0.12f, 0.58f, 0.46f, 0.58f,
                                          0.34f, 1.0f, 0.88f, 0.40f, 0.54f, 0.40f};
  switch (s) {
    case Shape::kHexagon:
      return hexagon;
    case Shape::kPentagon:
      return pentagon;
    case Shape::kStar:
      return star;
    case Shape::kArrow:
      return arrow;
    default:
      return bolt;
  }
}

bool in_circle(float u, float v, float cu, float cv, float r) {
  return (u - cu) * (u - cu) + (v - cv) * (v - cv) <= r * r;
}

bool in_rect(float u, float v, float u0, float v0, float u1, float v1) {
  return u >= u0 && u <= u1 && v >= v0 && v <= v1;
}

}  // namespace

bool shape_inside(Shape shape, float u, float v) {
  switch (shape) {
    case Shape::kCircle:
      return in_circle(u, v, 0.5f, 0.5f, 0.5f);
    // Rounded square: the distance to an inner square of half side 0.36 may be at most the corner
    // radius 0.14, and the two add up to 0.5. At (0.05, 0.05) both distances are 0.09, and 0.0162
    // is below 0.0196, so it is inside; (0, 0) gives 0.0392 and is outside.
    case Shape::kSquare: {
      const float dx = std::fmax(std::fabs(u - 0.5f) - 0.36f, 0.0f);
      const float dy = std::fmax(std::fabs(v - 0.5f) - 0.36f, 0.0f);
      return dx * dx + dy * dy <= 0.14f * 0.14f;
    }
    case Shape::kTriangle:
      // The half width grows linearly from 0 at v 0.02 to 0.5 at v 1; at v 0.51 it is 0.25.
      return v >= 0.02f && std::fabs(u - 0.5f) <= 0.5f * (v - 0.02f) / 0.98f;
    case Shape::kDiamond:
      return std::fabs(u - 0.5f) + std::fabs(v - 0.5f) <= 0.5f;
    case Shape::kCross:
      return std::fabs(u - 0.5f) <= 0.17f || std::fabs(v - 0.5f) <= 0.17f;
    // The implicit heart curve (x² + y² - 1)³ = x²y³, with y flipped because v points down. The
    // point (0.5, 0.62) becomes the origin, where the left side is -1, so it is inside.
    case Shape::kHeart: {
      const float x = (u - 0.5f) * 2.5f, y = (0.62f - v) * 2.5f;
      const float a = x * x + y * y - 1;
      return a * a * a - x * x * y * y * y <= 0;
    }
    case Shape::kRing:
      return in_circle(u, v, 0.5f, 0.5f, 0.5f) && !in_circle(u, v, 0.5f, 0.5f, 0.27f);
    case Shape::kCrescent:
      return in_circle(u, v, 0.5f, 0.5f, 0.5f) && !in_circle(u, v, 0.72f, 0.38f, 0.4f);
    // The shaft starts at v 0.36, inside the ring's lower band of 0.29 to 0.4, so bow and shaft
    // join without a gap.
    case Shape::kKey:
      return (in_circle(u, v, 0.5f, 0.2f, 0.2f) && !in_circle(u, v, 0.5f, 0.2f, 0.09f)) ||
             in_rect(u, v, 0.43f, 0.36f, 0.57f, 1.0f) || in_rect(u, v, 0.57f, 0.72f, 0.8f, 0.8f) ||
             in_rect(u, v, 0.57f, 0.88f, 0.74f, 0.96f);
    // The neck ends at v 0.34, exactly where the rounded body begins: 0.67 - 0.21 - 0.12.
    case Shape::kBottle: {
      if (in_rect(u, v, 0.38f, 0.0f, 0.62f, 0.34f)) return true;
      const float dx = std::fmax(std::fabs(u - 0.5f) - 0.18f, 0.0f);
      const float dy = std::fmax(std::fabs(v - 0.67f) - 0.21f, 0.0f);
      return dx * dx + dy * dy <= 0.12f * 0.12f;
    }
    // The handle is a ring centred on the body's right edge; its left half disappears into the
    // body, and its right half ends at u 1.
    case Shape::kMug:
      return in_rect(u, v, 0.0f, 0.1f, 0.7f, 1.0f) ||
             (in_circle(u, v, 0.7f, 0.52f, 0.3f) && !in_circle(u, v, 0.7f, 0.52f, 0.16f));
    case Shape::kHexagon:
    case Shape::kPentagon:
    case Shape::kStar:
    case Shape::kArrow:
    case Shape::kBolt:
      return inside_polygon(polygon(shape), u, v);
  }
  return false;
}

void draw_outline(Canvas& canvas, const Box& box, Shape shape, Rgba colour) {
  canvas.fill(
      box, [shape](float u, float v) { return shape_inside(shape, u, v); }, colour);
}

void draw_object(Canvas& canvas, const Box& box, Shape shape, Rgba colour) {
  draw_outline(canvas, box, shape, shade(colour, 0.45f));
  // Six percent of the shorter side, but at least 1.5 pixels so small objects keep a visible rim:
  // 80 x 50 gives 3, 20 x 20 gives 1.5.
  const float rim = std::fmax(1.5f, std::fmin(box.width(), box.height()) * 0.06f);
  // The body is the same shape a rim's width smaller, and only where the outer shape is, so
  // the outline stays exactly the silhouette's.
  const Box inner = box.inset(rim);
  canvas.fill(
      inner,
      [&](float u, float v) {
        // Converts a point of the inner box to canvas pixels and then to the outer box's unit
        // square. A ring shows why both tests matter: its shrunken copy has a smaller hole, so the
        // body would otherwise spill into the real one.
        const float ou = (inner.x0 + u * inner.width() - box.x0) / box.width();
        const float ov = (inner.y0 + v * inner.height() - box.y0) / box.height();
        return shape_inside(shape, u, v) && shape_inside(shape, ou, ov);
      },
      colour);
  const Box glint{box.x0 + box.width() * 0.28f, box.y0 + box.height() * 0.26f, box.x0 + box.width() * 0.42f,
                  box.y0 + box.height() * 0.38f};
  canvas.fill(
      glint,
      [&](float u, float v) {
        // Same conversion for the highlight, which keeps it off the gaps of shapes such as the
        // ring or crescent.
        const float ou = (glint.x0 + u * glint.width() - box.x0) / box.width();
        const float ov = (glint.y0 + v * glint.height() - box.y0) / box.height();
        return in_circle(u, v, 0.5f, 0.5f, 0.5f) && shape_inside(shape, ou, ov);
      },
      rgb(255, 255, 255, 150));
}

void draw_striped(Canvas& canvas, const Box& box, Shape shape, Rgba a, Rgba b, float stripe) {
  draw_outline(canvas, box, shape, a);
  canvas.fill(
      box,
      [&](float u, float v) {
        // Measured in canvas units, so stripes keep their width and 45 degree slant in boxes of
        // any proportion. With a stripe of 8, an offset of (10, 10) gives 2.5, an even band
        // painted b, while (5, 5) gives 1.25 and keeps a. The stripe must be above zero because it
        // divides.
        const float d = (u * box.width() + v * box.height()) / stripe;
        return shape_inside(shape, u, v) && static_cast<int>(std::floor(d)) % 2 == 0;
      },
      b);
}

}  // namespace dusk::assets
