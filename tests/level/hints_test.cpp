// Hints: the target rule, spending without a target, the count label, pulse and marker.
#include "game/level/search_layout.h"
#include "tests/level/level_fixture.h"

namespace dusk::test {
namespace {

class HintTest : public LevelTest {
 protected:
  // The hint is taken by a real touch at the button's place, so a spent or parked button simply
  // leaves the counts unchanged.
  void take_hint() { host->tap(game::kHintButtonPlace.x, game::kHintButtonPlace.y); }
  // Which object the latest hint marked (0: none since `before`).
  int marked_object(std::size_t markers_before) {
    // The number of markers is compared, not the pointer, because hint_marker still points at the
    // old marker when a later hint finds no target.
    if (children_named("hint_marker").size() == markers_before) return 0;
    SearchLevel& l = level();
    for (int k = 1; k <= 10; ++k)
      if (l.hint_marker->position() == l.objects[k]->position()) return k;
    // A new marker that stands on no object gives -1, which keeps a misplaced marker apart from a
    // hint without a target.
    return -1;
  }
};

TEST_F(HintTest, TwoHintsInARowMarkTheSameUnfoundObjectThenTheAreaIsDead) {
  start_level(1, 1);
  SearchLevel& l = level();
  take_hint();
  EXPECT_EQ(marked_object(0), 1);
  EXPECT_EQ(l.hints_left, 1);
  EXPECT_EQ(l.hint_count_label->string(), "1");
  EXPECT_EQ(l.objects[1]->running_action_count(), 1u);  // the pulse
  take_hint();
  // One marker was already there before this hint, hence the 1. The target is again object 1,
  // since a hint does not count as a find.
  EXPECT_EQ(marked_object(1), 1);
  EXPECT_EQ(children_named("hint_marker").size(), 2u);  // the first marker stays
  EXPECT_EQ(l.hint_count_label->string(), "0");

  // The third tap finds no hints left: no sound, no marker, and the count stays at 0 instead of
  // going negative.
  take_hint();
  EXPECT_EQ(l.hints_left, 0);
  EXPECT_EQ(l.hint_count_label->string(), "0");
  EXPECT_EQ(effects_played("when tap any.mp3"), 2);
  EXPECT_EQ(children_named("hint_marker").size(), 2u);
}

TEST_F(HintTest, ThePulseEndsAtPlainScaleOne) {
  start_level(1, 1);
  SearchLevel& l = level();
  take_hint();
  wait(1.0);
  EXPECT_NEAR(l.objects[1]->scale_x(), 1.0f, 1e-4);
  wait(0.25);
  // The samples fall 1.0, 1.25 and 2.25 s after the tap: the scale is back near 1, then below 0.8,
  // then at rest on 1.
  EXPECT_LT(l.objects[1]->scale_x(), 0.8f);
  wait(1.0);
  EXPECT_FLOAT_EQ(l.objects[1]->scale_x(), 1.0f);
  EXPECT_FLOAT_EQ(l.objects[1]->scale_y(), 1.0f);
}

TEST_F(HintTest, DuringAFlightTheObjectInFlightCountsAsFound) {
  start_level(1, 1);
  SearchLevel& l = level();
  tap_object(1);
  ASSERT_EQ(l.tap_state, 2);
  take_hint();
  EXPECT_EQ(l.hints_left, 1);
  EXPECT_EQ(marked_object(0), 2);
}

TEST_F(HintTest, BetweenTheFifthFindAndTheSwapAHintIsSpentWithoutTarget) {
  start_level(1, 1);
  SearchLevel& l = level();
  find_objects(1, 4);
  // This lets a page check armed by the earlier taps run out. A pending check keeps its first due
  // time, so otherwise the swap could fall within the half second before the hint.
  wait(1.0);
  tap_object(5);
  wait(0.5);
  ASSERT_EQ(l.second_page, 0);
  take_hint();
  EXPECT_EQ(l.hints_left, 1);
  EXPECT_EQ(effects_played("when tap any.mp3"), 1);
  EXPECT_EQ(marked_object(0), 0);
  EXPECT_EQ(l.hint_marker, nullptr);
}

TEST_F(HintTest, AfterTheSwapTheHintGoesToTheFirstUnfoundOfTheSecondFive) {
  start_level(1, 1);
  SearchLevel& l = level();
  find_objects(1, 5);
  wait(1.0);
  // found[1] also tells how far the level has come: it goes from 1 to 2 at the page swap and to 3
  // at the win.
  ASSERT_EQ(l.found[1], 2);
  tap_object(6);
  wait(0.7);
  take_hint();
  EXPECT_EQ(marked_object(0), 7);
}

TEST_F(HintTest, WithAllTenFoundBeforeTheCompletionCheckAHintHasNoTarget) {
  start_level(1, 1);
  SearchLevel& l = level();
  find_objects(1, 5);
  wait(1.0);
  find_objects(6, 9);
  // The last object is tapped on its own, because find_objects would wait after it and use up part
  // of the time before the completion check.
  tap_object(10);
  ASSERT_EQ(l.found[1], 2);
  take_hint();
  EXPECT_EQ(l.hints_left, 1);
  EXPECT_EQ(marked_object(0), 0);
  wait(3.0);
  EXPECT_EQ(l.found[1], 3);
  // After the win the hint area is parked.
  take_hint();
  EXPECT_EQ(l.hints_left, 1);
}

}  // namespace
}  // namespace dusk::test
