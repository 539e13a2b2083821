#pragma once

#include <cstdint>
#include <vector>

namespace dusk::gles2 {

// A rectangle of texels, half-open: [x0, x1) x [y0, y1), y from the texture's top row.
struct TexelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  friend bool operator==(const TexelRect&, const TexelRect&) = default;
};

// What a texture's alpha channel says about the quads drawn from it, kept as one bit a texel
// (the pixels themselves stay with the engine): whether a rectangle is wholly opaque, so a quad
// over it may be drawn without blending.
class AlphaCoverage {
 public:
  AlphaCoverage() = default;
  // RGBA8, rows top first; null pixels are all transparent.
  AlphaCoverage(int width, int height, const std::uint8_t* rgba);
  // The same for a rectangle replaced later (update_texture); parts outside are ignored.
  void update(int x, int y, int width, int height, const std::uint8_t* rgba);

  int width() const { return width_; }
  int height() const { return height_; }
  // Every texel of `r` has alpha 255; false for an empty rectangle. `r` is clipped to the
  // texture first.
  bool opaque(TexelRect r) const;

 private:
  using Word = std::uint64_t;
  static constexpr int kBits = 64;
  void fill_rows(int x, int y, int width, int height, const std::uint8_t* rgba, int stride);
  TexelRect clip(TexelRect r) const;
  bool row_all(int y, int x0, int x1) const;

  int width_ = 0, height_ = 0;
  int words_ = 0;                  // words a row
  bool all_opaque_ = false;        // then no bitmap is kept
  std::vector<Word> opaque_bits_;  // alpha == 255
};

}  // namespace dusk::gles2
