// From inflated PNG rows to RGBA8: undoing each row's filter and widening every colour type
// and bit depth the format has. 16-bit samples keep their high byte, low depths of grey are
// scaled to the full range, and a tRNS key or palette alpha becomes the alpha channel.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/resources/image.h"
#include "engine/resources/png.h"

namespace dusk {

namespace {

// The Paeth predictor, written so that compilers pick with conditional moves: its choice
// follows the image and would defeat a branch predictor.
inline int paeth(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  const int nearest = pb <= pc ? b : c;
  return pa <= (pb < pc ? pb : pc) ? a : nearest;
}

// Rows of the shipped art are rebuilt mostly with the "up" and Paeth filters. "Up" has no
// dependency along the row and gets vector code (the compilers' vector extensions, so the same
// source builds for every host).
using U8x16 = std::uint8_t __attribute__((vector_size(16)));

inline void add_up(const std::uint8_t* src, std::uint8_t* dst, const std::uint8_t* prev, std::size_t n) {
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    U8x16 x, up;
    std::memcpy(&x, src + i, 16);
    std::memcpy(&up, prev + i, 16);
    x += up;
    std::memcpy(dst + i, &x, 16);
  }
  for (; i < n; ++i) dst[i] = static_cast<std::uint8_t>(src[i] + prev[i]);
}

// Four-byte pixels: the four channels' left and up-left bytes stay in registers instead of
// going through memory, each channel a chain of its own.
struct Channel {
  int left = 0, up_left = 0;
  std::uint8_t sub(std::uint8_t x) { return static_cast<std::uint8_t>(left = (x + left) & 0xff); }
  std::uint8_t average(std::uint8_t x, int up) {
    return static_cast<std::uint8_t>(left = (x + ((left + up) >> 1)) & 0xff);
  }
  std::uint8_t paeth_of(std::uint8_t x, int up) {
    left = (x + paeth(left, up, up_left)) & 0xff;
    up_left = up;
    return static_cast<std::uint8_t>(left);
  }
};

bool unfilter_rgba(int type, const std::uint8_t* src, std::uint8_t* dst, const std::uint8_t* prev, std::size_t n) {
  Channel r, g, b, a;
  switch (type) {
    case 1:
      for (std::size_t i = 0; i < n; i += 4) {
        dst[i] = r.sub(src[i]);
        dst[i + 1] = g.sub(src[i + 1]);
        dst[i + 2] = b.sub(src[i + 2]);
        dst[i + 3] = a.sub(src[i + 3]);
      }
      return true;
    case 3:
      for (std::size_t i = 0; i < n; i += 4) {
        dst[i] = r.average(src[i], prev[i]);
        dst[i + 1] = g.average(src[i + 1], prev[i + 1]);
        dst[i + 2] = b.average(src[i + 2], prev[i + 2]);
        dst[i + 3] = a.average(src[i + 3], prev[i + 3]);
      }
      return true;
    case 4:
      for (std::size_t i = 0; i < n; i += 4) {
        dst[i] = r.paeth_of(src[i], prev[i]);
        dst[i + 1] = g.paeth_of(src[i + 1], prev[i + 1]);
        dst[i + 2] = b.paeth_of(src[i + 2], prev[i + 2]);
        dst[i + 3] = a.paeth_of(src[i + 3], prev[i + 3]);
      }
      return true;
    default:
      return false;
  }
}

// Undoes one row's filter. `dst` may be `src` or lie before it (each source byte is read
// before a write can reach it), so rows can be rebuilt in place or moved down while rebuilt.
// `prev` is the row above, already rebuilt (zeros above the first row).
template <int Bpp>
bool unfilter(int type, const std::uint8_t* src, std::uint8_t* dst, const std::uint8_t* prev, std::size_t n) {
  const std::size_t head = n < Bpp ? n : Bpp;
  switch (type) {
    case 0:
      if (dst != src) std::memmove(dst, src, n);
      return true;
    case 2:
      add_up(src, dst, prev, n);
      return true;
  }
  if constexpr (Bpp == 4) return unfilter_rgba(type, src, dst, prev, n);
  switch (type) {
    case 1:
      for (std::size_t i = 0; i < head; ++i) dst[i] = src[i];
      for (std::size_t i = Bpp; i < n; ++i) dst[i] = static_cast<std::uint8_t>(src[i] + dst[i - Bpp]);
      return true;
    case 3:
      for (std::size_t i = 0; i < head; ++i) dst[i] = static_cast<std::uint8_t>(src[i] + (prev[i] >> 1));
      for (std::size_t i = Bpp; i < n; ++i)
        dst[i] = static_cast<std::uint8_t>(src[i] + ((dst[i - Bpp] + prev[i]) >> 1));
      return true;
    case 4:
      // With nothing to the left the predictor is always the byte above.
      for (std::size_t i = 0; i < head; ++i) dst[i] = static_cast<std::uint8_t>(src[i] + prev[i]);
      for (std::size_t i = Bpp; i < n; ++i)
        dst[i] = static_cast<std::uint8_t>(src[i] + paeth(dst[i - Bpp], prev[i], prev[i - Bpp]));
      return true;
    default:
      return false;
  }
}

using Unfilter = bool (*)(int, const std::uint8_t*, std::uint8_t*, const std::uint8_t*, std::size_t);

Unfilter unfilter_for(int bytes_per_pixel) {
  switch (bytes_per_pixel) {
    case 2:
      return unfilter<2>;
    case 3:
      return unfilter<3>;
    case 4:
      return unfilter<4>;
    case 6:
      return unfilter<6>;
    case 8:
      return unfilter<8>;
    default:
      return unfilter<1>;
  }
}

int channels_of(int color_type) {
  static constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
  return kChannels[color_type];
}

// The `index`-th sample of a row, at its own depth.
inline std::uint32_t sample(const std::uint8_t* row, std::uint64_t index, int depth) {
  if (depth == 8) return row[index];
  if (depth == 16) return static_cast<std::uint32_t>(row[index * 2]) << 8 | row[index * 2 + 1];
  const std::uint64_t bit = index * static_cast<std::uint64_t>(depth);
  return (row[bit / 8] >> (8 - depth - static_cast<int>(bit % 8))) & ((1u << depth) - 1);
}

// Writes `count` pixels of a rebuilt row as RGBA8 at `out`, `step` pixels apart. False when a
// palette index has no colour.
bool widen_row(const PngLayout& l, const std::uint8_t* row, std::uint32_t count, std::uint8_t* out, std::size_t step) {
  const int d = l.bit_depth;
  const auto to8 = [d](std::uint32_t v) {
    if (d == 16) return static_cast<std::uint8_t>(v >> 8);
    if (d == 8) return static_cast<std::uint8_t>(v);
    return static_cast<std::uint8_t>(v * (255u / ((1u << d) - 1)));
  };
  const std::size_t stride = step * 4;
  switch (l.color_type) {
    case 0:
      for (std::uint32_t x = 0; x < count; ++x, out += stride) {
        const std::uint32_t v = sample(row, x, d);
        out[0] = out[1] = out[2] = to8(v);
        out[3] = l.has_key && v == l.key[0] ? 0 : 255;
      }
      return true;
    case 2:
      for (std::uint32_t x = 0; x < count; ++x, out += stride) {
        const std::uint32_t r = sample(row, x * 3ull, d), g = sample(row, x * 3ull + 1, d),
                            b = sample(row, x * 3ull + 2, d);
        out[0] = to8(r);
        out[1] = to8(g);
        out[2] = to8(b);
        out[3] = l.has_key && r == l.key[0] && g == l.key[1] && b == l.key[2] ? 0 : 255;
      }
      return true;
    case 3:
      for (std::uint32_t x = 0; x < count; ++x, out += stride) {
        const std::uint32_t i = sample(row, x, d);
        if (i >= static_cast<std::uint32_t>(l.palette_size)) return false;
        std::memcpy(out, &l.palette[i * 4], 4);
      }
      return true;
    case 4:
      for (std::uint32_t x = 0; x < count; ++x, out += stride) {
        out[0] = out[1] = out[2] = to8(sample(row, x * 2ull, d));
        out[3] = to8(sample(row, x * 2ull + 1, d));
      }
      return true;
    default:
      for (std::uint32_t x = 0; x < count; ++x, out += stride)
        for (int c = 0; c < 4; ++c) out[c] = to8(sample(row, x * 4ull + c, d));
      return true;
  }
}

constexpr const char* kBadFilter = "PNG row with an unknown filter type";
constexpr const char* kBadChecksum = "PNG image data fails its zlib checksum (Adler-32)";

}  // namespace

std::optional<std::string> png_expand(const PngLayout& l, std::vector<std::uint8_t>&& inflated, std::uint32_t adler,
                                      Image* out) {
  // The checksum is summed row by row just before each row is rebuilt, while the row is in
  // the cache anyway: a separate pass over a large image would read it all from memory again.
  std::uint32_t sum = 1;
  const std::size_t width = l.width, height = l.height;
  const int bpp = std::max(1, channels_of(l.color_type) * l.bit_depth / 8);
  const Unfilter undo = unfilter_for(bpp);
  out->width = static_cast<int>(width);
  out->height = static_cast<int>(height);

  if (!l.interlaced && l.color_type == 6 && l.bit_depth == 8) {
    // Rows are already RGBA8: each is rebuilt one filter byte per row further down, over its
    // own bytes, and the buffer becomes the image.
    const std::size_t stride = width * 4;
    const std::vector<std::uint8_t> zeros(stride);
    std::uint8_t* base = inflated.data();
    for (std::size_t y = 0; y < height; ++y) {
      const std::uint8_t* src = base + y * (stride + 1);
      std::uint8_t* dst = base + y * stride;
      sum = adler32(src, stride + 1, sum);
      if (!undo(src[0], src + 1, dst, y ? dst - stride : zeros.data(), stride)) return kBadFilter;
    }
    if (sum != adler) return kBadChecksum;
    inflated.resize(stride * height);
    out->rgba = std::move(inflated);
    return std::nullopt;
  }

  out->rgba.assign(width * height * 4, 0);
  std::uint8_t* at = inflated.data();
  for (const PngPass& pass : png_passes(l)) {
    if (pass.width == 0 || pass.height == 0) continue;
    const std::size_t bytes = static_cast<std::size_t>(png_row_bytes(l, pass.width));
    const std::vector<std::uint8_t> zeros(bytes);
    const std::uint8_t* prev = zeros.data();
    for (std::uint32_t r = 0; r < pass.height; ++r, at += bytes + 1) {
      std::uint8_t* row = at + 1;
      sum = adler32(at, bytes + 1, sum);
      if (!undo(at[0], row, row, prev, bytes)) return kBadFilter;
      std::uint8_t* dst = &out->rgba[((pass.y0 + static_cast<std::size_t>(r) * pass.dy) * width + pass.x0) * 4];
      if (!widen_row(l, row, pass.width, dst, pass.dx)) return "PNG pixel whose colour is past the end of its palette";
      prev = row;
    }
  }
  if (sum != adler) return kBadChecksum;
  return std::nullopt;
}

}  // namespace dusk
