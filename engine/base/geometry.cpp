/*
 * Boxes a transformed rectangle by mapping all four corners and taking their extremes, so a turned
 * or mirrored one still gets a box with non-negative sides.
 */
#include "engine/base/geometry.h"

#include <algorithm>

namespace dusk {

Rect transform_rect(const Affine& t, const Rect& r) {
  const Vec2 p[4] = {t.apply({r.min_x(), r.min_y()}), t.apply({r.max_x(), r.min_y()}),
                     t.apply({r.min_x(), r.max_y()}), t.apply({r.max_x(), r.max_y()})};
  float lx = p[0].x, hx = p[0].x, ly = p[0].y, hy = p[0].y;
  for (const Vec2& q : p) {
    lx = std::min(lx, q.x);
    hx = std::max(hx, q.x);
    ly = std::min(ly, q.y);
    hy = std::max(hy, q.y);
  }
  return {{lx, ly}, {hx - lx, hy - ly}};
}

}  // namespace dusk
