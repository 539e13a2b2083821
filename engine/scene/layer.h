#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/node.h"

namespace dusk {

// One touch as the host delivers it: an id and a location in view pixels (origin top left).
struct Touch {
  int id = 0;
  Vec2 location;
};

// A screen's root node: receives all touches of an event together and the device Back key,
// once enabled. Sits at the origin and spans the window.
class Layer : public Node {
 public:
  explicit Layer(Director& director);

  // The screen's class name, shown in traces ("HelloWorld", "case1_leevl2").
  virtual std::string_view class_name() const = 0;

  void set_touch_enabled(bool on) { touch_enabled_ = on; }
  bool touch_enabled() const { return touch_enabled_; }
  void set_keypad_enabled(bool on) { keypad_enabled_ = on; }
  bool keypad_enabled() const { return keypad_enabled_; }

  virtual void on_touches_began(const std::vector<Touch>& /*touches*/) {}
  virtual void on_touches_moved(const std::vector<Touch>& /*touches*/) {}
  virtual void on_touches_ended(const std::vector<Touch>& /*touches*/) {}
  virtual void on_touches_cancelled(const std::vector<Touch>& touches) { on_touches_ended(touches); }
  virtual void on_back_key() {}

  // A touch's location in scene coordinates (origin bottom left, y up, design units).
  Vec2 scene_point(const Touch& touch) const;

 private:
  bool touch_enabled_ = false;
  bool keypad_enabled_ = false;
};

// The root of what the director runs: holds one layer.
class Scene : public Node {
 public:
  explicit Scene(Director& director);
  // Wraps a layer that has been initialised; null stays null.
  static std::unique_ptr<Scene> with_layer(std::unique_ptr<Layer> layer);

  Layer* layer() const { return layer_; }

 private:
  Layer* layer_ = nullptr;
};

}  // namespace dusk
