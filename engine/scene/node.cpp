/*
 * Keeps the scene graph and turns it into frames. advance_tree() moves time forward from parent to
 * children, and draw_tree() later walks the same tree, multiplying each node's local transform
 * into its parent's. The local transform is cached until a setter marks it dirty. Timers are not
 * run here: they live in the director's scheduler, keyed by node.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/director.h"

namespace dusk {

Node::Node(Director& director) : director_(&director) {}

Node::~Node() {
  // Timer callbacks hold a raw `this`, so they must be gone before the node is; the director's
  // scheduler must still exist at this point.
  director_->scheduler().unschedule_all(this);
  actions_.clear();
  children_.clear();
}

void Node::insert_child(std::unique_ptr<Node> child, int z) {
  child->parent_ = this;
  child->z_order_ = z;
  // Kept sorted by z; equal z keeps the order of arrival.
  auto pos = std::upper_bound(children_.begin(), children_.end(), z,
                              [](int zz, const std::unique_ptr<Node>& c) { return zz < c->z_order_; });
  // Inserting z 0 into 0, 0, 1 lands after both zeros and before the 1.
  children_.insert(pos, std::move(child));
}

Affine Node::node_to_parent() const {
  if (!local_dirty_) return local_;
  // Clockwise as seen with y up is a negative mathematical angle. Most nodes never turn;
  // skipping the trigonometry for them is a sizeable part of a frame.
  float c = 1, s = 0;
  if (rotation_ != 0) {
    // At 90 degrees c is 0 and s is -1, so the local x axis points down: a clockwise turn.
    const double rad = -static_cast<double>(rotation_) * std::numbers::pi / 180.0;
    c = static_cast<float>(std::cos(rad));
    s = static_cast<float>(std::sin(rad));
  }
  const float ax = anchor_.x * content_size_.width;
  const float ay = anchor_.y * content_size_.height;
  Affine& t = local_;
  t.a = c * scale_x_;
  t.b = s * scale_x_;
  t.c = -s * scale_y_;
  t.d = c * scale_y_;
  // Chosen so that the anchor point lands on position_. With position (100, 50), size 40x20,
  // anchor 0.5, scale 2 and no rotation, the origin goes to (60, 30) and the local point (20, 10)
  // to (100, 50).
  t.tx = position_.x - (t.a * ax + t.c * ay);
  t.ty = position_.y - (t.b * ax + t.d * ay);
  local_dirty_ = false;
  return t;
}

Rect Node::bounding_box() const { return transform_rect(node_to_parent(), {{0, 0}, content_size_}); }

void Node::run_action(ActionPtr action) {
  action->start(*this);
  actions_.push_back(std::move(action));
}

void Node::stop_all_actions() {
  for (auto& a : actions_) a->stop();
  actions_.clear();
}

void Node::advance_tree(double dt) {
  if (!actions_.empty()) {
    for (auto& a : actions_) a->advance(dt);
    // Finished actions leave only after all have advanced, so the loop above never runs over a
    // shrinking list.
    actions_.erase(std::remove_if(actions_.begin(), actions_.end(), [](const ActionPtr& a) { return a->done(); }),
                   actions_.end());
  }
  advance_self(dt);
  for (auto& c : children_) c->advance_tree(dt);
}

void Node::draw_tree(Renderer& renderer, const Affine& parent_world) const {
  if (!visible_) return;
  const Affine world = parent_world * node_to_parent();
  auto it = children_.begin();
  // The list is sorted, so one iterator splits it: negative z goes behind this node's own quads,
  // the rest in front.
  for (; it != children_.end() && (*it)->z_order_ < 0; ++it) (*it)->draw_tree(renderer, world);
  draw_self(renderer, world);
  for (; it != children_.end(); ++it) (*it)->draw_tree(renderer, world);
}

void Node::arm(const TimerKey& key, std::function<void()> fn, double interval, bool once) {
  director_->scheduler().schedule(key, std::move(fn), interval, once);
}
void Node::disarm(const TimerKey& key) { director_->scheduler().unschedule(key); }
bool Node::armed(const TimerKey& key) const { return director_->scheduler().is_scheduled(key); }

DrawQuad make_quad(const Affine& world, Rect local, TextureId texture, Color3 color, std::uint8_t opacity) {
  DrawQuad q;
  q.texture = texture;
  // One corner through the transform, the others by the transformed edges.
  const Vec2 origin = world.apply({local.min_x(), local.min_y()});
  const Vec2 across{world.a * local.size.width, world.b * local.size.width};
  const Vec2 up{world.c * local.size.height, world.d * local.size.height};
  // Corner order is min-min, max x, max y, then both max; texture coordinates must follow the same
  // order.
  q.pos[0] = origin;
  q.pos[1] = origin + across;
  q.pos[2] = origin + up;
  q.pos[3] = origin + across + up;
  q.r = color.r;
  q.g = color.g;
  q.b = color.b;
  q.a = opacity;
  return q;
}

}  // namespace dusk
