#pragma once

// Where a search room's furniture stands. Each of the ten objects of a scene lies at a place
// the game fixes; the room is laid out around them, so under every object there is the thing
// it lies on: the floor, a crate, a table or cabinet, a shelf on the wall. Planned in the
// 1024 x 768 frame of the background (pixels, y down), from the game's object places and the
// objects' own pictures.

#include <vector>

#include "assets/generator/art.h"

namespace dusk::assets {

enum class Rest { kFloor, kLow, kTable, kTall, kShelf };

struct HidingPlace {
  int object = 0;     // 1 to 10
  Box picture;        // the object's image where the game draws it
  float foot_y = 0;   // the bottom edge of its lowest opaque row
  float foot_x0 = 0;  // its lowest rows' opaque span
  float foot_x1 = 0;
  Rest rest = Rest::kFloor;
  Box surface;  // what it lies on: y0 is the top it stands on, y1 where that thing ends
  Rgba colour;  // the object's mean colour, which what it lies on keeps clear of
};

struct RoomPlan {
  float floor_y = 0;  // where the wall meets the floor
  std::vector<HidingPlace> places;
};

// The plan of a search scene (level 3: the finale's search); a scene without objects gets
// only its floor line.
RoomPlan plan_room(const Kit& kit, int case_number, int level);

// How far below the wall line furniture standing against the wall puts its feet.
inline constexpr float kFootDepth = 12;

}  // namespace dusk::assets
