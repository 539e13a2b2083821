// Decoys: how many per level, where, which pictures, and when they appear.
#include <random>

#include "game/level/search_layout.h"
#include "tests/level/level_fixture.h"

namespace dusk::test {
namespace {

// Starting a new level replaces the host, so each record begins with an empty decoys array and its
// own first frame.
TEST_F(LevelTest, EachLevelPlacesItsDecoyCountOnTheFirstFrameAtTheListsPoints) {
  for (const LevelRecord& r : game::kLevelRecords) {
    SCOPED_TRACE(std::string(r.class_name));
    start_level(r);
    // Building the scene places no decoys. Both the child list and the array slot are still empty
    // here, and the single frame below fills them.
    EXPECT_TRUE(children_named("decoys[").empty());
    EXPECT_EQ(level().decoys[1], nullptr);
    frames(1);
    const auto decoys = children_named("decoys[");
    ASSERT_EQ(static_cast<int>(decoys.size()), r.decoy_count);
    SearchLevel& l = level();
    for (int i = 1; i <= r.decoy_count; ++i) {
      // The point table counts from 0 and the decoys from 1, so decoy 1 stands on point 0 and
      // decoy 20 on point 19.
      const Vec2 p = game::kDecoyPoints[static_cast<std::size_t>(i - 1)];
      EXPECT_EQ(l.decoys[i]->name(), "decoys[" + std::to_string(i) + "]");
      EXPECT_TRUE(at(l.decoys[i], p.x, p.y)) << i;
      EXPECT_EQ(l.decoys[i]->z_order(), 0);
    }
    // Placed once: later frames add none.
    frames(5);
    EXPECT_EQ(static_cast<int>(children_named("decoys[").size()), r.decoy_count);
    EXPECT_FALSE(l.is_scheduled(&game::SearchScene::other_obj_set));
  }
}

TEST_F(LevelTest, DecoyPicturesComeFromTheRandomSourceInPlacementOrder) {
  constexpr std::uint32_t kSeed = 4242;
  headless::HostOptions options;
  options.seed = kSeed;
  start_level(1, 2, options);
  frames(1);
  // An equal generator with the same seed repeats the host's draws one for one. A draw of 149
  // gives 149 % 50 + 1 = 50, so other50.png. The match holds only while the level draws nothing
  // before or between its decoy pictures; one extra draw would shift all later names.
  std::mt19937 expected(kSeed);
  std::vector<std::string> images;
  for (int i = 1; i <= 30; ++i) {
    images.push_back(level().decoys[i]->image());
    EXPECT_EQ(images.back(), "other" + std::to_string(expected() % 50 + 1) + ".png") << i;
  }

  // Another seed, another mix.
  options.seed = kSeed + 1;
  start_level(1, 2, options);
  frames(1);
  std::vector<std::string> other;
  for (int i = 1; i <= 30; ++i) other.push_back(level().decoys[i]->image());
  EXPECT_NE(images, other);
}

TEST_F(LevelTest, ADecoyOverAnObjectDoesNotStopItsFind) {
  start_level(1, 1);
  frames(1);
  SearchLevel& l = level();
  const Vec2 p = autoplay::object_point(l.content(), 4);
  l.decoys[1]->set_position(p);
  host->tap(p.x, p.y);
  EXPECT_EQ(l.found[4], 1);

  // A tap on a decoy away from every object does nothing.
  wait(0.7);
  // Point 1 belongs to decoy 2, because decoy 1 was moved onto object 4. Object 4 is skipped below
  // since it is already found.
  const Vec2 d = game::kDecoyPoints[1];
  host->tap(d.x, d.y);
  for (int k = 1; k <= 10; ++k) {
    if (k == 4) continue;
    EXPECT_EQ(l.found[k], 0) << k;
  }
}

}  // namespace
}  // namespace dusk::test
