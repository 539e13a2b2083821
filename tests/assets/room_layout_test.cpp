// The search rooms laid out around their hiding places: every object lies on something (the
// floor, or a crate, table, cabinet or shelf drawn under its lowest pixels), and every object
// still stands out from the picture around it.

#include "assets/generator/room_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/generator/icon_set.h"
#include "assets/manifest.h"
#include "game/finale/case_records.h"
#include "game/level/level_records.h"
#include "tests/assets/set_image.h"

namespace dusk::assets {
namespace {

struct Scene {
  int case_number, level;
  std::string background, family;
  const game::ObjectLayout* places;
};

std::vector<Scene> scenes() {
  std::vector<Scene> out;
  for (int c = 1; c <= game::kCaseCount; ++c) {
    for (int m = 1; m <= 2; ++m) {
      const game::LevelRecord& r = *game::find_level_record(c, m);
      out.push_back({c, m, std::string(r.background), std::string(r.image_family), &r.layout});
    }
    const game::CaseRecord& r = game::case_record(c);
    out.push_back({c, 3, std::string(r.background), std::string(r.image_family), &r.objects});
  }
  return out;
}

TEST(RoomLayout, EveryObjectLiesOnTheFloorOrOnSomethingDrawnUnderIt) {
  std::string error;
  const std::unique_ptr<Font> font = Font::load(DUSK_TEST_FONT, &error);
  const std::unique_ptr<IconSet> icons = IconSet::load(default_icon_package(), &error);
  ASSERT_TRUE(font && icons) << error;
  const Kit kit{*font, *icons};
  int supported = 0, on_floor = 0;
  for (const Scene& s : scenes()) {
    const RoomPlan plan = plan_room(kit, s.case_number, s.level);
    const std::string where = s.background;
    ASSERT_EQ(plan.places.size(), 10u) << where;
    for (const HidingPlace& p : plan.places) {
      const std::string what = where + ", object " + std::to_string(p.object);
      if (p.rest == Rest::kFloor) {
        // On the floor, or near enough the wall line to stand at it.
        EXPECT_GE(p.foot_y, plan.floor_y - 16) << what << " floats above the floor with nothing under it";
        ++on_floor;
        continue;
      }
      ++supported;
      EXPECT_LT(p.foot_y, plan.floor_y) << what;
      // Its lowest pixels stand on the top of what carries it, which reaches under them.
      EXPECT_NEAR(p.surface.y0, p.foot_y, 3) << what;
      const float mid = (p.foot_x0 + p.foot_x1) / 2;
      EXPECT_TRUE(mid >= p.surface.x0 && mid <= p.surface.x1) << what << " overhangs its support";
      EXPECT_GE(p.surface.x0, 0) << what;
      EXPECT_LE(p.surface.x1, 1024) << what;
      // Furniture stands on the floor; a shelf hangs below the silhouette strip.
      if (p.rest == Rest::kShelf) {
        EXPECT_GT(p.surface.y0, 116) << what;
      } else {
        EXPECT_GT(p.surface.y1, plan.floor_y) << what;
      }
    }
  }
  // Both kinds occur: the rooms are not all floor or all shelves.
  EXPECT_GT(supported, 30);
  EXPECT_GT(on_floor, 30);
}

// Mean colour distance between an object's opaque pixels and the picture right under them:
// an object that takes the colours of where it lies cannot be found but by chance.
TEST(RoomLayout, EveryObjectStandsOutFromWhereItLies) {
  // Of 441 (black against white). The weakest today is about 49: the purple hair pick by the
  // purple wall of the bedroom; the old rooms' weakest was about 50.
  constexpr double kLeast = 45;
  double weakest = 1e9;
  std::string weakest_name;
  for (const Scene& s : scenes()) {
    const SetImage bg = load_set_image(s.background);
    if (bg.rgba.empty()) continue;
    for (int k = 1; k <= 10; ++k) {
      const std::string name = s.family + "-obb-" + std::to_string(k) + ".png";
      const SetImage o = load_set_image(name);
      if (o.rgba.empty()) continue;
      const Vec2 at = (*s.places)[k];
      const int left = static_cast<int>(std::lround(at.x - o.w / 2.0f));
      const int top = static_cast<int>(std::lround(768 - at.y - o.h / 2.0f));
      double sum = 0;
      int n = 0;
      for (int y = 0; y < o.h; ++y) {
        for (int x = 0; x < o.w; ++x) {
          const std::uint8_t* c = o.at(x, y);
          const int bx = left + x, by = top + y;
          if (c[3] < 128 || bx < 0 || by < 0 || bx >= bg.w || by >= bg.h) continue;
          const std::uint8_t* b = bg.at(bx, by);
          sum += std::sqrt(std::pow(c[0] - b[0], 2) + std::pow(c[1] - b[1], 2) + std::pow(c[2] - b[2], 2));
          ++n;
        }
      }
      ASSERT_GT(n, 0) << name;
      const double mean = sum / n;
      EXPECT_GE(mean, kLeast) << name << " in " << s.background << " differs by only " << mean;
      if (mean < weakest) weakest = mean, weakest_name = name + " in " + s.background;
    }
  }
  RecordProperty("weakest", weakest_name + ": " + std::to_string(weakest));
}

}  // namespace
}  // namespace dusk::assets
