/*
 * Draws anti-aliased shapes into a raster of RGBA bytes whose colours are not premultiplied by
 * alpha. Curved and slanted shapes hand an inside test to fill_sampled, which turns it into a
 * coverage per pixel for Canvas::blend. Rectangles, gradients and whole canvases skip the sampling
 * and call blend directly, so clipping and compositing sit in one place. Flipping, tinting and
 * toning rewrite the stored bytes without blending.
 */
#include "assets/generator/canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace dusk::assets {
namespace {

// Rounds to the nearest value before limiting, so 127.5 becomes 128 and overshoot in either
// direction stops at 0 or 255.
std::uint8_t clamp_byte(float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Inside test for a pixel-space point, used by the sampled fill.
using PixelInside = std::function<bool(float x, float y)>;

// The box must enclose the shape, because pixels beyond it are never tested; it is clipped to the
// canvas here.
void fill_sampled(Canvas& canvas, const Box& box, const PixelInside& inside, Rgba c) {
  // Rounding outwards takes in partly covered pixels: a box from 1.3 to 3.2 visits columns 1, 2
  // and 3.
  const int x0 = std::max(0, static_cast<int>(std::floor(box.x0)));
  const int y0 = std::max(0, static_cast<int>(std::floor(box.y0)));
  const int x1 = std::min(canvas.width(), static_cast<int>(std::ceil(box.x1)));
  const int y1 = std::min(canvas.height(), static_cast<int>(std::ceil(box.y1)));
  constexpr int kGrid = 4;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // Corners and centre agreeing means the pixel is wholly in or out; only edge pixels
      // pay for the full grid.
      const bool centre = inside(x + 0.5f, y + 0.5f);
      // The corner probes sit 0.05 inside the pixel, so a shape that ends exactly on a pixel edge
      // does not send the neighbours through the grid.
      const bool same = inside(x + 0.05f, y + 0.05f) == centre && inside(x + 0.95f, y + 0.05f) == centre &&
                        inside(x + 0.05f, y + 0.95f) == centre && inside(x + 0.95f, y + 0.95f) == centre;
      if (same) {
        if (centre) canvas.blend(x, y, c);
        continue;
      }
      int hits = 0;
      for (int sy = 0; sy < kGrid; ++sy) {
        for (int sx = 0; sx < kGrid; ++sx) {
          // Samples lie at the cell centres 0.125, 0.375, 0.625 and 0.875; 8 hits of 16 blend the
          // colour at half strength.
          if (inside(x + (sx + 0.5f) / kGrid, y + (sy + 0.5f) / kGrid)) ++hits;
        }
      }
      if (hits) canvas.blend(x, y, c, static_cast<float>(hits) / (kGrid * kGrid));
    }
  }
}

}  // namespace

Rgba rgb(int r, int g, int b, int a) {
  // Limits the ints before narrowing: 300 becomes 255, where a bare cast would wrap to 44.
  return {static_cast<std::uint8_t>(std::clamp(r, 0, 255)), static_cast<std::uint8_t>(std::clamp(g, 0, 255)),
          static_cast<std::uint8_t>(std::clamp(b, 0, 255)), static_cast<std::uint8_t>(std::clamp(a, 0, 255))};
}

Rgba mix(Rgba a, Rgba b, float t) {
  // t is not limited here; a value outside 0 to 1 runs past the end colours until clamp_byte stops
  // it.
  return {clamp_byte(a.r + (b.r - a.r) * t), clamp_byte(a.g + (b.g - a.g) * t), clamp_byte(a.b + (b.b - a.b) * t),
          clamp_byte(a.a + (b.a - a.a) * t)};
}

Rgba shade(Rgba c, float k) {
  if (k <= 1) return {clamp_byte(c.r * k), clamp_byte(c.g * k), clamp_byte(c.b * k), c.a};
  const float t = std::min(1.0f, k - 1);
  // The white carries c's own alpha so that mix leaves the alpha alone. With k = 1.5 a channel of
  // 100 moves half way to 255 and becomes 178; from k = 2 on the result is white.
  return mix(c, rgb(255, 255, 255, c.a), t);
}

Rgba hsv(float hue, float s, float v) {
  // The inner fmod keeps the sign, so a turn is added and taken off again: -30 becomes 330 and 390
  // becomes 30.
  hue = std::fmod(std::fmod(hue, 360.0f) + 360.0f, 360.0f);
  const float c = v * s;
  // c is the strongest channel's share, x the middle one's, and m lifts all three to reach v. Hue
  // 30 at full s and v gives c = 1, x = 0.5, m = 0, hence (255, 128, 0).
  const float x = c * (1 - std::fabs(std::fmod(hue / 60.0f, 2.0f) - 1));
  const float m = v - c;
  float r = 0, g = 0, b = 0;
  if (hue < 60) {
    r = c;
    g = x;
  } else if (hue < 120) {
    r = x;
    g = c;
  } else if (hue < 180) {
    g = c;
    b = x;
  } else if (hue < 240) {
    g = x;
    b = c;
  } else if (hue < 300) {
    r = x;
    b = c;
  } else {
    r = c;
    b = x;
  }
  return {clamp_byte((r + m) * 255), clamp_byte((g + m) * 255), clamp_byte((b + m) * 255), 255};
}

Canvas::Canvas(int width, int height, Rgba fill)
    : width_(width), height_(height), rgba_(static_cast<std::size_t>(width) * height * 4) {
  for (std::size_t i = 0; i < rgba_.size(); i += 4) {
    rgba_[i] = fill.r;
    rgba_[i + 1] = fill.g;
    rgba_[i + 2] = fill.b;
    rgba_[i + 3] = fill.a;
  }
}

Rgba Canvas::at(int x, int y) const {
  // Not range-checked, unlike put and blend: x and y must lie on the canvas.
  const std::uint8_t* p = &rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Canvas::put(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = &rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

void Canvas::blend(int x, int y, Rgba c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = &rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  const float sa = c.a / 255.0f * std::clamp(coverage, 0.0f, 1.0f);
  // Besides saving work, this keeps oa above zero for the division below.
  if (sa <= 0) return;
  const float da = p[3] / 255.0f;
  const float oa = sa + da * (1 - sa);
  // Each colour is weighted by its alpha and the sum divided by the new alpha. Half-covering white
  // on a transparent pixel thus stays pure white at alpha 0.5 instead of darkening towards the
  // hidden black; black at 0.5 over an opaque 200 gives 100.
  auto channel = [&](std::uint8_t s, std::uint8_t d) { return clamp_byte((s * sa + d * da * (1 - sa)) / oa); };
  p[0] = channel(c.r, p[0]);
  p[1] = channel(c.g, p[1]);
  p[2] = channel(c.b, p[2]);
  p[3] = clamp_byte(oa * 255);
}

void Canvas::fill(const Box& box, const Inside& inside, Rgba c) {
  const float w = box.width(), h = box.height();
  // An empty or reversed box paints nothing, and the divisions by w and h below stay valid.
  if (w <= 0 || h <= 0) return;
  fill_sampled(
      *this, box,
      [&](float x, float y) {
        const float u = (x - box.x0) / w, v = (y - box.y0) / h;
        // Edge pixels reach beyond a fractional box, so u and v are checked first; the caller's
        // test sees only values in 0 to 1.
        return u >= 0 && u <= 1 && v >= 0 && v <= 1 && inside(u, v);
      },
      c);
}

void Canvas::fill_rect(const Box& box, Rgba c) {
  // Straight edges get their coverage from the overlap, with no sampling.
  const int x0 = std::max(0, static_cast<int>(std::floor(box.x0)));
  const int y0 = std::max(0, static_cast<int>(std::floor(box.y0)));
  const int x1 = std::min(width_, static_cast<int>(std::ceil(box.x1)));
  const int y1 = std::min(height_, static_cast<int>(std::ceil(box.y1)));
  for (int y = y0; y < y1; ++y) {
    // Overlap of this row with the box: from y0 = 2.25, row 2 counts 0.75 and row 3 a full 1. The
    // product with the column's overlap is the covered area.
    const float cy = std::min(box.y1, y + 1.0f) - std::max(box.y0, static_cast<float>(y));
    for (int x = x0; x < x1; ++x) {
      const float cx = std::min(box.x1, x + 1.0f) - std::max(box.x0, static_cast<float>(x));
      blend(x, y, c, cx * cy);
    }
  }
}

void Canvas::fill_round_rect(const Box& box, float radius, Rgba c) {
  // Capped at half the shorter side, so an oversized radius gives a pill shape instead of crossing
  // corners.
  const float r = std::min({radius, box.width() / 2, box.height() / 2});
  fill_sampled(
      *this, box,
      [&](float x, float y) {
        if (x < box.x0 || x > box.x1 || y < box.y0 || y > box.y1) return false;
        // How far the point lies beyond the box shrunk by r, zero along the straight parts, so the
        // circle test decides only in corners. With r = 10 at the origin, point (2, 3) gives 8 and
        // 7; 113 exceeds 100, so it is outside.
        const float dx = std::max({box.x0 + r - x, 0.0f, x - (box.x1 - r)});
        const float dy = std::max({box.y0 + r - y, 0.0f, y - (box.y1 - r)});
        return dx * dx + dy * dy <= r * r;
      },
      c);
}

void Canvas::fill_ellipse(const Box& box, Rgba c) {
  fill(
      box,
      [](float u, float v) {
        const float dx = u - 0.5f, dy = v - 0.5f;
        return dx * dx + dy * dy <= 0.25f;
      },
      c);
}

void Canvas::stroke_ellipse(const Box& box, float thickness, Rgba c) {
  const float rx = box.width() / 2, ry = box.height() / 2;
  const float irx = rx - thickness, iry = ry - thickness;
  fill_sampled(
      *this, box,
      [&](float x, float y) {
        const float dx = x - box.cx(), dy = y - box.cy();
        const bool in_outer = (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry) <= 1;
        // When the thickness uses up either half axis there is no hole and the ellipse is filled
        // solid.
        const bool in_inner = irx > 0 && iry > 0 && (dx * dx) / (irx * irx) + (dy * dy) / (iry * iry) <= 1;
        return in_outer && !in_inner;
      },
      c);
}

void Canvas::stroke_round_rect(const Box& box, float radius, float thickness, Rgba c) {
  const Box inner = box.inset(thickness);
  const float r = std::min({radius, box.width() / 2, box.height() / 2});
  // Reducing the radius by the thickness keeps inner and outer corners concentric; a stroke
  // thicker than the radius gets square inner corners.
  const float ir = std::max(0.0f, r - thickness);
  auto in_round = [](const Box& b, float rr, float x, float y) {
    if (x < b.x0 || x > b.x1 || y < b.y0 || y > b.y1) return false;
    const float dx = std::max({b.x0 + rr - x, 0.0f, x - (b.x1 - rr)});
    const float dy = std::max({b.y0 + rr - y, 0.0f, y - (b.y1 - rr)});
    return dx * dx + dy * dy <= rr * rr;
  };
  fill_sampled(
      *this, box, [&](float x, float y) { return in_round(box, r, x, y) && !in_round(inner, ir, x, y); }, c);
}

bool inside_polygon(const std::vector<float>& xy, float x, float y) {
  bool in = false;
  const std::size_t n = xy.size() / 2;
  // j trails i and starts at the last point, so the closing edge is tested without repeating the
  // first point. With no points the loop does not run.
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
    // The first comparison skips horizontal edges, so the division is never by zero, and counts a
    // vertex shared by two edges consistently. Each crossing to the right of the point flips the
    // answer.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

void Canvas::fill_polygon(const std::vector<float>& xy, Rgba c) {
  // Fewer than three points enclose no area.
  if (xy.size() < 6) return;
  Box box{xy[0], xy[1], xy[0], xy[1]};
  for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
    box.x0 = std::min(box.x0, xy[i]);
    box.x1 = std::max(box.x1, xy[i]);
    box.y0 = std::min(box.y0, xy[i + 1]);
    box.y1 = std::max(box.y1, xy[i + 1]);
  }
  fill_sampled(
      *this, box, [&](float x, float y) { return inside_polygon(xy, x, y); }, c);
}

void Canvas::line(float x0, float y0, float x1, float y1, float thickness, Rgba c) {
  const float half = thickness / 2;
  const Box box{std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half, std::max(y0, y1) + half};
  const float dx = x1 - x0, dy = y1 - y0;
  const float len2 = dx * dx + dy * dy;
  fill_sampled(
      *this, box,
      [&](float x, float y) {
        // Finds the nearest point of the segment as a share t of its length. Limiting t to 0 to 1
        // gives round ends, and a line of zero length becomes a dot.
        float t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
        t = std::clamp(t, 0.0f, 1.0f);
        const float px = x0 + t * dx - x, py = y0 + t * dy - y;
        return px * px + py * py <= half * half;
      },
      c);
}

void Canvas::vertical_gradient(const Box& box, Rgba top, Rgba bottom) {
  const int y0 = std::max(0, static_cast<int>(box.y0));
  const int y1 = std::min(height_, static_cast<int>(std::ceil(box.y1)));
  const int x0 = std::max(0, static_cast<int>(box.x0));
  const int x1 = std::min(width_, static_cast<int>(std::ceil(box.x1)));
  for (int y = y0; y < y1; ++y) {
    // Divides by height - 1 so the last row reaches the bottom colour: in a box 100 high, row 99
    // gives t = 1. A fractional top can make t slightly negative, hence the clamp below.
    const float t = box.height() > 1 ? (y - box.y0) / (box.height() - 1) : 0;
    const Rgba c = mix(top, bottom, std::clamp(t, 0.0f, 1.0f));
    for (int x = x0; x < x1; ++x) blend(x, y, c);
  }
}

void Canvas::draw(const Canvas& src, int x, int y) {
  for (int sy = 0; sy < src.height(); ++sy) {
    // blend drops pixels beyond the edge, so x and y may be negative or let the source overhang.
    for (int sx = 0; sx < src.width(); ++sx) blend(x + sx, y + sy, src.at(sx, sy));
  }
}

void Canvas::flip_horizontal() {
  for (int y = 0; y < height_; ++y) {
    std::uint8_t* row = &rgba_[static_cast<std::size_t>(y) * width_ * 4];
    // Swaps up to the middle only; going further would undo the flip. The middle column of an odd
    // width stays put.
    for (int x = 0; x < width_ / 2; ++x) {
      for (int k = 0; k < 4; ++k) std::swap(row[x * 4 + k], row[(width_ - 1 - x) * 4 + k]);
    }
  }
}

void Canvas::tint_to(Rgba c) {
  for (std::size_t i = 0; i < rgba_.size(); i += 4) {
    rgba_[i] = c.r;
    rgba_[i + 1] = c.g;
    rgba_[i + 2] = c.b;
    // The old alpha is scaled by c's: 200 with c.a = 128 gives 100, and an opaque c leaves it
    // unchanged.
    rgba_[i + 3] = static_cast<std::uint8_t>(rgba_[i + 3] * c.a / 255);
  }
}

void Canvas::tone_towards(Rgba c, float t) {
  for (std::size_t i = 0; i < rgba_.size(); i += 4) {
    // Works on the stored colour whatever the pixel's alpha; c's own alpha plays no part.
    rgba_[i] = clamp_byte(rgba_[i] + (c.r - rgba_[i]) * t);
    rgba_[i + 1] = clamp_byte(rgba_[i + 1] + (c.g - rgba_[i + 1]) * t);
    rgba_[i + 2] = clamp_byte(rgba_[i + 2] + (c.b - rgba_[i + 2]) * t);
  }
}

}  // namespace dusk::assets
