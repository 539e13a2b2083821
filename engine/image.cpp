#include "engine/image.h"

#include <cstdio>
#include <memory>

#include <stb_image.h>

namespace dusk {

std::optional<Image> decode_image_file(const std::string& path, std::string* error) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
    return std::nullopt;
  }
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(data);
  return img;
}

bool read_png_size(const std::string& path, int* width, int* height, std::string* error) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) {
    if (error) *error = "file not found";
    return false;
  }
  unsigned char h[24];
  if (std::fread(h, 1, sizeof h, f.get()) != sizeof h) {
    if (error) *error = "file too short for a PNG header";
    return false;
  }
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (int i = 0; i < 8; ++i) {
    if (h[i] != kSignature[i]) {
      if (error) *error = "not a PNG file";
      return false;
    }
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
  // Keeps sizes sane for the layout maths; real art is never this large.
  if (w == 0 || hh == 0 || w > 16384 || hh > 16384) {
    if (error) *error = "PNG with an invalid size";
    return false;
  }
  *width = static_cast<int>(w);
  *height = static_cast<int>(hh);
  return true;
}

Image placeholder_image() {
  Image img;
  img.width = img.height = 64;
  img.rgba.resize(64 * 64 * 4);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
      std::uint8_t* p = &img.rgba[static_cast<std::size_t>(y * 64 + x) * 4];
      p[0] = magenta ? 255 : 0;
      p[1] = 0;
      p[2] = magenta ? 255 : 0;
      p[3] = 255;
    }
  }
  return img;
}

}  // namespace dusk
