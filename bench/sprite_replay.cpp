/*
 * Steps the game on a renderer that keeps its quads and pixels, freezes one frame as a
 * SpriteFrame, and replays it through the game's GLES2 renderer or SDL2's. Both replays translate
 * the frame's 1-based texture ids into their own handles when built, so draw_frame only submits.
 * The picture helpers decide whether two read-backs match closely enough for the timings to be
 * comparable. The timing helpers make their side's context current first and present last, so the
 * two sides can be interleaved.
 */
#include "bench/sprite_replay.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "bench/busiest_frame.h"
#include "bench/game_rig.h"
#include "bench/gl_window.h"
#include "bench/timing.h"
#include "bench/worst_frame.h"

namespace dusk::bench {

namespace {
// The quads with their textures' pixels, ids renumbered 1.. in order of first use.
SpriteFrame capture(const PixelKeepingRenderer& renderer, const std::vector<DrawQuad>& quads) {
  SpriteFrame out;
  std::unordered_map<TextureId, TextureId> remap;
  for (DrawQuad q : quads) {
    if (q.texture != 0) {
      // The new id is one past the textures stored so far, and the push below fills that slot, so
      // id - 1 indexes out.textures. Source ids 7, 0, 7, 3 become 1, 0, 1, 2, with two textures
      // stored.
      auto [it, fresh] = remap.try_emplace(q.texture, static_cast<TextureId>(out.textures.size() + 1));
      if (fresh) out.textures.push_back(*renderer.pixels(q.texture));
      q.texture = it->second;
    }
    out.quads.push_back(q);
  }
  return out;
}
}  // namespace

const SpriteFrame& busiest_sprites(std::string* error) {
  static std::string capture_error;
  // The static initialiser runs the game once per process; later calls return the same frame and
  // copy out the stored reason again. A failed capture is therefore not retried.
  static const SpriteFrame frame = [] {
    PixelKeepingRenderer renderer;
    GameRig rig(renderer);
    game::FinaleScene* f = build_busiest_state(rig, &capture_error);
    if (!f) return SpriteFrame{};
    std::vector<DrawQuad> best;
    while (still_busiest(*f)) {
      rig.frames(1);
      // Strictly greater, so the earliest of equally large frames wins. The quads are copied
      // because the rig goes on stepping.
      if (renderer.last_frame().size() > best.size()) best = renderer.last_frame();
    }
    SpriteFrame out = capture(renderer, best);
    if (out.quads.empty() && capture_error.empty()) capture_error = "the busiest frame drew nothing";
    return out;
  }();
  *error = capture_error;
  return frame;
}

const SpriteFrame& worst_whole_frame_sprites(std::string* error) {
  static std::string capture_error;
  static const SpriteFrame frame = [] {
    PixelKeepingRenderer renderer;
    GameRig rig(renderer);
    if (!build_worst_whole_frame_state(rig, &capture_error)) return SpriteFrame{};
    rig.frames(1);
    SpriteFrame out = capture(renderer, renderer.last_frame());
    if (out.quads.empty() && capture_error.empty()) capture_error = "the worst whole frame drew nothing";
    return out;
  }();
  *error = capture_error;
  return frame;
}

PictureDiff compare_pictures(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  PictureDiff d;
  d.pixels = std::max(a.size(), b.size()) / 4;
  // Buffers of different size count as wholly different: 16 bytes against 8 give 4 pixels, all 4
  // differing by 255.
  if (a.size() != b.size()) {
    d.max_channel_diff = 255;
    d.differing_pixels = d.pixels;
    return d;
  }
  for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
    int worst = 0;
    // A pixel counts once, by its worst colour channel: (10, 20, 30) against (12, 20, 29) gives 2.
    for (std::size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int{a[i + c]} - int{b[i + c]}));
    if (worst > 0) ++d.differing_pixels;
    d.max_channel_diff = std::max(d.max_channel_diff, worst);
  }
  return d;
}

bool same_picture(const PictureDiff& d) {
  // Two empty read-backs compare equal but have no pixels, so they are rejected here. Multiplying
  // keeps the 0.1 % limit in integers: 1000 pixels allow one to differ, 999 allow none.
  return d.pixels > 0 && d.max_channel_diff <= 2 && d.differing_pixels * 1000 <= d.pixels;
}

std::string describe(const PictureDiff& d) {
  return "max channel difference " + std::to_string(d.max_channel_diff) + "/255 on " +
         std::to_string(d.differing_pixels) + " of " + std::to_string(d.pixels) + " pixels";
}

// ---- GLES2

Gles2Replay::Gles2Replay(const SpriteFrame& frame, Log& log, bool one_texture) : renderer_(log), quads_(frame.quads) {
  renderer_.set_viewport(kWindowW, kWindowH);
  for (const auto& t : frame.textures) ids_.push_back(renderer_.create_texture(t.width, t.height, t.rgba.data()));
  for (DrawQuad& q : quads_) {
    // With one_texture, untextured quads get the first texture too, so nothing breaks the batch. A
    // frame without textures falls through and keeps its quads as they are.
    if (one_texture && !ids_.empty()) {
      q.texture = ids_.front();
      q.blend = BlendMode::kAlpha;
    } else if (q.texture != 0) {
      q.texture = ids_[q.texture - 1];
    }
  }
}

Gles2Replay::~Gles2Replay() {
  for (TextureId id : ids_) renderer_.destroy_texture(id);
}

void Gles2Replay::shrink_quads() {
  for (DrawQuad& q : quads_) {
    // Corners run bottom left, bottom right, top left, top right: a first corner at (10, 20) gives
    // (12, 20), (10, 22) and (12, 22). The uv stay, so the same texture area is squeezed in.
    const Vec2 o = q.pos[0];
    q.pos[1] = {o.x + 2, o.y};
    q.pos[2] = {o.x, o.y + 2};
    q.pos[3] = {o.x + 2, o.y + 2};
  }
}

void Gles2Replay::draw_frame() {
  renderer_.begin_frame({static_cast<float>(kWindowW), static_cast<float>(kWindowH)});
  for (const DrawQuad& q : quads_) renderer_.draw(q);
  renderer_.end_frame();
}

// ---- SDL2

namespace {
SDL_Texture* make_sdl_texture(SDL_Renderer* r, int w, int h, const std::uint8_t* rgba) {
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, rgba, w * 4);
  // The game's renderer samples bilinearly; SDL's default is nearest, which is less work.
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}
}  // namespace

SdlReplay::SdlReplay(const SpriteFrame& frame, SDL_Renderer* renderer, int window_h) : renderer_(renderer) {
  for (const auto& t : frame.textures)
    textures_.push_back(make_sdl_texture(renderer_, t.width, t.height, t.rgba.data()));
  // Untextured quads draw a white texel, as the game's renderer does.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  // Added last, so back() finds it and the frame's textures keep index id - 1.
  textures_.push_back(make_sdl_texture(renderer_, 1, 1, white));
  for (const DrawQuad& q : frame.quads) {
    SDL_Texture* texture = q.texture == 0 ? textures_.back() : textures_[q.texture - 1];
    const SDL_BlendMode blend = q.blend == BlendMode::kAdditive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    const int quad = static_cast<int>(vertices_.size() / 4);
    if (runs_.empty() || runs_.back().texture != texture || runs_.back().blend != blend)
      runs_.push_back({texture, blend, quad, 0});
    Run& run = runs_.back();
    // Indices restart at each run because draw_frame passes a pointer to the run's first vertex.
    // For quad 7 in a run starting at quad 5, v is 8 and the indices are 8, 9, 10, 10, 9, 11.
    const int v = (quad - run.first_quad) * 4;
    for (int i : {v, v + 1, v + 2, v + 2, v + 1, v + 3}) indices_.push_back(i);
    ++run.quad_count;
    // The window is the design size, so only y turns over (design space is y up, SDL's y down).
    for (int i = 0; i < 4; ++i) {
      vertices_.push_back(SDL_Vertex{{q.pos[i].x, static_cast<float>(window_h) - q.pos[i].y},
                                     {q.r, q.g, q.b, q.a},
                                     {q.uv[i].x, q.uv[i].y}});
    }
  }
}

// SDL_DestroyRenderer frees its textures too, so the replay must go before the renderer does.
SdlReplay::~SdlReplay() {
  for (SDL_Texture* t : textures_)
    if (t) SDL_DestroyTexture(t);
}

void SdlReplay::draw_frame() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  for (const Run& r : runs_) {
    // SDL keeps the blend mode on the texture, and runs sharing a texture may blend differently,
    // so it is set before each draw.
    SDL_SetTextureBlendMode(r.texture, r.blend);
    SDL_RenderGeometry(renderer_, r.texture, &vertices_[static_cast<std::size_t>(r.first_quad) * 4], r.quad_count * 4,
                       &indices_[static_cast<std::size_t>(r.first_quad) * 6], r.quad_count * 6);
  }
  SDL_RenderFlush(renderer_);
}

std::vector<std::uint8_t> SdlReplay::read_pixels(int width, int height) const {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  // A failed read gives an empty vector, which compare_pictures reports as fully different from a
  // real picture.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), width * 4) != 0) out.clear();
  return out;
}

double timed_frame(Gles2Replay& replay, bool finish) {
  game_window().make_current();
  const auto t0 = Clock::now();
  replay.draw_frame();
  if (finish) gl_finish();
  // The clock is read before presenting, which keeps the wait for the rasteriser out of the
  // result.
  const double t = seconds_since(t0);
  present_game_frame();
  return t;
}

std::vector<std::uint8_t> gles2_picture(Gles2Replay& replay) {
  game_window().make_current();
  replay.draw_frame();
  // Read before presenting, since a buffer swap may leave the back buffer undefined.
  auto pixels = gles2::read_pixels_top_down(kWindowW, kWindowH);
  present_game_frame();
  return pixels;
}

double timed_frame(SdlReplay& replay, SdlRendererWindow& window, bool finish) {
  window.make_current();
  const auto t0 = Clock::now();
  replay.draw_frame();
  if (finish) gl_finish();
  const double t = seconds_since(t0);
  window.present_and_wait();
  return t;
}

}  // namespace dusk::bench
