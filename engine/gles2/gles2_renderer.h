#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/gles2/alpha_coverage.h"
#include "engine/ports/log.h"
#include "engine/ports/renderer.h"

namespace dusk::gles2 {

// What one frame cost the GPU side; tests check batching with it.
struct RenderStats {
  int quads = 0;            // handed to draw()
  int invisible_quads = 0;  // of those, fully transparent ones that were never sent to GL
  int draw_calls = 0;       // glDrawElements calls
  int vertex_uploads = 0;   // vertex buffer uploads (one glBufferSubData, after a glBufferData when it grows)
  int texture_binds = 0;
  int blend_changes = 0;
  int vertex_state_sets = 0;  // times the attribute pointers were set
  int unblended_quads = 0;    // opaque quads drawn with blending off
  bool clear_skipped = false;  // an opaque first quad covered the whole surface
};

// Work the rasteriser can be spared without changing a pixel; each can be turned off to show
// that the picture is the same without it.
struct PixelSavings {
  // A quad whose texels (and the one around them that filtering reads) are all opaque, drawn
  // at full alpha with alpha blending, is drawn with blending off: src * 1 + dst * 0 is src.
  bool unblend_opaque = true;
  // No clear when the frame's first quad is such an opaque quad over the whole surface.
  bool skip_covered_clear = true;
};

// The OpenGL ES 2.0 backend: one shader program (position, uv, colour; texel x colour), the
// quads of a frame collected into one vertex buffer and drawn with one call per run of equal
// texture and blend mode in drawing order. Only ES 2.0 and GLSL ES 1.00 are used, even where
// the driver offers more (Mesa reports 3.2; phones may not).
//
// Needs a current GL context when constructed and for every call. Texture ids handed out are
// the renderer's own, never reused, so an id that outlived a lost context is simply unknown
// (drawn as white, destroyed as a no-op) instead of naming some other texture.
class Gles2Renderer final : public Renderer {
 public:
  explicit Gles2Renderer(Log& log);
  // Deletes its GL objects; the context must still be current (or already lost, after
  // invalidate_state()).
  ~Gles2Renderer() override;
  Gles2Renderer(const Gles2Renderer&) = delete;
  Gles2Renderer& operator=(const Gles2Renderer&) = delete;

  bool wants_pixels() const override { return true; }
  // Null pixels give a blank (transparent black) texture; a size the GPU cannot hold gives a
  // 1 x 1 blank one with a log line.
  TextureId create_texture(int width, int height, const std::uint8_t* rgba) override;
  TextureId allocate_texture(int width, int height) override;
  void destroy_texture(TextureId id) override;
  void update_texture(TextureId id, int x, int y, int width, int height, const std::uint8_t* rgba) override;
  // GL_MAX_TEXTURE_SIZE of the current context, asked once per context.
  int max_texture_size() const override;

  void set_viewport(int width, int height) override;
  void begin_frame(Size design_size) override;
  void draw(const DrawQuad& quad) override;
  void end_frame() override;

  // Context loss. invalidate_state forgets every GL name without deleting it (the objects
  // died with the old context); the others rebuild on the current context.
  void invalidate_state() override;
  void reload_shaders() override;
  void reset_primitives() override;
  void restore_defaults() override;

  // How often end_frame asks GL for errors. glGetError waits for the GPU to catch up (in a
  // browser, for the GPU process), so a release build asks only on the first frame of each
  // context and then every kSampledErrorInterval frames; a debug build asks after every frame.
  // GL keeps an error flagged until it is asked, so a sampled check still sees every kind of
  // error since the last one, only with a vaguer "where". 1: every frame; 0: never in frames.
  void set_error_check_interval(int frames) { error_check_interval_ = std::max(0, frames); }
  int error_check_interval() const { return error_check_interval_; }
  // Asks GL for errors now and logs them (the first few), naming `where`.
  void report_gl_errors(const char* where);
#ifdef NDEBUG
  static constexpr int kDefaultErrorCheckInterval = 600;  // ten seconds at 60 Hz
#else
  static constexpr int kDefaultErrorCheckInterval = 1;
#endif

  void set_pixel_savings(PixelSavings savings) { savings_ = savings; }
  const PixelSavings& pixel_savings() const { return savings_; }

  const RenderStats& last_frame_stats() const { return last_stats_; }
  std::size_t live_textures() const { return textures_.size(); }
  int viewport_width() const { return viewport_w_; }
  int viewport_height() const { return viewport_h_; }
  // False once a shader failed to build; frames then draw nothing but the clear colour.
  bool ready() const { return program_ != 0 && vertex_buffer_ != 0; }

  // Quads past this in one frame are drawn in several passes of the shared index buffer.
  static constexpr int kMaxQuadsPerDraw = 16383;  // 16-bit indices (ES 2.0 has no 32-bit ones)

 private:
  TextureId make_texture(int width, int height, const std::uint8_t* rgba, bool storage_only);
  // What the texels under one image rectangle allow, remembered: the same rectangles come
  // back every frame (a particle emitter's quads all share one), and asking the bitmaps
  // again would cost more than the rest of draw().
  static constexpr float kNoUv = std::numeric_limits<float>::quiet_NaN();
  struct TexelFacts {
    // The rectangle, as uv[0] and uv[3] give it; NaN matches none.
    float u0 = kNoUv, v0 = kNoUv, u1 = kNoUv, v1 = kNoUv;
    bool opaque = false;
  };
  static constexpr std::size_t kFactSlots = 128;
  struct GpuTexture {
    unsigned gl_name = 0;
    int width = 0, height = 0;
    AlphaCoverage coverage;
    std::array<TexelFacts, kFactSlots> facts{};  // by a hash of the rectangle
  };
  struct Batch {
    unsigned gl_texture;
    BlendMode blend;
    bool blended;
    int first_quad;
    int quad_count;
  };
  struct Vertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
  };
  static_assert(sizeof(Vertex) == 20, "vertex layout is packed as the attribute pointers assume");

  unsigned white_texture();
  // The texture's record, null for 0 or an unknown id (both draw white).
  GpuTexture* texture_of(TextureId id);
  // Whether the quad covers its pixels with opaque texels (and the ones filtering reads
  // around them) at full alpha over alpha blending.
  bool opaque(GpuTexture* texture, const DrawQuad& q);
  bool covers_surface(const DrawQuad& q) const;
  void forget_last_texture();
  void set_blending(bool on);
  void flush();
  void apply_blend(BlendMode mode);
  void delete_gl_objects();

  Log& log_;
  std::unordered_map<TextureId, GpuTexture> textures_;
  TextureId next_id_ = 1;
  unsigned program_ = 0;
  int uniform_projection_ = -1, uniform_texture_ = -1;
  unsigned vertex_buffer_ = 0;
  std::size_t vertex_capacity_ = 0;  // bytes the vertex buffer's storage holds
  unsigned index_buffer_ = 0;
  unsigned white_ = 0;
  mutable int max_texture_size_ = 0;
  int viewport_w_ = 0, viewport_h_ = 0;
  bool in_frame_ = false;
  bool blend_known_ = false;
  BlendMode current_blend_ = BlendMode::kAlpha;
  bool blending_known_ = false, blending_on_ = true;
  float design_w_ = 1, design_h_ = 1;
  bool first_quad_covers_ = false;
  PixelSavings savings_;
  // The last quad's texture: a run of quads (particles, decoys of one page) mostly repeats it,
  // and a look-up each would cost a good part of draw().
  TextureId last_id_ = 0;
  GpuTexture* last_texture_ = nullptr;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  RenderStats stats_;
  RenderStats last_stats_;
  int gl_errors_reported_ = 0;
  int error_check_interval_ = kDefaultErrorCheckInterval;
  int frames_since_error_check_ = -1;  // -1: no frame of this context has been checked yet
  bool shader_failed_ = false;
  std::unordered_set<TextureId> unknown_reported_;  // stale ids are logged once each
  std::vector<unsigned> deferred_deletes_;          // textures freed while a frame's quads wait
};

// The colour buffer's pixels, RGBA8, rows from the top of the picture down (GL reads them
// bottom up; screenshots and tests want image order).
std::vector<std::uint8_t> read_pixels_top_down(int width, int height);

}  // namespace dusk::gles2
