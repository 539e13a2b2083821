// The two-minute countdown, its label, and the failed result at time-up.
#include "game/app/progress.h"
#include "tests/level/level_fixture.h"

namespace dusk::test {
namespace {

TEST_F(LevelTest, TheTimeLabelCountsDownAndTheLevelFailsAt121Seconds) {
  start_level(1, 1);
  SearchLevel& l = level();
  wait(0.5);
  EXPECT_EQ(l.time_label->string(), "2:00");
  wait(0.5);
  EXPECT_EQ(l.time_label->string(), "01:59");
  EXPECT_EQ(l.time_left, 119.0f);
  wait(59);
  EXPECT_EQ(l.time_label->string(), "01:00");
  EXPECT_EQ(l.minutes_left, 1.0f);
  EXPECT_EQ(l.seconds_left, 0.0f);
  wait(1);
  EXPECT_EQ(l.time_label->string(), "00:59");
  EXPECT_EQ(l.seconds_left, 59.0f);
  wait(59);
  EXPECT_EQ(l.time_label->string(), "00:00");
  // 00:00 stays for a whole second.
  frames(59);
  EXPECT_TRUE(at(l.failed_title, 512, 2000));
  frames(1);

  // Time-up at the 121st step: shown at once, without a slide.
  EXPECT_LT(l.time_left, 0.0f);
  EXPECT_TRUE(at(l.suspects_backdrop, 512, 384));
  EXPECT_TRUE(at(l.verdict_panel, 512, 384));
  EXPECT_TRUE(at(l.failed_title, 512, 440));
  EXPECT_TRUE(at(l.level_button, 450, 320));
  EXPECT_TRUE(at(l.replay_button, 575, 320));
  EXPECT_TRUE(at(l.solved_title, 512, 2000));
  EXPECT_TRUE(parked(l.panel));
  EXPECT_TRUE(parked(l.time_label));
  EXPECT_TRUE(parked(l.hint_button));
  for (int k = 1; k <= 10; ++k) {
    EXPECT_TRUE(parked(l.objects[k])) << k;
    EXPECT_TRUE(parked(l.silhouettes[k])) << k;
  }
  EXPECT_EQ(l.time_label->string(), "00:00");
  EXPECT_FALSE(l.is_scheduled(&game::SearchScene::tick));
  // Decoys and background stay under the backdrop.
  EXPECT_TRUE(at(l.background, 512, 384));
  EXPECT_FALSE(parked(l.decoys[1]));
  EXPECT_TRUE(host->store_lines().empty());

  // No find and no hint after time-up.
  const Vec2 p = autoplay::object_point(l.content(), 1);
  host->tap(p.x, p.y);
  host->tap(925, 700);
  EXPECT_EQ(l.found[1], 0);
  EXPECT_EQ(l.hints_left, 2);
}

// All ten found, but the completion check comes too late: time-up cancels it and the level
// fails; touches on the failed result arm the check again and it does nothing.
TEST_F(LevelTest, TheLastFindJustBeforeTimeUpFailsTheLevelAndStoresNothing) {
  start_level(1, 1);
  SearchLevel& l = level();
  find_objects(1, 5);
  wait(1.0);
  find_objects(6, 9);
  // No check is pending when the last object is found 1.5 s before time-up.
  wait(119.5 - host->now());
  tap_object(10);
  ASSERT_EQ(l.found[10], 1);
  ASSERT_EQ(l.found[1], 2);
  wait(1.7);
  EXPECT_LT(l.time_left, 0.0f);
  EXPECT_TRUE(at(l.failed_title, 512, 440));

  host->tap(300, 200);
  wait(4.0);
  EXPECT_EQ(l.found[1], 2);
  EXPECT_TRUE(at(l.solved_title, 512, 2000));
  EXPECT_TRUE(host->store_lines().empty());
  EXPECT_TRUE(host->trace().texts("store").empty());
  EXPECT_EQ(game::level_word(1, 1), 1);
}

TEST_F(LevelTest, AWinStopsTheCountdownWithTheLabelFrozen) {
  start_level(1, 1);
  SearchLevel& l = level();
  play(autoplay::win_plan(l.content()));
  ASSERT_EQ(l.found[1], 3);
  const std::string shown = l.time_label->string();
  const float left = l.time_left;
  wait(130);
  EXPECT_EQ(l.time_left, left);
  EXPECT_EQ(l.time_label->string(), shown);
  EXPECT_TRUE(at(l.failed_title, 512, 2000));
}

}  // namespace
}  // namespace dusk::test
