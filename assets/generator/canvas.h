#pragma once

// A small RGBA raster with anti-aliased shape filling, enough for placeholder art. Coordinates
// are pixels, origin top left, y down (image order, not the game's design space).

#include <cstdint>
#include <functional>
#include <vector>

namespace dusk::assets {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

Rgba rgb(int r, int g, int b, int a = 255);
Rgba mix(Rgba a, Rgba b, float t);  // t = 0 gives a
Rgba shade(Rgba c, float k);        // k < 1 darker, > 1 lighter; alpha kept
Rgba hsv(float hue_degrees, float s, float v);

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
  float cx() const { return (x0 + x1) / 2; }
  float cy() const { return (y0 + y1) / 2; }
  Box inset(float d) const { return {x0 + d, y0 + d, x1 - d, y1 - d}; }
};

// Inside test in the unit square of a box: u, v in [0, 1], v down.
using Inside = std::function<bool(float u, float v)>;

class Canvas {
 public:
  Canvas(int width, int height, Rgba fill = rgb(0, 0, 0, 0));

  int width() const { return width_; }
  int height() const { return height_; }
  Box bounds() const { return {0, 0, static_cast<float>(width_), static_cast<float>(height_)}; }
  const std::vector<std::uint8_t>& pixels() const { return rgba_; }
  Rgba at(int x, int y) const;

  // Sets one pixel as it is, no blending (outside the canvas: ignored).
  void put(int x, int y, Rgba c);
  // Source-over blend of one pixel, `coverage` 0..1 scaling the source alpha.
  void blend(int x, int y, Rgba c, float coverage = 1.0f);
  // Fills the part of `box` where `inside` holds, 4 x 4 samples per pixel at the edges.
  void fill(const Box& box, const Inside& inside, Rgba c);
  void fill_rect(const Box& box, Rgba c);
  void fill_round_rect(const Box& box, float radius, Rgba c);
  void fill_ellipse(const Box& box, Rgba c);
  // Ring between the box's ellipse and one shrunk by `thickness` on every side.
  void stroke_ellipse(const Box& box, float thickness, Rgba c);
  void stroke_round_rect(const Box& box, float radius, float thickness, Rgba c);
  void fill_polygon(const std::vector<float>& xy, Rgba c);  // x0, y0, x1, y1, ... in pixels
  void line(float x0, float y0, float x1, float y1, float thickness, Rgba c);
  // Top-to-bottom blend of two colours over a box.
  void vertical_gradient(const Box& box, Rgba top, Rgba bottom);
  // Copies another canvas over this one, blending, with its top left at (x, y).
  void draw(const Canvas& src, int x, int y);
  void flip_horizontal();
  // Replaces every colour by `c`, keeping the alpha (a silhouette).
  void tint_to(Rgba c);
  // Moves every colour a share `t` (0..1) of the way to `c`, keeping the alpha.
  void tone_towards(Rgba c, float t);

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> rgba_;
};

// Point-in-polygon by the even-odd rule.
bool inside_polygon(const std::vector<float>& xy, float x, float y);

}  // namespace dusk::assets
