// The level scene as built: nodes in their order with their places, the state words, and
// what each level takes from its record.
#include <set>

#include "game/app/asset_names.h"
#include "game/app/navigation.h"
#include "game/cases/case_book.h"
#include "game/level/search_layout.h"
#include "tests/level/level_fixture.h"

namespace dusk::test {
namespace {

using game::kLevelRecords;

// The 33 nodes are 7 for background and panel, 10 objects, 10 silhouettes and 6 for the result.
// Before any frame the children are still in the order they were added.
TEST_F(LevelTest, BuildsTheThirtyThreeNodesInOrderWithTheResultNodesOnTop) {
  start_level(1, 1);
  std::vector<std::string> names;
  for (const auto& c : host->layer()->children()) names.push_back(c->name());
  std::vector<std::string> expected = {"background", "panel", "hint_caption", "hint_count_label",
                                       "hint_button", "time_caption", "time_label"};
  for (int k = 1; k <= 10; ++k) expected.push_back("objects[" + std::to_string(k) + "]");
  for (int k = 1; k <= 10; ++k) expected.push_back("silhouettes[" + std::to_string(k) + "]");
  for (const char* n : {"suspects_backdrop", "verdict_panel", "solved_title", "failed_title", "level_button",
                        "replay_button"})
    expected.push_back(n);
  EXPECT_EQ(names, expected);

  // Drawing order after the first frame: decoys after the z-0 nodes, the result nodes last.
  frames(1);
  // Read again because the order has changed. The 27 nodes up to the last silhouette keep indices
  // 0 to 26, the 20 decoys take 27 to 46, and the 6 result nodes move to 47 to 52. Decoys are
  // added late but have z 0, so they sort below the result nodes and cannot cover them.
  names.clear();
  for (const auto& c : host->layer()->children()) names.push_back(c->name());
  ASSERT_EQ(names.size(), 33u + 20u);
  EXPECT_EQ(names[27], "decoys[1]");
  EXPECT_EQ(names[46], "decoys[20]");
  EXPECT_EQ(names[47], "suspects_backdrop");
  EXPECT_EQ(names[52], "replay_button");
}

TEST_F(LevelTest, StartsWithTwoMinutesTwoHintsAndTheFirstPageOfThePanel) {
  start_level(1, 1);
  SearchLevel& l = level();
  EXPECT_EQ(l.time_left, 120.0f);
  EXPECT_EQ(l.tap_state, 1);
  EXPECT_EQ(l.hints_left, 2);
  EXPECT_EQ(l.second_page, 0);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(l.found[k], 0) << k;
  // The starting text has a one-digit minute. The countdown writes two digits, so the label goes
  // from 2:00 to 01:59.
  EXPECT_EQ(l.time_label->string(), "2:00");
  EXPECT_EQ(l.hint_count_label->string(), "2");
  EXPECT_EQ(l.hint_caption->string(), "Hint");
  EXPECT_EQ(l.time_caption->string(), "Time:");
  // The leading space is part of the font name the level passes on, and the comparison is exact.
  EXPECT_EQ(l.hint_caption->font_name(), " Arial");
  EXPECT_EQ(l.hint_caption->color(), (Color3{0, 0, 0}));
  EXPECT_FALSE(l.hint_button->visible());
  EXPECT_FLOAT_EQ(l.hint_button->scale_x(), 0.8f);
  EXPECT_FLOAT_EQ(l.hint_button->scale_y(), 0.5f);

  for (int k = 1; k <= 5; ++k) {
    // Slot tables count from 0 and silhouettes from 1. Silhouette 1 stands in panel slot 0, while
    // silhouette 6 waits in waiting slot 0 until the page swap exchanges the two rows.
    const Vec2 slot = game::kPanelSlots[static_cast<std::size_t>(k - 1)];
    EXPECT_TRUE(at(l.silhouettes[k], slot.x, slot.y)) << k;
    const Vec2 waiting = game::kWaitingSlots[static_cast<std::size_t>(k - 1)];
    EXPECT_TRUE(at(l.silhouettes[k + 5], waiting.x, waiting.y)) << k + 5;
  }
  EXPECT_TRUE(parked(l.suspects_backdrop));
  // A y of 2000 lies far above the 768-point design height, so these nodes are out of view until a
  // result brings them down. The panel starts at x 515 but is shown at 512 on the failed result.
  EXPECT_TRUE(at(l.verdict_panel, 515, 2000));
  EXPECT_TRUE(at(l.level_button, 450, 2000));
  EXPECT_TRUE(at(l.replay_button, 575, 2000));
  EXPECT_EQ(l.verdict_panel->z_order(), 10);
  EXPECT_EQ(l.objects[3]->z_order(), 0);
}

// Every level shows its record: background, pictures, layout, on a scene of its own class.
TEST_F(LevelTest, EachLevelIsBuiltFromItsRecord) {
  for (const LevelRecord& r : kLevelRecords) {
    SCOPED_TRACE(std::string(r.class_name));
    start_level(r);
    SearchLevel& l = level();
    EXPECT_EQ(l.class_name(), r.class_name);
    // Comparing the whole list also proves that no other scene ran before the level.
    EXPECT_EQ(host->trace().texts("scene"), std::vector<std::string>{std::string(r.class_name)});
    EXPECT_EQ(l.background->image(), r.background);
    for (int k = 1; k <= 10; ++k) {
      // Layouts are indexed by the object number itself, without the shift by one that the slot
      // and decoy tables need.
      EXPECT_TRUE(at(l.objects[k], r.layout[k].x, r.layout[k].y)) << k;
      // Both picture names grow from the record's image family: case-2-level-1 gives
      // case-2-level-1-obb-1.png for the object and case-2-level-1-panel-obb-1.png for its
      // silhouette.
      EXPECT_EQ(l.objects[k]->image(), std::string(r.image_family) + "-obb-" + std::to_string(k) + ".png");
      EXPECT_EQ(l.silhouettes[k]->image(),
                std::string(r.image_family) + "-panel-obb-" + std::to_string(k) + ".png");
    }
  }
}

TEST_F(LevelTest, CaseThreeLevelOneBorrowsThePicturesOfCaseTwoLevelOne) {
  start_level(3, 1);
  SearchLevel& l = level();
  // The background is named in the record separately from the image family, so it can belong to
  // case 3 while objects and silhouettes come from case 2.
  EXPECT_EQ(l.background->image(), "case-3-level-1-bg.png");
  EXPECT_EQ(l.objects[1]->image(), "case-2-level-1-obb-1.png");
  EXPECT_EQ(l.silhouettes[10]->image(), "case-2-level-1-panel-obb-10.png");
  EXPECT_TRUE(at(l.objects[4], 432.233063f, 190.257126f));  // layout B
}

TEST_F(LevelTest, CaseFiveLevelOneMovesObjectTenOnly) {
  start_level(5, 1);
  SearchLevel& l = level();
  // Object 10 has a place of its own; the loop below holds the other nine to layout A, so a change
  // to that layout moves them here too.
  EXPECT_TRUE(at(l.objects[10], 295, 131));
  for (int k = 1; k <= 9; ++k)
    EXPECT_TRUE(at(l.objects[k], game::kLayoutA[k].x, game::kLayoutA[k].y)) << k;
}

TEST_F(LevelTest, AnUnknownLevelGivesNoSceneAndALogLine) {
  // This level only supplies a running director and a log for the two calls below.
  start_level(1, 1);
  // One past the last case, then one past the last level of a valid case. Both must return null,
  // so a caller has to check the scene before running it.
  EXPECT_EQ(game::search_level_scene(host->director(), game::kCaseCount + 1, 1), nullptr);
  EXPECT_EQ(game::search_level_scene(host->director(), 2, 3), nullptr);
  EXPECT_TRUE(host->log().contains("search level: there is no level 3 of case 2"));
}

TEST(LevelAssets, ListEveryPictureOfTheRecordsAndTheSharedFiles) {
  const auto names = game::search_level_asset_names();
  const std::set<std::string> set(names.begin(), names.end());
  // A set drops duplicates, so equal sizes mean that each name is listed once.
  EXPECT_EQ(set.size(), names.size());
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  for (const char* n : {"case-1-level-1-bg.png", "case-3-level-1-bg.png", "case-5-level-2-panel-obb-10.png",
                        "other1.png", "other50.png", "findclue.mp3", "attrection_star.plist", "flower-hd.plist",
                        "case-faild.png", "buttontap.mp3", "when tap any.mp3"})
    EXPECT_TRUE(set.count(n)) << n;
  // Case 3 level 1 has no pictures of its own.
  EXPECT_FALSE(set.count("case-3-level-1-obb-1.png"));
  // Decoy pictures end at 50, the highest number that the draw % 50 + 1 can give.
  EXPECT_FALSE(set.count("other51.png"));
}

}  // namespace
}  // namespace dusk::test
