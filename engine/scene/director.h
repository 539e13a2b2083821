#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/ports/services.h"

namespace dusk {

class FontCache;
class Layer;
class Node;
class NotificationCenter;
class ParticleConfigCache;
class Scene;
class Scheduler;
class TextureCache;
struct Touch;

enum class ResolutionPolicy { kExactFit };

// Runs one scene at a time and drives its frame: actions, timers, a pending scene swap, draw.
// There is one per process in the game, passed explicitly; nothing here is a global.
class Director {
 public:
  explicit Director(Services services);
  ~Director();
  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

  // ---- view and design space
  bool has_view() const { return has_view_; }
  void attach_view() { has_view_ = true; }
  // The physical surface in pixels.
  void set_frame_size(Size pixels);
  Size frame_size() const { return frame_size_; }
  // From now on win_size() is the design size and the design space is stretched over the frame.
  void set_design_resolution(Size design, ResolutionPolicy policy);
  Size win_size() const { return design_size_.width > 0 ? design_size_ : frame_size_; }
  // View pixels (origin top left) to scene coordinates (origin bottom left, y up).
  Vec2 convert_to_gl(Vec2 view_point) const;
  // Scene coordinates to view pixels; the inverse of convert_to_gl (used by replay scripts).
  Vec2 convert_to_view(Vec2 scene_point) const;

  void set_display_stats(bool on) { display_stats_ = on; }
  bool display_stats() const { return display_stats_; }
  void set_animation_interval(double seconds) { animation_interval_ = seconds; }
  double animation_interval() const { return animation_interval_; }

  // ---- animation loop (background / foreground)
  void stop_animation() { animating_ = false; }
  void start_animation() { animating_ = true; }
  bool is_animating() const { return animating_; }

  // ---- scenes
  void run_with_scene(std::unique_ptr<Scene> scene);
  // Deferred: the swap happens in the next frame, after its actions and timers; the last
  // request before then wins. The old scene lives until the swap.
  void replace_scene(std::unique_ptr<Scene> scene);
  Scene* running_scene() const { return running_.get(); }
  Scene* pending_scene() const { return pending_.get(); }
  void end() { ended_ = true; }
  bool ended() const { return ended_; }
  // Called right after a scene has become the running one (traces).
  std::function<void(Scene&)> on_scene_changed;

  // ---- one frame of dt seconds; does nothing while the animation loop is stopped. A host
  // that will not show the frame (a fast replay between two presented frames) may skip its
  // draw: drawing changes no state.
  void main_loop(double dt, bool draw = true);
  // Draws the running scene without advancing anything.
  void draw_frame();
  long frames() const { return frames_; }

  // ---- input, delivered to the running scene's layer
  void touches_began(const std::vector<Touch>& touches);
  void touches_moved(const std::vector<Touch>& touches);
  void touches_ended(const std::vector<Touch>& touches);
  void touches_cancelled(const std::vector<Touch>& touches);
  void back_key();

  // ---- graphics-context restore, step by step
  void invalidate_graphics_state();
  void reload_default_shaders();
  void reinit_primitives();
  void reload_all_textures();
  void restore_default_graphics();

  // ---- services
  Scheduler& scheduler() { return *scheduler_; }
  TextureCache& textures() { return *textures_; }
  FontCache& fonts() { return *fonts_; }
  // Particle property lists, read once per file and shared by every emitter.
  ParticleConfigCache& particle_configs() { return *particle_configs_; }
  NotificationCenter& notifications() { return *notifications_; }
  Renderer& renderer() { return services_.renderer; }
  Audio& audio() { return services_.audio; }
  SettingsStore& store() { return services_.store; }
  HostBridge& host() { return services_.host; }
  Log& logger() { return services_.log; }
  Random& random() { return services_.random; }
  const std::string& assets_dir() const { return services_.assets_dir; }

  // ---- one opaque slot for the application's own state (its owner sets and clears it and
  // reads it back through its own typed lookup), so the engine names no application type.
  void set_app_state(void* state) { app_state_ = state; }
  void* app_state() const { return app_state_; }

 private:
  Layer* input_layer() const;
  bool in_running_scene(const Node* n) const;

  Services services_;
  // Held by pointer so that this header names them without including them.
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<FontCache> fonts_;
  std::unique_ptr<ParticleConfigCache> particle_configs_;
  std::unique_ptr<NotificationCenter> notifications_;
  bool has_view_ = false;
  Size frame_size_;
  Size design_size_;
  bool display_stats_ = true;
  double animation_interval_ = 1.0 / 60.0;
  bool animating_ = true;
  bool ended_ = false;
  long frames_ = 0;
  std::unique_ptr<Scene> running_;
  std::unique_ptr<Scene> pending_;
  void* app_state_ = nullptr;
};

}  // namespace dusk
