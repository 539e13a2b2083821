/*
 * Captures the sprites of a heavy game frame and draws them again through the GLES2 renderer and
 * through SDL2, so that pictures can be compared and times measured. A capture runs the game on a
 * renderer that keeps pixels in memory, then copies quads and textures into a SpriteFrame whose
 * texture ids are 1-based indices into its own list. Each replay uploads that list and translates
 * the quads in its constructor, which keeps this work out of draw_frame. The timed_frame functions
 * stop the clock before they present.
 */
#include "bench/sprite_replay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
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
      // The size is read before the push below, so the first texture gets id 1 and sits at index
      // 0; id 0 stays free to mean untextured.
      auto [it, fresh] = remap.try_emplace(q.texture, static_cast<TextureId>(out.textures.size() + 1));
      // The pixels are copied, so the captured frame can outlive the renderer it came from.
      if (fresh) out.textures.push_back(*renderer.pixels(q.texture));
      q.texture = it->second;
    }
    out.quads.push_back(q);
  }
  return out;
}
}  // namespace

const SpriteFrame& busiest_sprites(std::string* error) {
  // The capture runs once per process, so its message is kept in a static as well and handed to
  // every later caller.
  static std::string capture_error;
  static const SpriteFrame frame = [] {
    PixelKeepingRenderer renderer;
    GameRig rig(renderer);
    game::FinaleScene* f = build_busiest_state(rig, &capture_error);
    if (!f) return SpriteFrame{};
    std::vector<DrawQuad> best;
    while (still_busiest(*f)) {
      rig.frames(1);
      // The renderer clears its quads when the next frame begins, so the best list is copied.
      // Among frames of equal size the earliest stays.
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
  // A failed read-back arrives as an empty vector and lands here, counted as different in every
  // pixel.
  if (a.size() != b.size()) {
    d.max_channel_diff = 255;
    d.differing_pixels = d.pixels;
    return d;
  }
  for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
    int worst = 0;
    // Only red, green and blue are compared; a difference in alpha alone goes unnoticed.
    for (std::size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int{a[i + c]} - int{b[i + c]}));
    if (worst > 0) ++d.differing_pixels;
    d.max_channel_diff = std::max(d.max_channel_diff, worst);
  }
  return d;
}

bool same_picture(const PictureDiff& d) {
  // At most one pixel in a thousand may differ, and by no more than 2 per channel. At 1024 x 768,
  // or 786432 pixels, 786 differing pixels pass and 787 fail. Two empty pictures are not the same
  // picture.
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
    // Untextured quads are given the first texture too, so no change of texture or blend is left
    // between quads.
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
    // Every quad keeps its bottom left corner but becomes 2 x 2, so the quad count stays while the
    // area to fill nearly vanishes.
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

SdlCopy to_sdl_copy(const DrawQuad& q, SDL_Texture* texture, int tex_w, int tex_h, int window_h) {
  // Corners bottom left, bottom right, top left, top right in design space (y up); the
  // window is the design size, so only y turns over.
  const auto flip_y = [window_h](Vec2 p) { return Vec2{p.x, static_cast<float>(window_h) - p.y}; };
  const Vec2 bl = flip_y(q.pos[0]), br = flip_y(q.pos[1]), tl = flip_y(q.pos[2]), tr = flip_y(q.pos[3]);
  const float ax = br.x - bl.x, ay = br.y - bl.y;  // along the bottom edge
  const float ux = tl.x - bl.x, uy = tl.y - bl.y;  // up the left edge
  // Edge lengths give the size whatever the rotation. A copy can express only a rotated rectangle,
  // so any skew in the quad would be lost.
  const float w = std::hypot(ax, ay), h = std::hypot(ux, uy);
  const Vec2 c{(bl.x + br.x + tl.x + tr.x) / 4, (bl.y + br.y + tl.y + tr.y) / 4};
  SdlCopy out;
  out.texture = texture;
  // SDL turns a copy about the centre of dst when no centre is passed, so the unrotated box is
  // placed round the quad's centre: centre (100, 50) with size 40 x 20 gives a corner at (80, 40).
  out.dst = {c.x - w / 2, c.y - h / 2, w, h};
  // SDL's angle is in degrees, clockwise. A bottom edge rising to the right at 45 degrees has ax =
  // 10, ay = -10 here and gives -45.
  out.angle = std::atan2(ay, ax) * 180.0 / std::numbers::pi;
  // In a y-down window "up" has a negative cross product with "along"; positive is a mirror.
  int flip = ax * uy - ay * ux > 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
  if (q.uv[0].x > q.uv[1].x) flip ^= SDL_FLIP_HORIZONTAL;
  // The top normally has the smaller v. Exclusive or lets a mirrored quad with reversed v cancel
  // out to no flip.
  if (q.uv[2].y > q.uv[0].y) flip ^= SDL_FLIP_VERTICAL;
  out.flip = static_cast<SDL_RendererFlip>(flip);
  const float u0 = std::min(q.uv[0].x, q.uv[1].x), u1 = std::max(q.uv[0].x, q.uv[1].x);
  const float v0 = std::min(q.uv[0].y, q.uv[2].y), v1 = std::max(q.uv[0].y, q.uv[2].y);
  const auto px = [](float f, int size) { return static_cast<int>(std::lround(f * static_cast<float>(size))); };
  // On a 64 texel wide texture, u from 0.25 to 0.75 gives x = 16 and a width of 32. The minimum of
  // 1 keeps a span that rounds to nothing from becoming an empty source.
  out.src = {px(u0, tex_w), px(v0, tex_h), std::max(1, px(u1 - u0, tex_w)), std::max(1, px(v1 - v0, tex_h))};
  out.r = q.r;
  out.g = q.g;
  out.b = q.b;
  out.a = q.a;
  out.blend = q.blend == BlendMode::kAdditive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  return out;
}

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
  // Added last, so captured textures keep index id - 1 and back() finds this one.
  textures_.push_back(make_sdl_texture(renderer_, 1, 1, white));
  for (const DrawQuad& q : frame.quads) {
    if (q.texture == 0) {
      copies_.push_back(to_sdl_copy(q, textures_.back(), 1, 1, window_h));
    } else {
      const auto& t = frame.textures[q.texture - 1];
      copies_.push_back(to_sdl_copy(q, textures_[q.texture - 1], t.width, t.height, window_h));
    }
  }
}

SdlReplay::~SdlReplay() {
  for (SDL_Texture* t : textures_)
    if (t) SDL_DestroyTexture(t);
}

void SdlReplay::draw_frame() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  for (const SdlCopy& c : copies_) {
    // Modulation and blend belong to the texture, not to the copy, so they are set again for every
    // quad that shares it.
    SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(c.texture, c.a);
    SDL_SetTextureBlendMode(c.texture, c.blend);
    SDL_RenderCopyExF(renderer_, c.texture, &c.src, &c.dst, c.angle, nullptr, c.flip);
  }
  // Batched copies are only queued until here; without the flush their GL calls would fall into
  // the untimed present.
  SDL_RenderFlush(renderer_);
}

std::vector<std::uint8_t> SdlReplay::read_pixels(int width, int height) const {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), width * 4) != 0) out.clear();
  return out;
}

double timed_frame(Gles2Replay& replay, bool finish) {
  // Switching context comes before the clock starts, so its cost is not counted.
  game_window().make_current();
  const auto t0 = Clock::now();
  replay.draw_frame();
  if (finish) gl_finish();
  const double t = seconds_since(t0);
  present_game_frame();
  return t;
}

double timed_frame(SdlReplay& replay, SdlRendererWindow& window, bool finish) {
  const auto t0 = Clock::now();
  replay.draw_frame();  // SDL makes its own context current
  if (finish) gl_finish();
  const double t = seconds_since(t0);
  // The time is already taken, so the wait here only keeps this frame's drawing out of the next
  // measurement.
  window.present_and_wait();
  return t;
}

}  // namespace dusk::bench
