/*
 * Decodes an image with stb_image and copies its pixels into a vector, so callers have nothing to
 * free.
 */
#include "tests/assets/set_image.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>

namespace dusk::assets {

SetImage load_set_image(const std::string& name) {
  SetImage p;
  int n = 0;
  // The 4 forces RGBA output; n receives the file's own channel count.
  stbi_uc* data = stbi_load((std::filesystem::path(DUSK_TEST_ASSETS_DIR) / name).c_str(), &p.w, &p.h, &n, 4);
  if (!data) {
    ADD_FAILURE() << name << " does not decode";
    return {};
  }
  p.rgba.assign(data, data + static_cast<std::size_t>(p.w) * p.h * 4);
  stbi_image_free(data);
  return p;
}

}  // namespace dusk::assets
