#include "engine/gles2/alpha_coverage.h"

#include <algorithm>
#include <cstddef>

namespace dusk::gles2 {

namespace {

// Bits [from, to) of a word, 0 <= from < to <= 64.
std::uint64_t bit_range(int from, int to) {
  const std::uint64_t upper = to >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << to) - 1;
  return upper & ~((std::uint64_t{1} << from) - 1);
}

bool every_alpha_is_255(const std::uint8_t* rgba, std::size_t texels) {
  std::uint8_t all = 255;
  for (std::size_t i = 0; i < texels; ++i) all &= rgba[i * 4 + 3];
  return all == 255;
}

}  // namespace

AlphaCoverage::AlphaCoverage(int width, int height, const std::uint8_t* rgba)
    : width_(std::max(0, width)), height_(std::max(0, height)), words_((width_ + kBits - 1) / kBits) {
  const std::size_t texels = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  // Backgrounds and most photos-like art: one flag, no bitmaps.
  all_opaque_ = rgba != nullptr && texels > 0 && every_alpha_is_255(rgba, texels);
  if (all_opaque_) return;
  opaque_bits_.assign(static_cast<std::size_t>(words_) * static_cast<std::size_t>(height_), 0);
  if (rgba != nullptr) fill_rows(0, 0, width_, height_, rgba, width_);
}

void AlphaCoverage::update(int x, int y, int width, int height, const std::uint8_t* rgba) {
  if (rgba == nullptr || width <= 0 || height <= 0) return;
  const TexelRect r = clip({x, y, x + width, y + height});
  if (r.empty()) return;
  if (all_opaque_) {
    // Stays one flag while what arrives is opaque too.
    bool opaque = true;
    for (int row = r.y0; row < r.y1 && opaque; ++row) {
      const std::uint8_t* src = rgba + (static_cast<std::size_t>(row - y) * static_cast<std::size_t>(width) +
                                        static_cast<std::size_t>(r.x0 - x)) * 4;
      opaque = every_alpha_is_255(src, static_cast<std::size_t>(r.x1 - r.x0));
    }
    if (opaque) return;
    all_opaque_ = false;
    opaque_bits_.assign(static_cast<std::size_t>(words_) * static_cast<std::size_t>(height_), ~Word{0});
  }
  const std::uint8_t* first = rgba + (static_cast<std::size_t>(r.y0 - y) * static_cast<std::size_t>(width) +
                                      static_cast<std::size_t>(r.x0 - x)) * 4;
  fill_rows(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0, first, width);
  // An opaque image uploaded a strip at a time ends as the one flag a whole upload gives. The
  // scan stops at the first texel that is not opaque (or not yet filled), so it is cheap.
  bool every_row = true;
  for (int row = 0; row < height_ && every_row; ++row) every_row = row_all(row, 0, width_);
  if (every_row) {
    all_opaque_ = true;
    opaque_bits_ = {};
  }
}

void AlphaCoverage::fill_rows(int x, int y, int width, int height, const std::uint8_t* rgba, int stride) {
  // A word at a time: an atlas page is millions of texels, and this runs on the GL thread.
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* src = rgba + static_cast<std::size_t>(row) * static_cast<std::size_t>(stride) * 4;
    Word* opaque = &opaque_bits_[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(words_)];
    for (int tx = x; tx < x + width;) {
      const int w = tx / kBits, from = tx % kBits, to = std::min(kBits, from + (x + width - tx));
      Word o = 0;
      for (int b = from; b < to; ++b) o |= Word{src[static_cast<std::size_t>(tx - x + b - from) * 4 + 3] == 255} << b;
      const Word mask = bit_range(from, to);
      opaque[w] = (opaque[w] & ~mask) | o;
      tx += to - from;
    }
  }
}

TexelRect AlphaCoverage::clip(TexelRect r) const {
  return {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, width_), std::min(r.y1, height_)};
}

bool AlphaCoverage::row_all(int y, int x0, int x1) const {
  const Word* row = &opaque_bits_[static_cast<std::size_t>(y) * static_cast<std::size_t>(words_)];
  for (int w = x0 / kBits; w * kBits < x1; ++w) {
    const Word mask = bit_range(std::max(x0 - w * kBits, 0), std::min(x1 - w * kBits, kBits));
    if ((row[w] & mask) != mask) return false;
  }
  return true;
}

bool AlphaCoverage::opaque(TexelRect r) const {
  r = clip(r);
  if (r.empty()) return false;
  if (all_opaque_) return true;
  for (int y = r.y0; y < r.y1; ++y)
    if (!row_all(y, r.x0, r.x1)) return false;
  return true;
}

}  // namespace dusk::gles2
