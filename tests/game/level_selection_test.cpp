// Level selection: the five family members and their differences, the locks on a fresh store
// and after stored keys, the level-1 word reset, the case-3 difference, the back buttons.
#include <iterator>

#include "game/menus/level_selection.h"

#include "game/app/navigation.h"
#include "game/app/progress.h"
#include "game/cases/case_book.h"
#include "tests/game/game_fixture.h"

namespace dusk::test {
namespace {

using game::LevelSelection;

// What each case's screen and levels are called.
struct CaseNames {
  const char* screen;
  const char* level1;
  const char* level2;
  const char* finale;
};
// Indexed by case number minus one, so case 3 is kNames[2]. The strings are compared exactly with
// the class names the layers report, so the spelling case1_leevl2 has to stay as it is there.
constexpr CaseNames kNames[] = {
    {"level_screen", "case1_level1", "case1_leevl2", "case1_level3"},
    {"level_screen2", "case2_level1", "case2_level2", "case2_level3"},
    {"level_screen3", "case3_level1", "case3_level2", "case3_level3"},
    {"level_screen4", "case4_level1", "case4_level2", "case4_level3"},
    {"level_screen5", "case5_level1", "case5_level2", "case5_level3"},
};
// The cases whose names are spelled out above; the loops below cover these.
constexpr int kNamedCases = static_cast<int>(std::size(kNames));

// Adds the common way in to a level screen. Tests that need stored keys call make_host and seed
// the store before open_levels, which then starts the game on that same host.
class LevelSelectionTest : public GameTest {
 protected:
  // The level screen of case n on a started game, with its slides done.
  LevelSelection* open_levels(int n, double settle = 3.0) {
    if (!game()) start();
    enter(game::level_selection_scene(director(), n));
    LevelSelection* s = screen<LevelSelection>();
    host().wait(settle);
    // Drops what the start and the building of the screen recorded, so later checks on effects see
    // only the test's own taps.
    clear_records();
    return s;
  }
};

TEST_F(LevelSelectionTest, EachCaseBuildsItsOwnPicturesInTheSharedOrder) {
  for (int n = 1; n <= kNamedCases; ++n) {
    SCOPED_TRACE(n);
    restart_process();
    start();
    clear_records();
    enter(game::level_selection_scene(director(), n));
    EXPECT_EQ(scene_name(), kNames[n - 1].screen);
    EXPECT_EQ(host_methods(), (std::vector<std::string>{"showFullAd"}));
    EXPECT_EQ(game_log(), (std::vector<std::string>{"Android full screen called"}));

    const std::string c = "case-" + std::to_string(n);
    // Of the cases looped over here, only case 1 has its back button start at scale zero and grow;
    // in the others it stands at full size from the build.
    const std::string back_scale = n == 1 ? "scale=(0.00,0.00)" : "scale=(1.00,1.00)";
    const std::vector<std::string> expected = {
        "background image=case-screen-bg.png pos=(512.00,384.00) scale=(1.00,1.00)",
        "panel image=case-screen-panel.png pos=(512.00,384.00) scale=(1.20,1.20)",
        "back_button image=back.png pos=(50.00,700.00) " + back_scale,
        "title image=" + c + "-title.png pos=(510.00,710.00) scale=(0.00,0.00)",
        "level1_button image=" + c + "-level-1.png pos=(-300.00,540.00) scale=(0.90,0.90)",
        "level2_button image=" + c + "-level-2.png pos=(-720.00,540.00) scale=(0.90,0.90)",
        "level3_button image=" + c + "-levelscreen-3.png pos=(512.00,-250.00) scale=(0.90,0.90)",
        "lock1 image=lock.png pos=(-720.00,550.00) scale=(0.90,0.90)",
        "lock2 image=lock.png pos=(512.00,-250.00) scale=(0.90,0.90)",
    };
    // Read after the single frame that enter runs, while the level buttons and locks are still at
    // their starting places off the 1024 x 768 surface. Only the beginning of each line is
    // compared, so whatever follows the scale is left open.
    const std::vector<std::string> dump = host().dump();
    ASSERT_EQ(dump.size(), expected.size());
    for (std::size_t i = 0; i < dump.size(); ++i) EXPECT_TRUE(dump[i].starts_with(expected[i])) << dump[i];

    LevelSelection* s = screen<LevelSelection>();
    host().wait(3.0);
    EXPECT_EQ(s->level1_button->position(), (Vec2{300, 540}));
    EXPECT_EQ(s->level2_button->position(), (Vec2{720, 540}));
    EXPECT_EQ(s->level3_button->position(), (Vec2{512, 250}));
    // Each lock slides in with the button it covers: lock1 starts 10 points higher, at y 550
    // against 540, and both end at (720, 540).
    EXPECT_EQ(s->lock1->position(), s->level2_button->position());
    EXPECT_EQ(s->lock2->position(), s->level3_button->position());
    EXPECT_FLOAT_EQ(s->title->scale_x(), 1.0f);
    EXPECT_FLOAT_EQ(s->back_button->scale_x(), 1.0f);
  }
}

TEST_F(LevelSelectionTest, OnlyCaseOnesBackButtonGrowsIn) {
  LevelSelection* s = open_levels(1, 0.5);
  EXPECT_FLOAT_EQ(s->back_button->scale_x(), 0.0f) << "waits 0.5 s";
  // Tapped at a fixed point near the button's place at (50, 700), as a node of scale zero has a
  // bounding box without area.
  host().tap(54, 704);
  EXPECT_TRUE(effects().empty()) << "no box to hit yet";
  host().wait(1.0);
  EXPECT_FLOAT_EQ(s->back_button->scale_x(), 1.0f);
  restart_process();
  s = open_levels(2, 0.0);
  EXPECT_FLOAT_EQ(s->back_button->scale_x(), 1.0f);
  EXPECT_EQ(s->back_button->running_action_count(), 0u);
}

TEST_F(LevelSelectionTest, BackButtonPlaysTheCasesSoundAndReturnsToTheCases) {
  // Case 2 is the one with touch.mp3; the entry is picked by case number minus one.
  const char* sounds[5] = {"buttontap.mp3", "touch.mp3", "buttontap.mp3", "buttontap.mp3", "buttontap.mp3"};
  for (int n = 1; n <= kNamedCases; ++n) {
    SCOPED_TRACE(n);
    restart_process();
    LevelSelection* s = open_levels(n);
    tap_node(s->back_button);
    EXPECT_EQ(effects(), (std::vector<std::string>{sounds[n - 1]}));
    host().frames(1);
    EXPECT_EQ(scene_name(), "Case_screen");
  }
}

TEST_F(LevelSelectionTest, BackKeyReturnsToTheCasesWithoutASound) {
  open_levels(4, 0.0);
  host().back();
  host().frames(1);
  EXPECT_EQ(scene_name(), "Case_screen");
  EXPECT_TRUE(effects().empty());
}

TEST_F(LevelSelectionTest, FreshStoreOpensOnlyLevelOneInEveryCase) {
  for (int n = 1; n <= kNamedCases; ++n) {
    SCOPED_TRACE(n);
    restart_process();
    LevelSelection* s = open_levels(n);
    tap_node(s->level2_button);
    tap_node(s->level3_button);
    host().frames(1);
    EXPECT_TRUE(effects().empty());
    ASSERT_EQ(screen<LevelSelection>(), s);
    EXPECT_EQ(s->lock1->position(), s->level2_button->position());

    tap_node(s->level1_button);
    EXPECT_EQ(effects(), (std::vector<std::string>{"when tap any.mp3"}));
    host().frames(1);
    EXPECT_EQ(scene_name(), kNames[n - 1].level1);
  }
}

TEST_F(LevelSelectionTest, StoredKeysOpenTheLevelsAtTheFirstFrame) {
  for (int n = 1; n <= kNamedCases; ++n) {
    SCOPED_TRACE(n);
    restart_process();
    make_host();
    // Case n uses the keys numbered 2n-1 and 2n for its first two levels, so case 3 reads level5
    // and level6. They are stored before start, as if left by an earlier run of the game.
    host().store().set_int("level" + std::to_string(2 * n - 1), 1);
    host().store().set_int("level" + std::to_string(2 * n), 1);
    start();
    enter(game::level_selection_scene(director(), n));
    LevelSelection* s = screen<LevelSelection>();
    EXPECT_EQ(game::level1_word(n), 1) << "built before any pass";
    EXPECT_EQ(s->lock1->position(), (Vec2{-720, 550}));
    // From the first pass on, the locks stay parked though their slides go on running.
    for (int f = 0; f < 150; ++f) {
      // Each pass must leave the locks parked, because the slides still running would otherwise
      // carry them back over the buttons.
      host().frames(1);
      ASSERT_EQ(s->lock1->position(), game::kParked) << "frame " << f;
      ASSERT_EQ(s->lock2->position(), game::kParked) << "frame " << f;
    }
    EXPECT_TRUE(s->lock1->visible()) << "moved away, not hidden";
    // The passes have turned the stored keys into the words: 1 stands for not completed and 2 for
    // completed.
    EXPECT_EQ(game::level1_word(n), 2);
    EXPECT_EQ(game::level2_word(n), 2);
    for (int other = 1; other <= kNamedCases; ++other) {
      if (other == n) continue;
      EXPECT_EQ(game::level1_word(other), 1) << "levels are not chained across cases";
    }

    clear_records();
    tap_node(s->level2_button);
    host().frames(1);
    EXPECT_EQ(effects(), (std::vector<std::string>{"when tap any.mp3"}));
    EXPECT_EQ(scene_name(), kNames[n - 1].level2);
  }
}

// Two runs per case, each with one key alone. For case 2 the key level3 leaves the finale shut,
// while level4 opens it even though level3 was never stored.
TEST_F(LevelSelectionTest, FinaleOpensOnlyThroughTheLevelTwoKey) {
  for (int n = 1; n <= kNamedCases; ++n) {
    SCOPED_TRACE(n);
    restart_process();
    make_host();
    host().store().set_int("level" + std::to_string(2 * n - 1), 1);
    LevelSelection* s = open_levels(n);
    tap_node(s->level3_button);
    host().frames(1);
    EXPECT_TRUE(effects().empty()) << "completing level 1 alone never opens it";
    EXPECT_EQ(scene_name(), kNames[n - 1].screen);

    restart_process();
    make_host();
    host().store().set_int("level" + std::to_string(2 * n), 1);
    s = open_levels(n);
    tap_node(s->level3_button);
    EXPECT_EQ(effects(), (std::vector<std::string>{"when tap any.mp3"}));
    host().frames(1);
    EXPECT_EQ(scene_name(), kNames[n - 1].finale);
  }
}

TEST_F(LevelSelectionTest, LevelsCompletedInThisRunAreOpenWhenTheScreenIsBuilt) {
  start();
  game::level1_word(3) = 2;
  // The scene is asked for but no frame is run, so the layer seen here is fresh from its build.
  // lock1 is parked from the word alone, with no key stored by the test, and lock2 waits at the
  // start of its slide.
  director().replace_scene(game::level_selection_scene(director(), 3));
  auto* s = dynamic_cast<LevelSelection*>(director().pending_scene()->layer());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->lock1->position(), game::kParked);
  EXPECT_TRUE(s->lock1->visible());
  EXPECT_EQ(s->lock2->position(), (Vec2{512, -250}));
}

// Entering level 1 sets the level-1 word back to 1, except in case 3.
TEST_F(LevelSelectionTest, EnteringLevelOneResetsTheWordExceptInCaseThree) {
  for (int n = 1; n <= kNamedCases; ++n) {
    SCOPED_TRACE(n);
    restart_process();
    make_host();
    host().store().set_int("level" + std::to_string(2 * n - 1), 1);
    LevelSelection* s = open_levels(n);
    // The word must be 2 before the tap, or a 1 afterwards would prove nothing about the reset.
    ASSERT_EQ(game::level1_word(n), 2);
    tap_node(s->level1_button);
    EXPECT_EQ(game::level1_word(n), n == 3 ? 2 : 1);
  }
}

// A tap inside both level buttons, with level 2 open: the reset makes the level-2 test fail in
// cases 1, 2, 4 and 5; in case 3 both scenes are asked for and the later one wins.
TEST_F(LevelSelectionTest, TapOnBothLevelButtonsOpensLevelOneExceptInCaseThree) {
  for (int n = 1; n <= kNamedCases; ++n) {
    SCOPED_TRACE(n);
    restart_process();
    make_host();
    host().store().set_int("level" + std::to_string(2 * n - 1), 1);
    LevelSelection* s = open_levels(n);
    // Puts button 2 on top of button 1, so one tap at the shared centre lies inside both boxes.
    s->level2_button->set_position(s->level1_button->position());
    tap_node(s->level1_button);
    const bool case3 = n == 3;
    // Each level that opens plays one sound: two in case 3, one in the others. The scene is
    // checked after the next frame, when the last request has taken effect.
    EXPECT_EQ(effects().size(), case3 ? 2u : 1u);
    host().frames(1);
    EXPECT_EQ(scene_name(), case3 ? kNames[n - 1].level2 : kNames[n - 1].level1);
  }
}

TEST_F(LevelSelectionTest, ComingBackFromAnUnfinishedLevelOneParksTheLockAgain) {
  make_host();
  host().store().set_int("level1", 1);
  LevelSelection* s = open_levels(1);
  tap_node(s->level1_button);  // the word goes back to 1
  host().frames(1);
  // The stored key is still 1 but so is the word again, so the new screen is built with its lock
  // in the sliding place; the next pass reads the key, puts the word back to 2 and parks the lock.
  enter(game::level_selection_scene(director(), 1));
  s = screen<LevelSelection>();
  EXPECT_EQ(s->lock1->position(), (Vec2{-720, 550})) << "the word was 1 at the build";
  host().frames(1);
  EXPECT_EQ(s->lock1->position(), game::kParked);
  EXPECT_EQ(game::level1_word(1), 2);
}

TEST_F(LevelSelectionTest, UnknownCaseBuildsNothingAndSaysSo) {
  start();
  // One past the last case, so the number stays unknown when kCaseCount grows. The null result
  // must not be given to enter, which asserts on it.
  const int unknown = game::kCaseCount + 1;
  EXPECT_EQ(game::level_selection_scene(director(), unknown), nullptr);
  EXPECT_TRUE(host().log().contains("level selection: there is no case " + std::to_string(unknown)));
}

}  // namespace
}  // namespace dusk::test
