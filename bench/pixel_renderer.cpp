/*
 * Stores textures as plain RGBA bytes in a map keyed by id, so that captured frames can be copied
 * out and memory use added up.
 */
#include "bench/pixel_renderer.h"

#include <algorithm>

namespace dusk::bench {

TextureId PixelKeepingRenderer::create_texture(int width, int height, const std::uint8_t* rgba) {
  // One bad side turns both into 1: a request for 0 x 64 stores a single texel and reads four
  // bytes.
  if (width <= 0 || height <= 0) width = height = 1;
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  Pixels p{width, height, {}};
  if (rgba) {
    p.rgba.assign(rgba, rgba + bytes);
  } else {
    p.rgba.assign(bytes, 0);
  }
  const TextureId id = next_++;
  textures_.emplace(id, std::move(p));
  return id;
}

void PixelKeepingRenderer::update_texture(TextureId id, int x, int y, int w, int h, const std::uint8_t* rgba) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return;
  Pixels& p = it->second;
  // A rectangle that crosses an edge is ignored whole, not clipped.
  if (!rgba || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > p.width || y + h > p.height) return;
  // Source rows are packed w * 4 bytes apart, while rows in the stored texture are p.width * 4
  // apart, hence one copy per row.
  for (int row = 0; row < h; ++row)
    std::copy_n(rgba + static_cast<std::size_t>(row) * w * 4, static_cast<std::size_t>(w) * 4,
                p.rgba.begin() + (static_cast<std::ptrdiff_t>(y + row) * p.width + x) * 4);
}

const PixelKeepingRenderer::Pixels* PixelKeepingRenderer::pixels(TextureId id) const {
  auto it = textures_.find(id);
  return it == textures_.end() ? nullptr : &it->second;
}

std::size_t PixelKeepingRenderer::texture_bytes() const {
  std::size_t total = 0;
  for (const auto& [id, p] : textures_) total += p.rgba.size();
  return total;
}

}  // namespace dusk::bench
