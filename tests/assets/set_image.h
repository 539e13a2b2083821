#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dusk::assets {

// One image of the generated set, decoded to RGBA.
struct SetImage {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; }
  std::uint8_t alpha(int x, int y) const { return at(x, y)[3]; }
};

// Reads `name` from the generated set; a file that does not decode fails the calling test
// and comes back empty (0 × 0), so loops over its pixels do nothing.
SetImage load_set_image(const std::string& name);

}  // namespace dusk::assets
