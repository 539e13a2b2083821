#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/ports/renderer.h"
#include "engine/scene/actions.h"
#include "engine/scene/scheduler.h"

namespace dusk {

class Director;

// The scene graph's element. Position is the anchor point's place in the parent; rotation is
// in degrees, clockwise as seen; opacity 0-255 applies to the node itself. Children draw by
// z-order, then in the order they were added. A node owns its children, its running actions
// and (through the scheduler) its timers, and releases all of them when it dies.
class Node {
 public:
  explicit Node(Director& director);
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  Director& director() const { return *director_; }

  // The member name in the game code ("play_button", "objects[3]"), shown by the scene dump.
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& name() const { return name_; }

  void set_position(Vec2 p) {
    position_ = p;
    local_dirty_ = true;
  }
  void set_position(float x, float y) { set_position({x, y}); }
  Vec2 position() const { return position_; }
  void set_anchor(Vec2 a) {
    anchor_ = a;
    local_dirty_ = true;
  }
  Vec2 anchor() const { return anchor_; }
  void set_scale(float s) { set_scale(s, s); }
  void set_scale(float sx, float sy) {
    scale_x_ = sx;
    scale_y_ = sy;
    local_dirty_ = true;
  }
  void set_scale_x(float s) { set_scale(s, scale_y_); }
  void set_scale_y(float s) { set_scale(scale_x_, s); }
  float scale_x() const { return scale_x_; }
  float scale_y() const { return scale_y_; }
  void set_rotation(float degrees) {
    rotation_ = degrees;
    local_dirty_ = true;
  }
  float rotation() const { return rotation_; }
  void set_opacity(std::uint8_t o) { opacity_ = o; }
  std::uint8_t opacity() const { return opacity_; }
  void set_color(Color3 c) { color_ = c; }
  Color3 color() const { return color_; }
  void set_visible(bool v) { visible_ = v; }
  bool visible() const { return visible_; }
  int z_order() const { return z_order_; }
  Size content_size() const { return content_size_; }
  void set_content_size(Size s) {
    content_size_ = s;
    local_dirty_ = true;
  }

  // Adds a child and returns it, typed, for the caller to keep as a member.
  template <class T>
  T* add_child(std::unique_ptr<T> child, int z = 0) {
    T* raw = child.get();
    insert_child(std::move(child), z);
    return raw;
  }
  // Children in drawing order.
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  Node* parent() const { return parent_; }

  // Local-to-parent transform: position, rotation, scale, then the anchor offset.
  Affine node_to_parent() const;
  // Axis-aligned box of the displayed rectangle in the parent's coordinates.
  Rect bounding_box() const;

  void run_action(ActionPtr action);
  void stop_all_actions();
  std::size_t running_action_count() const { return actions_.size(); }

  // Timers keyed by (this node, member function). interval 0 runs every frame.
  template <class T>
  void schedule(void (T::*fn)(), double interval = 0) {
    arm(
        TimerKey::of(this, fn), [this, fn] { (static_cast<T*>(this)->*fn)(); }, interval, false);
  }
  template <class T>
  void schedule_once(void (T::*fn)(), double delay) {
    arm(
        TimerKey::of(this, fn), [this, fn] { (static_cast<T*>(this)->*fn)(); }, delay, true);
  }
  template <class T>
  void unschedule(void (T::*fn)()) {
    disarm(TimerKey::of(this, fn));
  }
  template <class T>
  bool is_scheduled(void (T::*fn)()) const {
    return armed(TimerKey::of(this, fn));
  }

  // One frame of this subtree: actions (and, in subclasses, simulations such as particles).
  void advance_tree(double dt);
  // Emits this subtree's quads in drawing order.
  void draw_tree(Renderer& renderer, const Affine& parent_world) const;

  // What the scene dump prints after the name: "image=FILE", "text=\"...\"", "particles=FILE".
  virtual std::string describe() const { return {}; }

 protected:
  // Per-frame simulation beyond actions (particle emitters).
  virtual void advance_self(double /*dt*/) {}
  // Emits this node's own quads; `world` maps content coordinates to design space.
  virtual void draw_self(Renderer& /*renderer*/, const Affine& /*world*/) const {}

 private:
  void insert_child(std::unique_ptr<Node> child, int z);
  void arm(const TimerKey& key, std::function<void()> fn, double interval, bool once);
  void disarm(const TimerKey& key);
  bool armed(const TimerKey& key) const;

  Director* director_;
  Node* parent_ = nullptr;
  std::string name_;
  Vec2 position_;
  Vec2 anchor_{0.5f, 0.5f};
  float scale_x_ = 1, scale_y_ = 1;
  float rotation_ = 0;
  std::uint8_t opacity_ = 255;
  Color3 color_;
  bool visible_ = true;
  int z_order_ = 0;
  Size content_size_;
  // node_to_parent() is asked for every node on every frame; most nodes stand still.
  mutable Affine local_;
  mutable bool local_dirty_ = true;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<ActionPtr> actions_;
};

// Builds a colour-tinted, opacity-applied quad for a texture region of a node.
DrawQuad make_quad(const Affine& world, Rect local, TextureId texture, Color3 color, std::uint8_t opacity);

}  // namespace dusk
