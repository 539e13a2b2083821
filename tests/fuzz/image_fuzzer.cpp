// Images and the set's size index ship beside the game and can be damaged or hostile: decoding
// must refuse what is over the limits before it inflates anything, and never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/image.h"
#include "engine/image_index.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Small limits keep each run fast; a refusal must say why.
  const dusk::ImageLimits limits{1024, 1024 * 1024};
  std::string error;
  if (auto img = dusk::decode_image_memory(data, size, limits, &error)) {
    if (img->width > limits.max_side || img->height > limits.max_side ||
        img->rgba.size() != static_cast<std::size_t>(img->width) * static_cast<std::size_t>(img->height) * 4)
      __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();
  }
  std::vector<std::string> problems;
  (void)dusk::ImageSizeIndex::parse(std::string_view(reinterpret_cast<const char*>(data), size), limits, &problems);
  return 0;
}
