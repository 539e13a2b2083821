#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dusk {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // straight alpha, rows top to bottom
};

// Decodes a PNG (or any format stb_image reads) to RGBA8. `error` gets the reason on failure.
std::optional<Image> decode_image_file(const std::string& path, std::string* error);
// Reads only the width and height from a PNG's header; false when the file is no PNG.
bool read_png_size(const std::string& path, int* width, int* height, std::string* error);
// The 64 x 64 magenta-and-black checkerboard drawn in place of an image that cannot be loaded.
Image placeholder_image();

}  // namespace dusk
