#pragma once

#include <cmath>

#include "engine/scene/node.h"
#include "game/app/design.h"

namespace dusk::test {

// The node stands at design point (x, y), to a hundredth of a point.
inline bool at(const Node* n, float x, float y) {
  return std::abs(n->position().x - x) < 0.01f && std::abs(n->position().y - y) < 0.01f;
}
// The node waits off-screen at the parking point the screens move unused nodes to.
inline bool parked(const Node* n) { return n && at(n, game::kParked.x, game::kParked.y); }

}  // namespace dusk::test
