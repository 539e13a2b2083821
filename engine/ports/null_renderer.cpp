/*
 * Hands out texture ids counting up from 1, recording each as live.
 */
#include "engine/ports/null_renderer.h"

namespace dusk {

TextureId NullRenderer::create_texture(int, int, const std::uint8_t*) {
  TextureId id = next_++;
  live_.insert(id);
  return id;
}

}  // namespace dusk
