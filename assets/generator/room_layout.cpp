/*
 * Works out, for one scene, what each object rests on and at what height the wall meets the floor.
 * The objects' fixed positions come first: each picture is rendered and measured for its feet, the
 * feet together decide the floor line, and only then can each foot's height above that line choose
 * a kind of support and its box. A last pass joins neighbouring supports. Everything is in frame
 * pixels with y down, so a smaller y is higher up.
 */
#include "assets/generator/room_layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/generator/art_icons.h"
#include "assets/generator/raster.h"
#include "game/finale/case_records.h"
#include "game/level/level_records.h"

namespace dusk::assets {
namespace {

constexpr float kFrameWidth = 1024, kFrameHeight = 768;

struct SceneObjects {
  std::string_view family;
  const game::ObjectLayout* places = nullptr;
};

// The result points into the game's record instead of copying it; `places` stays null when no
// record is found, and the plan then has a floor line but no objects.
SceneObjects scene_objects(int case_number, int level) {
  if (level == 3) {
    const game::CaseRecord& r = game::case_record(case_number);
    return {r.image_family, &r.objects};
  }
  if (const game::LevelRecord* r = game::find_level_record(case_number, level)) return {r->image_family, &r->layout};
  return {};
}

// Where the object's picture lies and where its lowest opaque pixels stand.
bool measure(const Kit& kit, std::string_view family, int k, Vec2 at, HidingPlace* out) {
  // `k` counts from 1, as in the asset names, while the icon list counts from 0.
  const AssetEntry* e = find_asset(std::string(family) + "-obb-" + std::to_string(k) + ".png");
  const std::span<const IconName> icons = object_icons(family);
  if (!e || icons.size() < static_cast<std::size_t>(k)) return false;
  const Canvas icon = render_icon(kit.icons, icons[static_cast<std::size_t>(k - 1)], e->width, e->height);
  // `at` is the picture's centre with y measured up from the bottom: at.y 268 and height 100 give
  // top 768 - 268 - 50 = 450.
  const float left = at.x - e->width / 2.0f, top = kFrameHeight - at.y - e->height / 2.0f;
  out->object = k;
  out->picture = {left, top, left + e->width, top + e->height};
  int lowest = -1;
  for (int y = e->height - 1; y >= 0 && lowest < 0; --y) {
    for (int x = 0; x < e->width; ++x) {
      // Pixels under a quarter opaque are ignored, so a soft edge does not lower the foot.
      if (icon.at(x, y).a >= 64) {
        lowest = y;
        break;
      }
    }
  }
  if (lowest < 0) return false;
  int x0 = e->width, x1 = -1;
  // Four rows are scanned, because the lowest alone may be just the tip of a curve.
  for (int y = std::max(0, lowest - 3); y <= lowest; ++y) {
    for (int x = 0; x < e->width; ++x) {
      if (icon.at(x, y).a >= 64) x0 = std::min(x0, x), x1 = std::max(x1, x);
    }
  }
  float sum[3] = {0, 0, 0}, weight = 0;
  for (int y = 0; y < e->height; ++y) {
    for (int x = 0; x < e->width; ++x) {
      const Rgba c = icon.at(x, y);
      const float a = c.a / 255.0f;
      // Weighting by alpha keeps transparent pixels from darkening the mean.
      sum[0] += c.r * a, sum[1] += c.g * a, sum[2] += c.b * a, weight += a;
    }
  }
  if (weight > 0)
    out->colour =
        rgb(static_cast<int>(sum[0] / weight), static_cast<int>(sum[1] / weight), static_cast<int>(sum[2] / weight));
  out->foot_y = top + lowest + 1;
  out->foot_x0 = left + x0;
  out->foot_x1 = left + x1 + 1;
  return true;
}

// The wall line: near the room's own pick, but where no object's foot falls just around it
// (an object standing on the skirting, or on a board too thin to read, looks misplaced).
float choose_floor(const std::vector<HidingPlace>& places, float wanted) {
  float best = wanted;
  int best_cost = 1 << 20;
  for (float f = kFrameHeight * 0.60f; f <= kFrameHeight * 0.75f; f += 2) {
    int cost = 0;
    // The window matches rest_on: with f = 520, feet from 504 up to but not including 528 count
    // against it.
    for (const HidingPlace& p : places) cost += p.foot_y >= f - 16 && p.foot_y < f + 8;
    if (cost < best_cost || (cost == best_cost && std::fabs(f - wanted) < std::fabs(best - wanted))) {
      best_cost = cost;
      best = f;
    }
  }
  return best;
}

void rest_on(HidingPlace& p, float floor_y) {
  // Negative when the foot is below the wall line, which also means the floor.
  const float lift = floor_y - p.foot_y;
  float margin = 0, least = 0;
  if (lift < 16) {
    p.rest = Rest::kFloor;
    p.surface = {p.foot_x0, p.foot_y, p.foot_x1, p.foot_y};
    return;
  }
  if (lift < 70) {
    p.rest = Rest::kLow, margin = 12, least = 44;
  } else if (lift < 150) {
    p.rest = Rest::kTable, margin = 30, least = 110;
  } else if (lift < 250) {
    p.rest = Rest::kTall, margin = 22, least = 90;
  } else {
    p.rest = Rest::kShelf, margin = 22, least = 80;
  }
  // Feet 40 wide on a table give max(20 + 30, 55) = 55, so the top is 110 wide.
  const float half = std::max((p.foot_x1 - p.foot_x0) / 2 + margin, least / 2);
  const float cx = std::clamp((p.foot_x0 + p.foot_x1) / 2, half + 4, kFrameWidth - half - 4);
  const float bottom = p.rest == Rest::kShelf ? p.foot_y + 12 : floor_y + kFootDepth;
  p.surface = {cx - half, p.foot_y, cx + half, bottom};
}

}  // namespace

RoomPlan plan_room(const Kit& kit, int case_number, int level) {
  RoomPlan plan;
  Dice dice(static_cast<unsigned>(case_number * 31 + level * 7));
  const float wanted = kFrameHeight * dice.uniform(0.64f, 0.72f);
  const SceneObjects scene = scene_objects(case_number, level);
  if (scene.places) {
    for (int k = 1; k <= game::kObjectCount; ++k) {
      HidingPlace p;
      // An object that cannot be measured is left out, so use `object`, not the index, to identify
      // a place.
      if (measure(kit, scene.family, k, (*scene.places)[k], &p)) plan.places.push_back(p);
    }
  }
  plan.floor_y = choose_floor(plan.places, wanted);
  for (HidingPlace& p : plan.places) rest_on(p, plan.floor_y);
  // Things of one kind at one height side by side share one board.
  for (HidingPlace& a : plan.places) {
    for (HidingPlace& b : plan.places) {
      if (&a == &b || a.rest != b.rest || a.rest == Rest::kFloor) continue;
      const bool level_with = std::fabs(a.surface.y0 - b.surface.y0) <= 3;
      const bool near = a.surface.x0 <= b.surface.x1 + 24 && b.surface.x0 <= a.surface.x1 + 24;
      if (level_with && near) {
        const Box both{std::min(a.surface.x0, b.surface.x0), std::min(a.surface.y0, b.surface.y0),
                       std::max(a.surface.x1, b.surface.x1), std::max(a.surface.y1, b.surface.y1)};
        // Both take the joint box, so later pairs compare against the widened board: 100 to 210
        // and 230 to 340 become 100 to 340.
        a.surface = b.surface = both;
      }
    }
  }
  return plan;
}

}  // namespace dusk::assets
