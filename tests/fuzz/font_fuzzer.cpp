// The font ships beside the game and can be damaged anywhere: loading must refuse it with a
// reason, or give a face that measures and draws text without reading outside the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/resources/font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto font = dusk::load_truetype_font(std::vector<unsigned char>(data, data + size), &error);
  if (!font) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  for (const char* text : {"Case 1", "AVAWAY To.", "\xe9\xff\x01~"}) {
    const dusk::Image img = font->render(text, 24);
    if (img.rgba.size() != static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4)
      __builtin_trap();
  }
  return 0;
}
