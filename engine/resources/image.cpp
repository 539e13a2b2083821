#include "engine/resources/image.h"

#include <fcntl.h>
#include <stb_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/ports/log.h"
#include "engine/resources/png.h"

namespace dusk {

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// The image file, or null with `why` set: a folder, pipe or device there is no image (and a
// pipe must not hold the game until someone writes to it).
File open_file(const std::string& path, std::string* why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st;
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    if (FILE* f = ::fdopen(fd, "rb")) return File(f, &std::fclose);
  }
  const bool missing = fd < 0 && (errno == ENOENT || errno == ENOTDIR);
  if (fd >= 0) ::close(fd);
  if (why) *why = missing ? "file not found" : "not a regular file";
  return File(nullptr, &std::fclose);
}

// stb_image's inflater reports terse codes ("bad dist", "outofmem"); the log gets words.
std::string inflate_reason() {
  const char* code = stbi_failure_reason();
  if (!code) return "corrupt compressed image data";
  const std::string_view c(code);
  struct Reason {
    std::string_view code, text;
  };
  static constexpr Reason kReasons[] = {
      {"outofmem", "out of memory while decoding"},
      {"bad zlib header", "corrupt compressed image data (zlib header)"},
      {"no preset dict", "corrupt compressed image data (zlib header)"},
      {"bad compression", "corrupt compressed image data (zlib header)"},
      {"bad huffman code", "corrupt compressed image data"},
      {"bad codelengths", "corrupt compressed image data"},
      {"bad dist", "corrupt compressed image data"},
      {"zlib corrupt", "corrupt compressed image data"},
      {"read past buffer", "compressed image data cut short"},
      {"output buffer limit", "more image data than its header's size"},
  };
  for (const Reason& r : kReasons)
    if (c == r.code) return std::string(r.text);
  return "corrupt compressed image data (" + printable(c, 60) + ")";
}

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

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
  if (static_cast<std::int64_t>(width) * height > limits.max_pixels) {
    std::snprintf(buf, sizeof buf, "%dx%d is over the budget of %lld pixels", width, height,
                  static_cast<long long>(limits.max_pixels));
    return std::string(buf);
  }
  return std::nullopt;
}

std::optional<Image> decode_image_file(const std::string& path, const ImageLimits& limits, std::string* error) {
  File f = open_file(path, error);
  if (!f) return std::nullopt;
  // Compressed art is a small part of its pixels; a file beyond the whole budget is no image.
  const std::size_t max_bytes = static_cast<std::size_t>(limits.max_pixels) * 4 + 4096;
  std::vector<std::uint8_t> bytes(std::min<std::size_t>(max_bytes + 1, 1u << 16));
  std::size_t size = 0;
  for (;;) {
    size += std::fread(bytes.data() + size, 1, bytes.size() - size, f.get());
    if (size < bytes.size() || size > max_bytes) break;
    bytes.resize(std::min(bytes.size() * 2, max_bytes + 1));
  }
  if (size > max_bytes) {
    if (error) *error = "file larger than any image the game can show";
    return std::nullopt;
  }
  return decode_image_memory(bytes.data(), size, limits, error);
}

std::optional<Image> decode_image_memory(const std::uint8_t* data, std::size_t size, const ImageLimits& limits,
                                         std::string* error) {
  if (size > static_cast<std::size_t>(INT32_MAX)) {
    if (error) *error = "file over 2 GB";
    return std::nullopt;
  }
  // Every image the game ships is a PNG, and all of it is checked before a pixel is made.
  PngLayout layout;
  if (auto bad = read_png_layout(data, size, &layout)) {
    if (error) *error = *bad;
    return std::nullopt;
  }
  if (auto too_big = check_image_size(static_cast<int>(layout.width), static_cast<int>(layout.height), limits)) {
    if (error) *error = *too_big;
    return std::nullopt;
  }
  const std::uint64_t expected = png_inflated_size(layout);
  if (expected > static_cast<std::uint64_t>(INT32_MAX) || layout.zlib_size < 6) {
    if (error) *error = expected > INT32_MAX ? "image too large" : "compressed image data cut short";
    return std::nullopt;
  }
  // The buffer is exactly what the header implies: a stream that would inflate to more stops
  // there, and one that ends early leaves it short.
  std::vector<std::uint8_t> inflated(static_cast<std::size_t>(expected));
  const int got =
      stbi_zlib_decode_buffer(reinterpret_cast<char*>(inflated.data()), static_cast<int>(expected),
                              reinterpret_cast<const char*>(layout.zlib), static_cast<int>(layout.zlib_size));
  if (got < 0) {
    if (error) *error = inflate_reason();
    return std::nullopt;
  }
  if (static_cast<std::uint64_t>(got) != expected) {
    if (error) {
      char buf[128];
      std::snprintf(buf, sizeof buf, "PNG image data cut short (%d of %llu bytes)", got,
                    static_cast<unsigned long long>(expected));
      *error = buf;
    }
    return std::nullopt;
  }
  // The stream's own checksum closes the IDAT data: the CRCs only say the chunks were copied
  // as written, this says the encoder's output is whole.
  const std::uint8_t* tail = layout.zlib + layout.zlib_size - 4;
  const std::uint32_t adler = static_cast<std::uint32_t>(tail[0]) << 24 | static_cast<std::uint32_t>(tail[1]) << 16 |
                              static_cast<std::uint32_t>(tail[2]) << 8 | tail[3];
  Image img;
  if (auto bad = png_expand(layout, std::move(inflated), adler, &img)) {
    if (error) *error = *bad;
    return std::nullopt;
  }
  return img;
}

bool read_png_size(const std::string& path, int* width, int* height, std::string* error) {
  File f = open_file(path, error);
  if (!f) return false;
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
      const bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
      std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4];
      p[0] = frame || magenta ? 255 : 0;
      p[1] = frame ? 255 : 0;
      p[2] = frame || magenta ? 255 : 0;
      p[3] = 255;
    }
  }
  return img;
}

}  // namespace dusk
