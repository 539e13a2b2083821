#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/base/geometry.h"

namespace dusk {

using TextureId = std::uint32_t;  // 0: no texture (draws untextured white)

enum class BlendMode : std::uint8_t {
  kAlpha,     // straight alpha: src * a + dst * (1 - a)
  kAdditive,  // src * a + dst (glowing particles)
};

// One textured quad in design coordinates (origin bottom left, y up).
// Corners in order: bottom left, bottom right, top left, top right; uv likewise, v = 0 at the
// image's top row.
struct DrawQuad {
  TextureId texture = 0;
  Vec2 pos[4];
  Vec2 uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  BlendMode blend = BlendMode::kAlpha;
};

// What the engine asks of a graphics backend. The engine owns every texture's source and
// re-creates textures after a context loss; the renderer only holds GPU objects.
class Renderer {
 public:
  virtual ~Renderer() = default;

  // False for backends that only need sizes (the headless one): the engine then skips
  // decoding and passes null pixels.
  virtual bool wants_pixels() const = 0;
  // False for backends that draw nothing and record nothing (a headless replay): the engine
  // then builds no quads at all, and a frame is only its begin and end.
  virtual bool reads_quads() const { return true; }
  // RGBA8, straight alpha, rows top to bottom. `rgba` may be null when !wants_pixels().
  virtual TextureId create_texture(int width, int height, const std::uint8_t* rgba) = 0;
  // A texture whose texels are left for update_texture to fill (an image uploaded a strip at a
  // time): a backend that can reserve the storage without sending a blank image does so.
  virtual TextureId allocate_texture(int width, int height) { return create_texture(width, height, nullptr); }
  virtual void destroy_texture(TextureId id) = 0;
  // Replaces a rectangle of a texture (x, y from its top-left texel) with RGBA8 pixels; text
  // drawn into an atlas page's spare area arrives this way. Backends without pixels ignore it.
  virtual void update_texture(TextureId id, int x, int y, int width, int height, const std::uint8_t* rgba) = 0;
  // The largest texture side the backend can hold; images beyond it are refused before they
  // are decoded. 4096 is what every phone we ship to manages.
  virtual int max_texture_size() const { return 4096; }

  // Size of the drawable surface in pixels; the design space is stretched over all of it.
  virtual void set_viewport(int width, int height) = 0;
  virtual void begin_frame(Size design_size) = 0;
  // Quads arrive in drawing order; consecutive quads with one texture and blend batch.
  virtual void draw(const DrawQuad& quad) = 0;
  virtual void end_frame() = 0;

  // Graphics-context loss, in the order native-init calls them: forget every GPU name
  // (they died with the context), rebuild the shader programs, rebuild vertex buffers,
  // (the engine then re-creates every texture), and reset blend and viewport state.
  virtual void invalidate_state() = 0;
  virtual void reload_shaders() = 0;
  virtual void reset_primitives() = 0;
  virtual void restore_defaults() = 0;

  // How the engine hands over a quad: one lying wholly outside the design area (a node parked
  // off-screen) never reaches the backend, which would only clip it away after paying for it.
  // With no area set (zero size) every quad goes through.
  void set_cull_area(Size design) {
    cull_ = design;
    culling_ = design.width > 0 && design.height > 0;
  }
  void submit(const DrawQuad& quad) {
    if (!culls(quad)) draw(quad);
  }
  // The same test before a quad is built: `local` through `world` is the parallelogram
  // origin + s * across + t * up for s, t in [0, 1], so its bounds need no corners. Asked for
  // every sprite on every frame, hence inlined and without branches.
  [[gnu::always_inline]] bool culls(const Affine& world, Rect local) const {
    if (!culling_) return false;
    const float ox = world.a * local.origin.x + world.c * local.origin.y + world.tx;
    const float oy = world.b * local.origin.x + world.d * local.origin.y + world.ty;
    const float ax = world.a * local.size.width, ay = world.b * local.size.width;
    const float ux = world.c * local.size.height, uy = world.d * local.size.height;
    const float min_x = ox + std::min(ax, 0.0f) + std::min(ux, 0.0f);
    const float max_x = ox + std::max(ax, 0.0f) + std::max(ux, 0.0f);
    const float min_y = oy + std::min(ay, 0.0f) + std::min(uy, 0.0f);
    const float max_y = oy + std::max(ay, 0.0f) + std::max(uy, 0.0f);
    return (max_x < 0) | (min_x > cull_.width) | (max_y < 0) | (min_y > cull_.height);
  }

 private:
  bool culls(const DrawQuad& q) const {
    if (!culling_) return false;
    const float min_x = std::min(std::min(q.pos[0].x, q.pos[1].x), std::min(q.pos[2].x, q.pos[3].x));
    const float max_x = std::max(std::max(q.pos[0].x, q.pos[1].x), std::max(q.pos[2].x, q.pos[3].x));
    const float min_y = std::min(std::min(q.pos[0].y, q.pos[1].y), std::min(q.pos[2].y, q.pos[3].y));
    const float max_y = std::max(std::max(q.pos[0].y, q.pos[1].y), std::max(q.pos[2].y, q.pos[3].y));
    return (max_x < 0) | (min_x > cull_.width) | (max_y < 0) | (min_y > cull_.height);
  }

  bool culling_ = false;
  Size cull_{};
};

}  // namespace dusk
