/*
 * Turns PNG files into RGBA8 pixels and refuses bad input before the decoder allocates for it.
 * decode_image_file reads a bounded number of bytes and hands them to decode_image_memory, which
 * checks the chunk layout, then the header's size against the caller's limits, and only then has
 * stb_image decode the pixels. read_png_size takes a shorter path through the first 24 bytes, and
 * placeholder_image paints its pixels without a file. Failures come back as an empty optional or
 * false, with the reason in `error` when the caller passes one.
 */
#include "engine/image.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/log.h"

namespace dusk {

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// unique_ptr does not call its deleter on null, so a failed fopen needs no special case and every
// early return closes an open file.
File open_file(const std::string& path) { return File(std::fopen(path.c_str(), "rb"), &std::fclose); }

// stb_image reports terse codes ("bad png sig", "outofmem"); the log gets words.
std::string decoder_reason() {
  // stb_image keeps only the latest failure, so this has to run before another stbi call can
  // replace it.
  const char* code = stbi_failure_reason();
  if (!code) return "undecodable image data";
  const std::string_view c(code);
  struct Reason {
    std::string_view code, text;
  };
  static constexpr Reason kReasons[] = {
      {"unknown image type", "not an image format the game reads"},
      {"bad png sig", "not a PNG file"},
      {"outofmem", "out of memory while decoding"},
      {"too large", "image too large"},
      {"bad zlib header", "corrupt compressed image data"},
      {"bad huffman code", "corrupt compressed image data"},
      {"bad codelengths", "corrupt compressed image data"},
      {"bad dist", "corrupt compressed image data"},
      {"read past buffer", "image data cut short"},
      {"outofdata", "image data cut short"},
      {"not enough pixels", "image data cut short"},
      {"no IDAT", "PNG without image data"},
      {"first not IHDR", "PNG without IHDR"},
      {"0-pixel image", "image with no pixels"},
  };
  for (const Reason& r : kReasons)
    if (c == r.code) return std::string(r.text);
  // An unlisted code still reaches the log, so a new kind of failure can be told apart.
  return "corrupt image data (" + printable(c, 60) + ")";
}

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Every image the game ships is a PNG, so no other decoder is ever handed a file. Each chunk
// must fit in the file: the decoder sizes its buffers from the lengths chunks claim, and a
// few bytes claiming a 2 GB chunk would otherwise cost 2 GB.
std::optional<std::string> check_png_layout(const std::uint8_t* data, std::size_t size) {
  // The size test comes first, so memcmp never reads past a shorter buffer.
  if (size < 8 || std::memcmp(data, kPngSignature, 8) != 0) return "not a PNG file";
  std::size_t at = 8;
  while (at < size) {
    // Besides its data a chunk has 12 bytes: length, type and CRC, four each. The loop condition
    // keeps size - at from wrapping.
    if (size - at < 12) return "PNG chunk cut short";
    // Lengths are big-endian: 00 00 01 02 is 258. The casts come before the shifts because a byte
    // promotes to signed int, where a high byte shifted by 24 would reach the sign bit.
    const std::uint32_t length = static_cast<std::uint32_t>(data[at]) << 24 |
                                 static_cast<std::uint32_t>(data[at + 1]) << 16 |
                                 static_cast<std::uint32_t>(data[at + 2]) << 8 | data[at + 3];
    // The subtraction stays on the side known to be large enough; adding 12 to a huge claimed
    // length could wrap in 32 bits. With size 100 and at 33, up to 55 data bytes fit.
    if (length > size - at - 12) return "PNG chunk longer than the file";
    // Legal, but no encoder writes one, and the decoder copies from it through a null buffer.
    if (length == 0 && std::memcmp(data + at + 4, "IDAT", 4) == 0) return "PNG with an empty image data chunk";
    const bool end = std::memcmp(data + at + 4, "IEND", 4) == 0;
    // The length test above keeps this at or below size. An IHDR with 13 data bytes at offset 8
    // moves it to 33.
    at += 12 + static_cast<std::size_t>(length);
    if (end) break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> check_image_size(int width, int height, const ImageLimits& limits) {
  char buf[128];
  if (width <= 0 || height <= 0) {
    std::snprintf(buf, sizeof buf, "the header gives an invalid size %dx%d", width, height);
    return std::string(buf);
  }
  if (width > limits.max_side || height > limits.max_side) {
    std::snprintf(buf, sizeof buf, "%dx%d is larger than the %d-pixel texture limit", width, height, limits.max_side);
    return std::string(buf);
  }
  // Widened before multiplying, since 65536 x 65536 is 2^32 and does not fit a 32-bit int.
  if (static_cast<std::int64_t>(width) * height > limits.max_pixels) {
    std::snprintf(buf, sizeof buf, "%dx%d is over the budget of %lld pixels", width, height,
                  static_cast<long long>(limits.max_pixels));
    return std::string(buf);
  }
  return std::nullopt;
}

std::optional<Image> decode_image_file(const std::string& path, const ImageLimits& limits, std::string* error) {
  File f = open_file(path);
  if (!f) {
    if (error) *error = "file not found";
    return std::nullopt;
  }
  // Compressed art is a small part of its pixels; a file beyond the whole budget is no image.
  const std::size_t max_bytes = static_cast<std::size_t>(limits.max_pixels) * 4 + 4096;
  // The one byte past max_bytes tells a file of exactly the allowed size from a larger one without
  // reading the rest.
  std::vector<std::uint8_t> bytes(std::min<std::size_t>(max_bytes + 1, 1u << 16));
  std::size_t size = 0;
  for (;;) {
    size += std::fread(bytes.data() + size, 1, bytes.size() - size, f.get());
    // A buffer left partly empty means there is nothing more to read. The second test ends the
    // loop once the buffer has reached its cap, where it could grow no further.
    if (size < bytes.size() || size > max_bytes) break;
    // Doubling up to the cap: with max_pixels at 1,000,000 the buffer grows from 65,536 bytes to
    // at most 4,004,097.
    bytes.resize(std::min(bytes.size() * 2, max_bytes + 1));
  }
  if (size > max_bytes) {
    if (error) *error = "file larger than any image the game can show";
    return std::nullopt;
  }
  // Passes size, not bytes.size(): the buffer's tail beyond the bytes read is only filler.
  return decode_image_memory(bytes.data(), size, limits, error);
}

std::optional<Image> decode_image_memory(const std::uint8_t* data, std::size_t size, const ImageLimits& limits,
                                         std::string* error) {
  // stb_image takes the length as an int, so this must precede the cast below.
  if (size > static_cast<std::size_t>(INT32_MAX)) {
    if (error) *error = "file over 2 GB";
    return std::nullopt;
  }
  if (auto bad = check_png_layout(data, size)) {
    if (error) *error = *bad;
    return std::nullopt;
  }
  const int length = static_cast<int>(size);
  int w = 0, h = 0, channels = 0;
  // This reads the size without decoding the pixels, so an oversized picture is refused before
  // memory is spent on it.
  if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
    if (error) *error = decoder_reason();
    return std::nullopt;
  }
  if (auto too_big = check_image_size(w, h, limits)) {
    if (error) *error = *too_big;
    return std::nullopt;
  }
  // The final 4 asks for RGBA whatever the file stores; channels receives the file's own count and
  // must not be used to size the result.
  stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
  if (!pixels) {
    if (error) *error = decoder_reason();
    return std::nullopt;
  }
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return img;
}

// Leaves *width and *height untouched on failure. It applies no ImageLimits, so a size accepted
// here may still be refused by decode_image_file.
bool read_png_size(const std::string& path, int* width, int* height, std::string* error) {
  File f = open_file(path);
  if (!f) {
    if (error) *error = "file not found";
    return false;
  }
  // 24 bytes reach just past the size: signature 0-7, chunk length 8-11, type 12-15, width 16-19,
  // height 20-23.
  unsigned char h[24];
  if (std::fread(h, 1, sizeof h, f.get()) != sizeof h) {
    if (error) *error = "file too short for a PNG header";
    return false;
  }
  if (std::memcmp(h, kPngSignature, 8) != 0) {
    if (error) *error = "not a PNG file";
    return false;
  }
  if (h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R') {
    if (error) *error = "PNG without IHDR";
    return false;
  }
  auto be32 = [&](int o) {
    return (static_cast<std::uint32_t>(h[o]) << 24) | (static_cast<std::uint32_t>(h[o + 1]) << 16) |
           (static_cast<std::uint32_t>(h[o + 2]) << 8) | static_cast<std::uint32_t>(h[o + 3]);
  };
  std::uint32_t w = be32(16), hh = be32(20);
  // PNG allows up to 2^31 - 1; anything past stb's own ceiling is no picture we could show.
  if (w == 0 || hh == 0 || w > (1u << 24) || hh > (1u << 24)) {
    if (error) *error = "PNG with an invalid size";
    return false;
  }
  *width = static_cast<int>(w);
  *height = static_cast<int>(hh);
  return true;
}

Image placeholder_image(int width, int height) {
  Image img;
  img.width = width;
  img.height = height;
  img.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // A white frame, so placeholders lying on placeholders still show where each one is.
      const bool frame = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
      // Squares of 8 pixels: (0,0) sums to 0 and is magenta, (8,0) to 1 and is black, (8,8) to 2
      // and is magenta again.
      const bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
      std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4];
      // The frame sets all three colours and so wins over the checkerboard; magenta leaves green
      // at 0.
      p[0] = frame || magenta ? 255 : 0;
      p[1] = frame ? 255 : 0;
      p[2] = frame || magenta ? 255 : 0;
      p[3] = 255;
    }
  }
  return img;
}

}  // namespace dusk
