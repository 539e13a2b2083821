#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/pixel_renderer.h"
#include "engine/gles2/gles2_renderer.h"
#include "engine/ports/log.h"

// The busiest frame's textured quads, captured from the game and replayed through the game's
// GLES2 renderer or through SDL2's own renderer: same textures, positions, sizes, colours and
// blend modes, so the two renderers are compared on exactly the same work.
namespace dusk::bench {

// Texture ids in `quads` are 1 + an index into `textures`; 0 stays untextured white.
struct SpriteFrame {
  std::vector<PixelKeepingRenderer::Pixels> textures;
  std::vector<DrawQuad> quads;
};

// Captured once per process, from the frame of the busiest stretch with the most quads.
// Empty, with the reason in `error`, when the busiest state cannot be reached.
const SpriteFrame& busiest_sprites(std::string* error);
using FrameSource = const SpriteFrame& (*)(std::string* error);

// The same for the worst whole-frame state (bench/worst_frame.h): the frame right after it is
// reached.
const SpriteFrame& worst_whole_frame_sprites(std::string* error);

// How far two read-back frames (top-down RGBA of one size) are apart. Only colour counts: the
// window's alpha channel is never shown, and each renderer's blend writes its own there.
struct PictureDiff {
  int max_channel_diff = 0;  // 0..255 over R, G and B
  std::size_t differing_pixels = 0;
  std::size_t pixels = 0;
};
PictureDiff compare_pictures(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);
// The same picture up to the rounding another GL pipeline may give: at most 2/255 on a channel,
// on at most 0.1 % of the pixels. (SFML's fixed-function path on llvmpipe rounds a few hundred
// pixels of the particles 1/255 off the game's shader, and a couple 2/255.)
bool same_picture(const PictureDiff& d);
std::string describe(const PictureDiff& d);

// The frame on the game's renderer; needs the game window's context current.
class Gles2Replay {
 public:
  // `one_texture` draws every quad with the first texture and alpha blending: the single
  // draw call a texture atlas would give, for comparison only.
  Gles2Replay(const SpriteFrame& frame, Log& log, bool one_texture = false);
  ~Gles2Replay();
  void draw_frame();
  const gles2::Gles2Renderer& renderer() const { return renderer_; }
  gles2::Gles2Renderer& renderer() { return renderer_; }
  std::size_t quads() const { return quads_.size(); }
  std::size_t textures() const { return ids_.size(); }
  void clear_quads() { quads_.clear(); }
  // Shrinks every quad to 2 x 2 pixels at its first corner: the same calls and state changes
  // with almost no area to bin and fill, for telling the driver's per-call cost from its
  // per-pixel cost.
  void shrink_quads();

 private:
  gles2::Gles2Renderer renderer_;
  std::vector<TextureId> ids_;
  std::vector<DrawQuad> quads_;
};

// The frame on SDL2's renderer at its best: one SDL_RenderGeometry per run of quads with one
// texture and blend mode (the runs the game's renderer draws), the vertices built once, handed
// to GL by SDL_RenderFlush (the submission the game's renderer makes at the end of its frame).
class SdlReplay {
 public:
  SdlReplay(const SpriteFrame& frame, SDL_Renderer* renderer, int window_h);
  ~SdlReplay();
  void draw_frame();
  // The frame just drawn, top-down RGBA; call before presenting.
  std::vector<std::uint8_t> read_pixels(int width, int height) const;
  std::size_t quads() const { return vertices_.size() / 4; }
  std::size_t draw_calls() const { return runs_.size(); }

 private:
  struct Run {
    SDL_Texture* texture;
    SDL_BlendMode blend;
    int first_quad, quad_count;
  };
  SDL_Renderer* renderer_;
  std::vector<SDL_Texture*> textures_;
  std::vector<SDL_Vertex> vertices_;  // four corners a quad, in the game's corner order
  std::vector<int> indices_;          // two triangles a quad, counted from its run's first vertex
  std::vector<Run> runs_;
};

class SdlRendererWindow;

// One frame of each side as the comparisons time it: the timed part ends where the frame is
// handed to GL (or after glFinish, with `finish`); presenting and waiting for the rasteriser
// follow untimed. Seconds.
double timed_frame(Gles2Replay& replay, bool finish);
// The frame drawn once on the game's context and read back (top-down RGBA), then presented.
// The context is made current first: SDL's calls leave its own current.
std::vector<std::uint8_t> gles2_picture(Gles2Replay& replay);
double timed_frame(SdlReplay& replay, SdlRendererWindow& window, bool finish);

}  // namespace dusk::bench
