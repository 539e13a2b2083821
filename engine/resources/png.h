#pragma once

// The PNG container as the engine reads it. A file is checked whole before any pixel is made:
// every chunk's CRC, the header, the chunk order, and (once inflated) the zlib checksum and
// the exact amount of image data. A damaged file is refused with a reason instead of being
// drawn as garbage or as a shorter picture.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dusk {

struct Image;

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler = 1);

struct PngLayout {
  std::uint32_t width = 0, height = 0;
  int bit_depth = 0;   // 1, 2, 4, 8 or 16
  int color_type = 0;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
  bool interlaced = false;
  int palette_size = 0;
  std::array<std::uint8_t, 256 * 4> palette{};  // RGBA; alpha from tRNS, else opaque
  bool has_key = false;                         // tRNS for grey or RGB: the transparent sample
  std::array<std::uint16_t, 3> key{};
  // The zlib stream: points into the file when one IDAT chunk holds it, else into `joined`.
  const std::uint8_t* zlib = nullptr;
  std::size_t zlib_size = 0;
  std::vector<std::uint8_t> joined;
};

// Walks the chunks of a PNG in memory; null when the file is sound, else why not (for the
// log). `layout` may point into `data`, which must outlive it.
std::optional<std::string> read_png_layout(const std::uint8_t* data, std::size_t size, PngLayout* layout);

// One pass over the image: every `dx`-th pixel of every `dy`-th row from (x0, y0). A plain
// image is one pass of all pixels; an interlaced one has seven, some of them maybe empty.
struct PngPass {
  std::uint32_t x0, y0, dx, dy;
  std::uint32_t width, height;  // of the pass's sub-image; 0 when empty
};
std::array<PngPass, 7> png_passes(const PngLayout& layout);  // unused passes are empty
// Bytes of one row of `width` pixels, without its filter byte.
std::uint64_t png_row_bytes(const PngLayout& layout, std::uint64_t width);

// How many bytes the inflated image data of `layout` must have: a filter byte and the packed
// samples of every row of every pass.
std::uint64_t png_inflated_size(const PngLayout& layout);

// Turns the inflated image data, exactly `png_inflated_size` bytes, into RGBA8 (reusing its
// buffer where it can), checking on the way that its Adler-32 is `adler`; null on success,
// else why not.
std::optional<std::string> png_expand(const PngLayout& layout, std::vector<std::uint8_t>&& inflated,
                                      std::uint32_t adler, Image* out);

}  // namespace dusk
