#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "engine/ports/renderer.h"

namespace dusk {

// Draws nothing: knows texture sizes only and counts what a frame would submit. The headless
// host, the tools and the benchmarks draw with it, and so does the JNI library on a surface
// without GLES2.
class NullRenderer final : public Renderer {
 public:
  // `decode_images`: ask for pixels, so every image is decoded as a device would (bad-asset
  // runs); by default only PNG headers are read.
  // `record_quads` false: no frame is looked at (a replay that only prints its trace), so none
  // is built.
  explicit NullRenderer(bool decode_images = false, bool record_quads = true)
      : decode_images_(decode_images), record_quads_(record_quads) {}
  bool wants_pixels() const override { return decode_images_; }
  bool reads_quads() const override { return record_quads_; }
  TextureId create_texture(int, int, const std::uint8_t*) override;
  void destroy_texture(TextureId id) override { live_.erase(id); }
  void update_texture(TextureId, int, int, int, int, const std::uint8_t*) override {}
  void set_viewport(int w, int h) override {
    viewport_w_ = w;
    viewport_h_ = h;
  }
  void begin_frame(Size) override { frame_quads_.clear(); }
  void draw(const DrawQuad& q) override { frame_quads_.push_back(q); }
  void end_frame() override { ++frames_; }
  void invalidate_state() override {
    live_.clear();
    ++context_losses_;
  }
  void reload_shaders() override {}
  void reset_primitives() override {}
  void restore_defaults() override {}

  // Quads of the last frame drawn, in drawing order.
  const std::vector<DrawQuad>& last_frame() const { return frame_quads_; }
  std::size_t live_textures() const { return live_.size(); }
  int frames() const { return frames_; }
  int context_losses() const { return context_losses_; }
  int viewport_width() const { return viewport_w_; }
  int viewport_height() const { return viewport_h_; }

 private:
  TextureId next_ = 1;
  std::set<TextureId> live_;
  std::vector<DrawQuad> frame_quads_;
  int frames_ = 0;
  int context_losses_ = 0;
  int viewport_w_ = 0, viewport_h_ = 0;
  bool decode_images_;
  bool record_quads_;
};

}  // namespace dusk
