#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/director.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/particles.h"
#include "engine/scene/sprite.h"
#include "game/app/design.h"
#include "game/app/progress.h"

namespace dusk::game {

class Case_screen;
class FinaleScene;
class HelloWorld;
class LevelSelection;
class SearchScene;
class Screen;

// Hands a tool that plays the game (tests, soaks) the running screen as its own type, so it
// can read the nodes it taps without guessing the type. A finale arrives as a finale only,
// and the help screen as `other`; a visitor overrides what it has a use for.
class ScreenVisitor {
 public:
  virtual ~ScreenVisitor() = default;
  virtual void main_menu(HelloWorld&) {}
  virtual void case_selection(Case_screen&) {}
  virtual void level_selection(LevelSelection&) {}
  virtual void search(SearchScene&) {}
  virtual void finale(FinaleScene&) {}
  virtual void other(Screen&) {}
};

// What every screen of the game shares: the last touch point, and the small helpers for
// building its nodes in design space and writing its debug lines.
class Screen : public Layer {
 public:
  using Layer::Layer;

  virtual void accept(ScreenVisitor& visitor) { visitor.other(*this); }

  // Most screens only note where a touch moved or ended; the searches do more.
  void on_touches_moved(const std::vector<Touch>& touches) override {
    take_touch(touches);
    log_move();
  }
  void on_touches_ended(const std::vector<Touch>& touches) override {
    take_touch(touches);
    log_touch();
  }

 protected:
  // Last touch location, in scene coordinates (origin bottom left, y up).
  Vec2 touch_point;

  // Enables the Back key and touch input (all touches of an event as one set).
  void enable_input() {
    set_keypad_enabled(true);
    set_touch_enabled(true);
  }

  // Takes one touch of the set, converts it and stores it in touch_point.
  void take_touch(const std::vector<Touch>& touches) { touch_point = scene_point(touches.front()); }

  void log_touch() { log("x--->%f,y--->%f", static_cast<double>(touch_point.x), static_cast<double>(touch_point.y)); }
  void log_move() { log("x=%.f   y=%.f", static_cast<double>(touch_point.x), static_cast<double>(touch_point.y)); }
  void log(const char* format, ...) __attribute__((format(printf, 2, 3)));

  void play_effect(std::string_view file);

  // The running game's progress (words, sound flag).
  Progress& progress() const { return game::progress(director()); }

  Vec2 dp(float x, float y) const { return design_point(director(), x, y); }
  float dsx() const { return design_scale_x(director()); }
  float dsy() const { return design_scale_y(director()); }
  float uds() const { return uniform_design_scale(director()); }

  // A sprite at a design point, scaled by the design scale times `k`, added right away.
  Sprite* add_sprite(std::string name, std::string_view file, Vec2 design_pos, float k = 1.0f, int z = 0);
  // A label in `font` at `size`, at a design point, design scale 1, added right away.
  Label* add_label(std::string name, std::string_view text, std::string_view font, float size, Vec2 design_pos,
                   Color3 color, int z = 0);

  bool hit(const Node* n) const { return n->bounding_box().contains(touch_point); }
  static void park(Node* n) { n->set_position(kParked); }
  // Parks a node for the rest of the scene: its running actions stop too, so a flight or a
  // slide under way cannot carry it back onto the screen.
  static void retire(Node* n) {
    n->stop_all_actions();
    park(n);
  }
};

// Wraps a freshly made screen in a new scene: allocate, initialise, hand over, or drop the
// instance when its initialisation fails.
template <class T, class... Args>
std::unique_ptr<Scene> make_scene(Director& director, Args&&... args) {
  auto layer = std::make_unique<T>(director, std::forward<Args>(args)...);
  if (!layer->init()) return nullptr;
  return Scene::with_layer(std::move(layer));
}

}  // namespace dusk::game
