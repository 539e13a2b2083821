// The ways into and out of a search level: the level buttons of each case's level selection,
// and the level button and Back key of each level.
#include "game/app/navigation.h"
#include "game/app/progress.h"
#include "game/menus/level_selection.h"
#include "tests/level/level_fixture.h"

namespace dusk::test {
namespace {

struct CaseRoute {
  int case_number;
  const char* selection;  // the level selection's class
  const char* level1;     // the classes its level buttons open
  const char* level2;
  const char* sound1;  // of the level and replay buttons of level 1 and level 2
  const char* sound2;
};
constexpr CaseRoute kRoutes[] = {
    {1, "level_screen", "case1_level1", "case1_leevl2", "buttontap.mp3", "buttontap.mp3"},
    {2, "level_screen2", "case2_level1", "case2_level2", "when tap any.mp3", "when tap any.mp3"},
    {3, "level_screen3", "case3_level1", "case3_level2", "when tap any.mp3", "when tap any.mp3"},
    {4, "level_screen4", "case4_level1", "case4_level2", "buttontap.mp3", "buttontap.mp3"},
    {5, "level_screen5", "case5_level1", "case5_level2", "buttontap.mp3", "when tap any.mp3"},
};
constexpr Vec2 kLevel1Button{300, 540};
constexpr Vec2 kLevel2Button{720, 540};
constexpr double kSelectionSlides = 2.5;  // the level buttons have landed

class NavigationTest : public LevelTest {
 protected:
  void start_selection(int case_number, headless::HostOptions options = {}) {
    start_with([case_number](Director& d) { return game::level_selection_scene(d, case_number); },
               std::move(options));
  }
  game::LevelSelection* selection() { return dynamic_cast<game::LevelSelection*>(host->layer()); }
};

TEST_F(NavigationTest, TheLevelButtonsOfEachCaseOpenItsLevels) {
  for (const CaseRoute& c : kRoutes) {
    SCOPED_TRACE(c.selection);
    game::reset_progress();
    start_selection(c.case_number);
    ASSERT_EQ(running_class(), c.selection);
    wait(kSelectionSlides);
    host->tap(kLevel1Button.x, kLevel1Button.y);
    frames(1);
    EXPECT_EQ(running_class(), c.level1);

    // Level 2 opens once level 1's key is stored.
    start_selection(c.case_number);
    wait(kSelectionSlides);
    host->tap(kLevel2Button.x, kLevel2Button.y);
    frames(1);
    EXPECT_EQ(running_class(), c.selection);  // still locked
    host->store().set_int(game::level_key(c.case_number, 1), 1);
    frames(1);
    host->tap(kLevel2Button.x, kLevel2Button.y);
    frames(1);
    EXPECT_EQ(running_class(), c.level2);
  }
}

TEST_F(NavigationTest, TheLevelButtonAndBackOfEachLevelReturnToItsCasesSelection) {
  for (const CaseRoute& c : kRoutes) {
    for (int lvl = 1; lvl <= 2; ++lvl) {
      SCOPED_TRACE(lvl == 1 ? c.level1 : c.level2);
      start_level(c.case_number, lvl);
      host->back();
      EXPECT_EQ(running_class(), lvl == 1 ? c.level1 : c.level2);  // the swap waits for the frame
      frames(1);
      EXPECT_EQ(running_class(), c.selection);
      EXPECT_TRUE(host->audio().effects_played().empty());  // Back plays no sound

      // The level button, once the failed result has brought it down.
      start_level(c.case_number, lvl);
      wait(121);
      host->tap(450, 320);
      EXPECT_EQ(host->audio().effects_played(), std::vector<std::string>{lvl == 1 ? c.sound1 : c.sound2});
      frames(1);
      EXPECT_EQ(running_class(), c.selection);
    }
  }
}

TEST_F(NavigationTest, BackDuringAFlightLeavesAtOnceAndStoresNothing) {
  start_level(1, 1);
  find_objects(1, 4);
  tap_object(5);
  wait(0.5);
  ASSERT_EQ(level().tap_state, 2);
  host->back();
  frames(1);
  EXPECT_EQ(running_class(), "level_screen");
  wait(5.0);  // the old level's page and completion checks never run
  EXPECT_EQ(host_calls("showChartboost_FULLAD"), 0);
  EXPECT_TRUE(host->store_lines().empty());
  EXPECT_TRUE(host->trace().texts("store").empty());
  EXPECT_EQ(game::level_word(1, 1), 1);
}

// After a restart (same data folder, globals back to their start values) the stored key
// opens level 2 again on the first frame of the level selection.
TEST_F(NavigationTest, AWinKeepsTheNextLevelOpenAfterARestart) {
  TempDir data;
  headless::HostOptions options;
  options.data_dir = data.path();
  start_level(2, 1, options);
  play(autoplay::win_plan(level().content()));
  ASSERT_EQ(game::level_word(2, 1), 2);
  host->tap(450, 320);
  frames(1);
  ASSERT_EQ(running_class(), "level_screen2");
  EXPECT_TRUE(parked(selection()->lock1));

  host.reset();
  game::reset_progress();
  start_selection(2, options);
  EXPECT_EQ(game::level_word(2, 1), 1);
  frames(1);
  EXPECT_EQ(game::level_word(2, 1), 2);
  EXPECT_TRUE(parked(selection()->lock1));
  wait(kSelectionSlides);
  host->tap(kLevel2Button.x, kLevel2Button.y);
  frames(1);
  EXPECT_EQ(running_class(), "case2_level2");
}

}  // namespace
}  // namespace dusk::test
