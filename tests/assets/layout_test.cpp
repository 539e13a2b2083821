// Checks that the manifest's pixel sizes make the game playable at the places the screens put
// each image (design space 1024 x 768, y up, boxes centred on their points unless noted).

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/manifest.h"
#include "game/cases/case_book.h"
#include "game/finale/case_records.h"
#include "game/level/level_records.h"
#include "game/level/search_files.h"
#include "game/level/search_layout.h"

namespace dusk::assets {
namespace {

// With y up, (x0, y0) is the lower left corner and (x1, y1) the upper right one.
struct Box {
  float x0, y0, x1, y1;
};

// Edges that only touch count as overlapping, as in the engine's hit tests.
bool overlap(const Box& a, const Box& b) { return !(a.x1 < b.x0 || b.x1 < a.x0 || a.y1 < b.y0 || b.y1 < a.y0); }

// A box may end exactly on the border: x1 equal to kScreenWidth is still on screen.
bool on_screen(const Box& b) { return b.x0 >= 0 && b.y0 >= 0 && b.x1 <= kScreenWidth && b.y1 <= kScreenHeight; }

std::string str(const Box& b) {
  return "(" + std::to_string(b.x0) + ", " + std::to_string(b.y0) + ")-(" + std::to_string(b.x1) + ", " +
         std::to_string(b.y1) + ")";
}

const AssetEntry& entry(const std::string& name) {
  const AssetEntry* e = find_asset(name);
  if (!e) ADD_FAILURE() << "no manifest entry " << name;
  static const AssetEntry none{.name = "?", .width = 1, .height = 1};
  return e ? *e : none;
}

// Scales around the centre, each axis on its own. An image of 100 x 100 at (60, 700) gives (10,
// 650)-(110, 750), and at 0.7 it reaches 35 to each side instead of 50.
Box box_at(const std::string& name, DesignPoint at, float sx = 1, float sy = 1) {
  const AssetEntry& e = entry(name);
  const float hw = e.width * sx / 2, hh = e.height * sy / 2;
  return {at.x - hw, at.y - hh, at.x + hw, at.y + hh};
}

TEST(AssetLayout, NoPuzzlePieceStartsOverItsOwnSlot) {
  ASSERT_EQ(puzzle_pieces().size(), 14u);
  for (const PuzzlePiece& p : puzzle_pieces()) {
    const std::string name(p.image);
    const Box start = box_at(name, p.start), slot = box_at(name, p.slot);
    // Touching edges count as overlap, so a real gap is needed between the start and the slot.
    EXPECT_FALSE(overlap(start, slot)) << name << " starts at " << str(start) << " over its slot " << str(slot);
    EXPECT_TRUE(on_screen(start)) << name << " starts off screen at " << str(start);
    EXPECT_TRUE(on_screen(slot)) << name << " slot off screen at " << str(slot);
  }
}

TEST(AssetLayout, SentenceSlotsStandApartInTheirRow) {
  std::vector<Box> slots;
  for (const PuzzlePiece& p : puzzle_pieces()) {
    if (p.family == AssetFamily::kSentencePiece) slots.push_back(box_at(std::string(p.image), p.slot));
  }
  ASSERT_EQ(slots.size(), 4u);
  // Compares neighbours in the list only, which covers the whole row as long as the manifest lists
  // these pieces in the order of their slots.
  for (std::size_t i = 0; i + 1 < slots.size(); ++i) EXPECT_FALSE(overlap(slots[i], slots[i + 1])) << i;
}

// Every scene that shows a family's objects, not only the first: a level that borrows another
// level's images must have room for them at its own places.
TEST(AssetLayout, HiddenObjectsStayOnScreenAtAPlayableSize) {
  struct Scene {
    std::string name;
    std::string_view image_family;
    game::ObjectLayout objects;
  };
  std::vector<Scene> scenes;
  for (const game::LevelRecord& r : game::kLevelRecords)
    scenes.push_back({std::string(r.class_name), r.image_family, r.layout});
  for (int c = 1; c <= game::kCaseCount; ++c) {
    const game::CaseRecord& r = game::case_record(c);
    scenes.push_back({std::string(r.class_name), r.image_family, r.objects});
  }
  int objects = 0;
  for (const Scene& scene : scenes) {
    for (int k = 1; k <= 10; ++k) {
      const std::string name = std::string(scene.image_family) + "-obb-" + std::to_string(k) + ".png";
      const AssetEntry& e = entry(name);
      const Box b = box_at(name, scene.objects[k]);
      EXPECT_TRUE(on_screen(b)) << name << " at " << str(b) << " in " << scene.name;
      // Objects hug an edge only where their place forces it; elsewhere 34-90 px, the small
      // things of a room (a ring, a pill) at the low end.
      EXPECT_LE(std::max(e.width, e.height), 90) << name;
      EXPECT_GE(std::max(e.width, e.height), 34) << name;
      EXPECT_GE(std::min(e.width, e.height), 30) << name;
      ++objects;
    }
  }
  EXPECT_EQ(objects, (game::kSearchLevelsPerCase + 1) * game::kCaseCount * game::kObjectCount);
}

// Decoys are drawn over the hidden objects, each at a fixed point with any of the fifty
// images. Whatever image lands on whatever point a scene uses, it hides at most a third of
// any hidden object of that scene, so every object stays findable by a careful look.
TEST(AssetLayout, NoDecoyHidesMoreThanAThirdOfAnyHiddenObject) {
  struct Scene {
    std::string name;
    std::string_view image_family;
    game::ObjectLayout objects;
    int decoys;
  };
  std::vector<Scene> scenes;
  for (const game::LevelRecord& r : game::kLevelRecords)
    scenes.push_back({std::string(r.class_name), r.image_family, r.layout, r.decoy_count});
  for (int c = 1; c <= game::kCaseCount; ++c) {
    const game::CaseRecord& r = game::case_record(c);
    scenes.push_back({std::string(r.class_name), r.image_family, r.objects, r.decoy_count});
  }
  ASSERT_EQ(scenes.size(), static_cast<std::size_t>((game::kSearchLevelsPerCase + 1) * game::kCaseCount));
  int pairs = 0;
  for (const Scene& scene : scenes) {
    ASSERT_LE(scene.decoys, static_cast<int>(game::kDecoyPoints.size())) << scene.name;
    for (int k = 1; k <= 10; ++k) {
      const std::string name = std::string(scene.image_family) + "-obb-" + std::to_string(k) + ".png";
      const Box object = box_at(name, scene.objects[k]);
      const float area = (object.x1 - object.x0) * (object.y1 - object.y0);
      for (int p = 0; p < scene.decoys; ++p) {
        for (int d = 1; d <= game::kDecoyImageCount; ++d) {
          const std::string decoy = "other" + std::to_string(d) + ".png";
          const Box b = box_at(decoy, game::kDecoyPoints[static_cast<std::size_t>(p)]);
          const float w = std::min(b.x1, object.x1) - std::max(b.x0, object.x0);
          const float h = std::min(b.y1, object.y1) - std::max(b.y0, object.y0);
          const float covered = w > 0 && h > 0 ? w * h : 0;
          EXPECT_LE(covered, area / 3) << scene.name << ": " << decoy << " at decoy point " << p + 1 << " covers "
                                       << covered / area * 100 << "% of " << name;
          ++pairs;
        }
      }
    }
  }
  EXPECT_EQ(pairs, 10 * 50 * (20 + 30 + 25 * 4 + 30 * 4 + 25 + 25 + 25 + 30 + 30));
}

TEST(AssetLayout, SilhouettesFitThePanelSlots) {
  const auto& slots = game::kPanelSlots;
  const Box panel = box_at("panel.png", {512, 710});
  for (const AssetEntry& e : asset_manifest()) {
    if (e.family != AssetFamily::kSilhouette) continue;
    // Every silhouette is tried in every slot, so the result does not depend on which object is
    // shown where.
    for (std::size_t i = 0; i < slots.size(); ++i) {
      const Box b = box_at(e.name, slots[i]);
      EXPECT_TRUE(on_screen(b)) << e.name;
      EXPECT_GE(b.y0, panel.y0) << e.name << " hangs below the panel";
      if (i + 1 < slots.size()) {
        // The same picture is put in both slots. In one row this covers mixed pairs too: if two
        // widths are each smaller than the distance between the slots, so is half their sum, which
        // is the room two neighbours need.
        EXPECT_FALSE(overlap(b, box_at(e.name, slots[i + 1]))) << e.name << " crowds its neighbour";
      }
    }
  }
  EXPECT_TRUE(on_screen(panel));
}

// Groups of nodes drawn side by side on one screen: none may overlap another of its group.
struct Placed {
  // Only a pointer is kept, so the string behind it must outlive the group.
  const char* name;
  DesignPoint at;
  float scale;
};

void expect_apart(const std::vector<Placed>& group) {
  for (std::size_t i = 0; i < group.size(); ++i) {
    const Box a = box_at(group[i].name, group[i].at, group[i].scale, group[i].scale);
    EXPECT_TRUE(on_screen(a)) << group[i].name << " at " << str(a);
    // Starts behind i, so each pair is compared once and no box with itself.
    for (std::size_t j = i + 1; j < group.size(); ++j) {
      const Box b = box_at(group[j].name, group[j].at, group[j].scale, group[j].scale);
      EXPECT_FALSE(overlap(a, b)) << group[i].name << " at " << str(a) << " overlaps " << group[j].name << " at "
                                  << str(b);
    }
  }
}

TEST(AssetLayout, SelectionButtonsDoNotOverlap) {
  expect_apart({{"home.png", {60, 700}, 1},
                {"case-1.png", {176, 537}, 0.7f},
                {"case-2.png", {504, 533}, 0.7f},
                {"case-3.png", {843, 529}, 0.7f},
                {"case-4.png", {176, 258}, 0.7f},
                {"case-5.png", {504, 258}, 0.7f},
                {"coming-soon.png", {843, 258}, 0.7f}});
  for (int c = 1; c <= game::kCaseCount; ++c) {
    const std::string p = "case-" + std::to_string(c);
    const std::string l1 = p + "-level-1.png", l2 = p + "-level-2.png", l3 = p + "-levelscreen-3.png";
    const std::string title = p + "-title.png";
    expect_apart({{"back.png", {50, 700}, 1},
                  {title.c_str(), {510, 710}, 1},
                  {l1.c_str(), {300, 540}, 0.9f},
                  {l2.c_str(), {720, 540}, 0.9f},
                  {l3.c_str(), {512, 250}, 0.9f}});
  }
  EXPECT_TRUE(on_screen(box_at("case-screen-panel.png", {512, 384}, 1.2f, 1.2f)));
}

TEST(AssetLayout, MainMenuAndResultButtonsDoNotOverlap) {
  expect_apart({{"Video.png", {966.282471f, 668.45343f}, 1},
                {"rate-us.png", {968.227966f, 539.642822f}, 1},
                {"share.png", {969.200745f, 409.859406f}, 1},
                {"More.png", {966.282471f, 275.131104f}, 1},
                {"Help.png", {966.282471f, 150.292587f}, 1},
                {"MAIN_SCREEN_Sound_on.png", {63, 705}, 0.9f},
                {"play.png", {580.904358f, 310.069672f}, 1.2f}});
  // The title is stretched 1.2 across; it must still clear the column of side buttons.
  const Box title = box_at("game-title.png", {558.85498f, 547.668152f}, 1.2f, 1);
  // The title is compared by hand because a Placed has one scale for both axes, while the title is
  // widened only.
  EXPECT_FALSE(overlap(title, box_at("rate-us.png", {968.227966f, 539.642822f})));
  EXPECT_FALSE(overlap(title, box_at("Video.png", {966.282471f, 668.45343f})));

  const std::vector<Placed> result = {{"case-solved.png", game::kResultTitlePlace, 1},
                                      {"level.png", game::kLevelButtonPlace, 1},
                                      {"replay.png", game::kReplayButtonPlace, 1}};
  expect_apart(result);
  const Box panel = box_at("case_solved_panel.png", game::kScreenCentre);
  // expect_apart showed that the three are clear of each other; this adds that each lies within
  // the panel, where sharing an edge is allowed.
  for (const Placed& p : result) {
    const Box b = box_at(p.name, p.at);
    EXPECT_TRUE(b.x0 >= panel.x0 && b.x1 <= panel.x1 && b.y0 >= panel.y0 && b.y1 <= panel.y1)
        << p.name << " sticks out of the result panel";
  }
}

// The invisible hint button is "back.png" squeezed to 0.8 x 0.5 under the "Hint" caption and
// the count; it must be a fair target there and clear the silhouettes.
TEST(AssetLayout, HintAreaCoversTheHintCountBesideTheSlots) {
  const Box hint = box_at("back.png", game::kHintButtonPlace, 0.8f, 0.5f);
  EXPECT_TRUE(on_screen(hint)) << str(hint);
  // The point (925, 695) has to fall inside the area.
  EXPECT_TRUE(hint.x0 <= 925 && 925 <= hint.x1 && hint.y0 <= 695 && 695 <= hint.y1) << str(hint);
  // At 0.8 x 0.5 these minimums ask for a "back.png" of at least 75 x 80, since 75 * 0.8 = 60 and
  // 80 * 0.5 = 40.
  EXPECT_GE(hint.x1 - hint.x0, 60);
  EXPECT_GE(hint.y1 - hint.y0, 40);
  for (const AssetEntry& e : asset_manifest()) {
    if (e.family != AssetFamily::kSilhouette) continue;
    // Only the last slot is compared, with each silhouette in turn.
    EXPECT_FALSE(overlap(hint, box_at(e.name, game::kPanelSlots.back()))) << e.name;
  }
}

TEST(AssetLayout, OneTouchCanPickTheRightCandidateAndStartTheScan) {
  for (int c = 1; c <= 2; ++c) {
    const std::string right = "case-" + std::to_string(c) + "-criminal-2.png";
    // The overlap is wanted here: a point that lies in both boxes lets one touch hit the glass and
    // the candidate.
    EXPECT_TRUE(overlap(box_at("magnifying-glass.png", {730, 350}), box_at(right, {730, 384}))) << right;
  }
  // And a tap on the evidence panel can land where the left candidate appears.
  const Box panel = box_at("case-1-evidence-panel.png", {512, 384});
  // (300, 384) is the centre of the left candidate, so a tap there must also lie on the panel.
  EXPECT_TRUE(panel.x0 <= 300 && 300 <= panel.x1 && panel.y0 <= 384 && 384 <= panel.y1);
  // The two candidates themselves stand apart.
  EXPECT_FALSE(overlap(box_at("case-1-suspect-2.png", {300, 384}), box_at("case-1-criminal-2.png", {730, 384})));
}

TEST(AssetLayout, EnvelopeDigitsSitOnThePageSideBySide) {
  const Box page = box_at("alphabets-page.png", {700, 450});
  const Box d1 = box_at("1.png", {627, 403}), d2 = box_at("3.png", {695, 403}), d3 = box_at("6.png", {767, 403});
  for (const Box& d : {d1, d2, d3}) {
    // The digits must lie wholly on the page, though they may reach its edge.
    EXPECT_TRUE(d.x0 >= page.x0 && d.x1 <= page.x1 && d.y0 >= page.y0 && d.y1 <= page.y1) << str(d);
  }
  EXPECT_FALSE(overlap(d1, d2));
  // The first and third need no check of their own: all three are centred at the same height, so
  // boxes that are clear of the middle one lie on opposite sides of it.
  EXPECT_FALSE(overlap(d2, d3));
}

}  // namespace
}  // namespace dusk::assets
