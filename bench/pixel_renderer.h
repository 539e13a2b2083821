#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/ports/renderer.h"

namespace dusk::bench {

// A renderer with no GPU that keeps a CPU copy of every live texture's pixels, as a driver
// keeps texture memory: what it holds shows in the resident set, so a texture nobody
// releases shows as growth. It also keeps the last frame's quads, so a frame can be replayed
// through another renderer with the same textures.
class PixelKeepingRenderer final : public Renderer {
 public:
  struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
  };

  bool wants_pixels() const override { return true; }
  TextureId create_texture(int width, int height, const std::uint8_t* rgba) override;
  void destroy_texture(TextureId id) override { textures_.erase(id); }
  void update_texture(TextureId id, int x, int y, int width, int height, const std::uint8_t* rgba) override;
  void set_viewport(int, int) override {}
  void begin_frame(Size) override { frame_.clear(); }
  void draw(const DrawQuad& quad) override { frame_.push_back(quad); }
  void end_frame() override {}
  void invalidate_state() override { textures_.clear(); }
  void reload_shaders() override {}
  void reset_primitives() override {}
  void restore_defaults() override {}

  const std::vector<DrawQuad>& last_frame() const { return frame_; }
  // Null for 0 and for ids that were never made or are gone.
  const Pixels* pixels(TextureId id) const;
  std::size_t live_textures() const { return textures_.size(); }
  std::size_t texture_bytes() const;

 private:
  TextureId next_ = 1;
  std::unordered_map<TextureId, Pixels> textures_;
  std::vector<DrawQuad> frame_;
};

}  // namespace dusk::bench
