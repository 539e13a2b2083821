#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dusk {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // straight alpha, rows top to bottom
};

// What an image may cost before it is decoded. A header is only a claim: a file of a few
// hundred kilobytes can declare 16384 x 16384 and inflate to gigabytes.
struct ImageLimits {
  int max_side = 4096;                        // the renderer's largest texture
  std::int64_t max_pixels = 4096LL * 4096LL;  // 64 MB of RGBA
};

// Null when the size is acceptable, else why not (for the log).
std::optional<std::string> check_image_size(int width, int height, const ImageLimits& limits);

// Decodes a PNG to RGBA8 after checking the size its header gives against `limits`. A file
// that is not whole (a chunk's CRC, the chunk order, the zlib checksum, the amount of image
// data) is refused: `error` gets a readable reason on failure.
std::optional<Image> decode_image_file(const std::string& path, const ImageLimits& limits, std::string* error);
// The same for a file already in memory.
std::optional<Image> decode_image_memory(const std::uint8_t* data, std::size_t size, const ImageLimits& limits,
                                         std::string* error);
// Reads only the width and height from a PNG's header; false when the file is no PNG.
bool read_png_size(const std::string& path, int* width, int* height, std::string* error);
// The magenta-and-black checkerboard in a white frame drawn in place of an image that cannot
// be loaded.
Image placeholder_image(int width = 64, int height = 64);

}  // namespace dusk
