#include "hosts/desktop/screenshot.h"

#include <stb_image_write.h>

#include "engine/gles2/gles2_renderer.h"

namespace dusk::desktop {

bool save_screenshot(const std::string& path, int width, int height, Log& log) {
  std::vector<std::uint8_t> px = gles2::read_pixels_top_down(width, height);
  if (px.empty()) {
    log_format(log, "screenshot: nothing to save (%dx%d)", width, height);
    return false;
  }
  // The framebuffer's alpha is whatever blending left there; a screenshot shows what the
  // screen shows.
  for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  if (!stbi_write_png(path.c_str(), width, height, 4, px.data(), width * 4)) {
    log_format(log, "screenshot: cannot write \"%s\"", path.c_str());
    return false;
  }
  log_format(log, "screenshot: saved %dx%d to \"%s\"", width, height, path.c_str());
  return true;
}

}  // namespace dusk::desktop
