/*
 * Owns the running scene and the services around it, and drives them frame by frame. main_loop
 * advances the scene's nodes, then the scheduler's timers, then swaps in a scene waiting in
 * pending_, and finally draws. Touches and the back key go to the running scene's layer if it
 * accepts them. Scene changes requested while a scene is running are held until that point in
 * main_loop, so the old scene is not destroyed while its own code is on the stack.
 */
#include "engine/scene/director.h"

#include <algorithm>

#include "engine/ports/log.h"
#include "engine/ports/renderer.h"
#include "engine/resources/font.h"
#include "engine/resources/texture_cache.h"
#include "engine/scene/layer.h"
#include "engine/scene/notification_center.h"
#include "engine/scene/particle_config_cache.h"
#include "engine/scene/scheduler.h"

namespace dusk {

// The caches read from services_ because the parameter has been moved from by then. Members are
// initialised in the order of their declaration, so services_ has to be declared before them.
Director::Director(Services services)
    : services_(std::move(services)),
      scheduler_(std::make_unique<Scheduler>()),
      textures_(std::make_unique<TextureCache>(services_.renderer, services_.log, services_.assets_dir)),
      fonts_(std::make_unique<FontCache>(services_.log, services_.assets_dir)),
      particle_configs_(std::make_unique<ParticleConfigCache>(services_.log, services_.assets_dir)),
      notifications_(std::make_unique<NotificationCenter>()) {}

// The body runs before the members are destroyed, so the scheduler and caches still exist while
// the scenes go.
Director::~Director() {
  // Scenes first: their nodes unschedule timers and release textures on the way out.
  pending_.reset();
  running_.reset();
}

void Director::set_frame_size(Size pixels) {
  // No screen has sides beyond this (the desktop's --size takes no more either), and the
  // viewport wants ints: a host that passes a wild size gets a big but sound surface.
  static constexpr float kMaxSide = 16384;
  auto side = [](float v) { return v > 0 ? std::min(v, kMaxSide) : 0.0f; };  // NaN: 0
  const Size clamped{side(pixels.width), side(pixels.height)};
  // NaN is unequal to everything, so a NaN side is reported too.
  if (clamped.width != pixels.width || clamped.height != pixels.height)
    log_format(services_.log, "director: a %gx%g surface is outside 0 to 16384 pixels a side; using %gx%g",
               static_cast<double>(pixels.width), static_cast<double>(pixels.height),
               static_cast<double>(clamped.width), static_cast<double>(clamped.height));
  pixels = clamped;
  frame_size_ = pixels;
  services_.renderer.set_viewport(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
}

void Director::set_design_resolution(Size design, ResolutionPolicy) { design_size_ = design; }

// Scales from surface pixels to win_size() units and turns y round, so that it grows upwards. With
// a 960x640 surface and a 480x320 window size, (100, 40) becomes (50, (640 - 40) * 0.5) = (50,
// 300). A side of 0 leaves its axis unscaled.
Vec2 Director::convert_to_gl(Vec2 v) const {
  const Size w = win_size();
  const float fx = frame_size_.width > 0 ? w.width / frame_size_.width : 1.0f;
  const float fy = frame_size_.height > 0 ? w.height / frame_size_.height : 1.0f;
  return {v.x * fx, (frame_size_.height - v.y) * fy};
}

// Multiplied before divided, so that on a surface of the design size a point comes back
// exactly, whatever its digits.
Vec2 Director::convert_to_view(Vec2 p) const {
  const Size w = win_size();
  const float x = w.width > 0 ? p.x * frame_size_.width / w.width : p.x;
  const float y = w.height > 0 ? p.y * frame_size_.height / w.height : p.y;
  return {x, frame_size_.height - y};
}

// The first scene runs at once, as there is nothing to tear down; with one already running this is
// an ordinary replacement.
void Director::run_with_scene(std::unique_ptr<Scene> scene) {
  if (!scene) return;
  if (running_) {
    replace_scene(std::move(scene));
    return;
  }
  running_ = std::move(scene);
  if (on_scene_changed) on_scene_changed(*running_);
}

void Director::replace_scene(std::unique_ptr<Scene> scene) {
  if (!scene) return;
  // The previous request, if any, is dropped here: it never ran.
  pending_ = std::move(scene);
}

bool Director::in_running_scene(const Node* n) const {
  while (n && n->parent()) n = n->parent();
  // The loop has climbed to the root, which is compared by address. Null, detached nodes and nodes
  // of a waiting scene all give false.
  return n && n == running_.get();
}

void Director::main_loop(double dt, bool draw) {
  // While paused or ended, nothing moves, no frame is counted and a waiting scene stays waiting.
  if (!animating_ || ended_) return;
  ++frames_;
  if (running_) running_->advance_tree(dt);
  // The test is handed over as a callback, so the scheduler can ask about a node at the moment it
  // matters during the update.
  scheduler_->update(dt, [this](const Node* n) { return in_running_scene(n); });
  if (pending_) {
    // running_ already holds the new scene when the old one is destroyed, so code run by its
    // destructors sees a valid scene. Textures are released after that, once the old nodes have
    // let go of theirs and the new scene has had the chance to take its own.
    std::unique_ptr<Scene> old = std::move(running_);
    running_ = std::move(pending_);
    old.reset();
    textures_->release_unused();
    if (on_scene_changed) on_scene_changed(*running_);
  }
  if (draw) draw_frame();
}

void Director::draw_frame() {
  // Done before begin_frame, and also for a renderer that reads no quads.
  textures_->upload_decoded();
  Renderer& r = services_.renderer;
  r.set_cull_area(win_size());
  r.begin_frame(win_size());
  // Such a renderer still gets a matching begin and end, but the walk through the tree is saved.
  if (!r.reads_quads()) {
    r.end_frame();
    return;
  }
  if (running_) running_->draw_tree(r, Affine{});
  if (display_stats_) {
    // The statistics box: a dark strip in the lower-left corner, over everything.
    DrawQuad q = make_quad(Affine{}, {{0, 0}, {96, 36}}, 0, {20, 20, 20}, 200);
    r.submit(q);
  }
  r.end_frame();
}

// Null before the first scene. A waiting scene gets no input until main_loop has made it the
// running one.
Layer* Director::input_layer() const { return running_ ? running_->layer() : nullptr; }

void Director::touches_began(const std::vector<Touch>& t) {
  // An empty list is never passed on, so layers can rely on at least one touch.
  if (Layer* l = input_layer(); l && l->touch_enabled() && !t.empty()) l->on_touches_began(t);
}
void Director::touches_moved(const std::vector<Touch>& t) {
  if (Layer* l = input_layer(); l && l->touch_enabled() && !t.empty()) l->on_touches_moved(t);
}
void Director::touches_ended(const std::vector<Touch>& t) {
  if (Layer* l = input_layer(); l && l->touch_enabled() && !t.empty()) l->on_touches_ended(t);
}
void Director::touches_cancelled(const std::vector<Touch>& t) {
  if (Layer* l = input_layer(); l && l->touch_enabled() && !t.empty()) l->on_touches_cancelled(t);
}
void Director::back_key() {
  // Depends on the keypad setting alone; a layer with touches switched off can still receive the
  // key.
  if (Layer* l = input_layer(); l && l->keypad_enabled()) l->on_back_key();
}

void Director::invalidate_graphics_state() { services_.renderer.invalidate_state(); }
void Director::reload_default_shaders() { services_.renderer.reload_shaders(); }
void Director::reinit_primitives() { services_.renderer.reset_primitives(); }
void Director::reload_all_textures() { textures_->reload_all(); }
void Director::restore_default_graphics() { services_.renderer.restore_defaults(); }

}  // namespace dusk
