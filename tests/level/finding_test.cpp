// Taps on hidden objects: the find, its flight and sparkle, the blocking while a find is
// shown, the second page, the page swap and its advert, the dimming.
#include "game/level/search_layout.h"
#include "tests/level/level_fixture.h"

namespace dusk::test {
namespace {

constexpr std::string_view kAdvert = "showChartboost_FULLAD";

TEST_F(LevelTest, OneTapOnOverlappingObjectsFindsBoth) {
  start_level(1, 1);
  SearchLevel& l = level();
  // Object 3 moved so that its box holds object 2's middle.
  const Vec2 p = autoplay::object_point(l.content(), 2);
  l.objects[3]->set_position({p.x + 5, p.y - 5});
  host->tap(p.x, p.y);

  EXPECT_EQ(l.found[2], 1);
  EXPECT_EQ(l.found[3], 1);
  EXPECT_EQ(l.found[1], 0);
  EXPECT_EQ(effects_played("findclue.mp3"), 2);
  EXPECT_EQ(children_named("sparkle").size(), 2u);
  EXPECT_TRUE(at(l.sparkle, p.x + 5, p.y - 5));  // the latest find's
  EXPECT_EQ(l.objects[2]->running_action_count(), 1u);
  EXPECT_EQ(l.objects[3]->running_action_count(), 1u);
  EXPECT_EQ(l.tap_state, 2);
}

TEST_F(LevelTest, WhileAFindIsShownObjectTapsAreIgnoredButHintAndBackStillWork) {
  start_level(1, 1);
  SearchLevel& l = level();
  tap_object(1);
  wait(0.3);
  tap_object(2);
  EXPECT_EQ(l.found[2], 0);
  EXPECT_EQ(effects_played("findclue.mp3"), 1);

  host->tap(game::kHintButtonPlace.x, game::kHintButtonPlace.y);
  EXPECT_EQ(l.hints_left, 1);
  EXPECT_EQ(effects_played("when tap any.mp3"), 1);

  // 0.6 s after the find, object taps are back.
  wait(0.3);
  EXPECT_EQ(l.tap_state, 1);
  tap_object(2);
  EXPECT_EQ(l.found[2], 1);

  host->back();
  frames(1);
  EXPECT_NE(running_class(), "case1_level1");
}

// A find just before time-up: the failed result's buttons arrive while the find is still
// shown, and they answer at once.
TEST_F(LevelTest, TheResultButtonsAnswerWhileAFindIsShown) {
  start_level(1, 1);
  SearchLevel* first = &level();
  wait(120.8);
  tap_object(3);
  wait(0.25);
  ASSERT_LT(first->time_left, 0.0f);
  ASSERT_EQ(first->tap_state, 2);
  host->tap(575, 320);
  EXPECT_EQ(effects_played("buttontap.mp3"), 1);
  frames(1);
  EXPECT_NE(&level(), first);
  EXPECT_EQ(running_class(), "case1_level1");
}

TEST_F(LevelTest, SecondPageObjectsAreDeadUntilTheSwap) {
  start_level(2, 1);
  SearchLevel& l = level();
  for (int k = 6; k <= 10; ++k) {
    tap_object(k);
    wait(0.7);
    EXPECT_EQ(l.found[k], 0) << k;
  }
  EXPECT_EQ(effects_played("findclue.mp3"), 0);
  find_objects(1, 5);
  wait(1.0);
  ASSERT_EQ(l.second_page, 1);
  tap_object(6);
  EXPECT_EQ(l.found[6], 1);
}

TEST_F(LevelTest, ThePageSwapsWithinASecondOfTheFifthFindOnceWithOneAdvert) {
  start_level(1, 1);
  SearchLevel& l = level();
  find_objects(1, 4);
  wait(2.0);
  EXPECT_EQ(l.second_page, 0);  // four found: no swap however long one waits
  EXPECT_EQ(l.found[1], 1);

  tap_object(5);
  EXPECT_EQ(l.second_page, 0);  // never at the tap itself
  int frames_to_swap = 0;
  while (l.second_page == 0 && frames_to_swap < 120) {
    frames(1);
    ++frames_to_swap;
  }
  EXPECT_LE(frames_to_swap, 60);
  EXPECT_EQ(l.found[1], 2);
  for (int k = 1; k <= 5; ++k) {
    const Vec2 slot = game::kPanelSlots[static_cast<std::size_t>(k - 1)];
    const Vec2 waiting = game::kWaitingSlots[static_cast<std::size_t>(k - 1)];
    EXPECT_TRUE(at(l.silhouettes[k + 5], slot.x, slot.y)) << k + 5;
    EXPECT_TRUE(at(l.silhouettes[k], waiting.x, waiting.y)) << k;
  }
  EXPECT_EQ(host_calls(kAdvert), 1);
  EXPECT_TRUE(host->log().contains("CHARTBOOST FULLAD CALLED"));

  // The rest of the level, with its many page checks, shows no further advert.
  find_objects(6, 10);
  wait(4.0);
  EXPECT_EQ(l.found[1], 3);
  EXPECT_EQ(host_calls(kAdvert), 1);
}

// Taps in quick succession do not postpone the page check: the first tap's due time holds.
TEST_F(LevelTest, ThePageCheckKeepsTheDueTimeOfTheFirstTap) {
  start_level(1, 1);
  SearchLevel& l = level();
  find_objects(1, 4);
  wait(1.0);
  tap_object(5);  // arms the check, due in 1.0 s
  wait(0.7);
  ASSERT_EQ(l.tap_state, 1);
  host->tap(10, 10);  // nothing there, but it arms the pending check again
  wait(0.3);
  EXPECT_EQ(l.second_page, 1);
}

TEST_F(LevelTest, AFoundObjectFliesOntoWhereItsSilhouetteStandsAtTheTap) {
  start_level(1, 1);
  SearchLevel& l = level();
  tap_object(1);
  wait(1.05);
  EXPECT_TRUE(at(l.objects[1], 253, 722));
  EXPECT_TRUE(l.objects[1]->visible());
  wait(0.15);
  EXPECT_FALSE(l.objects[1]->visible());
  EXPECT_TRUE(at(l.objects[1], 253, 622));

  wait(0.5);
  find_objects(2, 5);
  wait(1.0);
  ASSERT_EQ(l.second_page, 1);
  // Object 7's silhouette now takes slot 2.
  const Vec2 start = l.objects[7]->position();
  tap_object(7);
  wait(0.45);
  EXPECT_TRUE(at(l.objects[7], start.x, start.y));  // lifts off after half a second
  wait(0.6);
  EXPECT_TRUE(at(l.objects[7], 380, 722));
  wait(0.15);
  EXPECT_TRUE(at(l.objects[7], 380, 622));
  EXPECT_FALSE(l.objects[7]->visible());
}

TEST_F(LevelTest, FoundSilhouettesDimTo80AndSilhouetteSixTo100) {
  start_level(1, 1);
  SearchLevel& l = level();
  tap_object(1);
  wait(0.5);
  EXPECT_EQ(l.silhouettes[1]->opacity(), 255);
  wait(0.1);
  EXPECT_EQ(l.silhouettes[1]->opacity(), 80);
  find_objects(2, 5);
  wait(1.0);
  find_objects(6, 10);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(l.silhouettes[k]->opacity(), k == 6 ? 100 : 80) << k;
}

}  // namespace
}  // namespace dusk::test
