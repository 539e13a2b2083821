// Case selection: the build trace, the slides, the locks on a fresh store and after stored
// keys, the per-frame pass, locked taps, the home button's growth and the Back key.
#include "game/menus/case_selection.h"

#include "game/app/navigation.h"
#include "game/app/progress.h"
#include "game/cases/case_book.h"
#include "game/menus/main_menu.h"
#include "tests/game/game_fixture.h"

namespace dusk::test {
namespace {

using game::Case_screen;

// Tests that need the case screen as a player finds it call open_cases(). Those that check the
// screen straight after it is built request its scene from the director themselves.
class CaseSelectionTest : public GameTest {
 protected:
  // The case screen reached the player's way: play, and the 1.0 s wait.
  Case_screen* open_cases() {
    // A test may fill the store and start the game first; otherwise the game is started here, on a
    // fresh host.
    if (!game()) start();
    host().wait(1.0);
    tap_node(screen<game::HelloWorld>()->play_button);
    // The play button's sound is dropped here, so later checks for silence hold. The loop below
    // goes one frame at a time and stops as soon as the screen is current, before its timers have
    // run; the 10 s limit ends it if the screen never comes.
    clear_records();
    while (scene_name() != "Case_screen" && host().now() < 10) host().frames(1);
    return screen<Case_screen>();
  }
};

TEST_F(CaseSelectionTest, EntryCallsTheAdvertAndLogsEachBuildStep) {
  start();
  host().wait(1.0);
  tap_node(screen<game::HelloWorld>()->play_button);
  clear_records();
  host().wait(1.0);
  ASSERT_EQ(scene_name(), "Case_screen");
  EXPECT_EQ(host_methods(), (std::vector<std::string>{"showChartboost_FULLAD"}));
  // The whole log is compared, so a build step that is repeated, skipped or moved fails.
  EXPECT_EQ(game_log(), (std::vector<std::string>{"CHARTBOOST FULLAD CALLED", "111", "222", "333", "444", "555", "666",
                                                  "777", "888", "999", "1010", "1011", "1012", "1013"}));
}

TEST_F(CaseSelectionTest, BuildsNodesInOrderAndSlidesEachLockWithItsButton) {
  start();
  enter(game::case_selection_scene(director()));
  // Lock k starts on the button after it: lock1 shares (-504, 533) with case2_button, and lock5
  // shares (1500, 258) with coming_soon. Only the start of each dump line is compared, so what
  // follows the scale is free to vary.
  const std::vector<std::string> expected = {
      "background image=case-screen-bg.png pos=(512.00,384.00) scale=(1.00,1.00)",
      "home_button image=home.png pos=(60.00,700.00) scale=(0.00,0.00)",
      "case1_button image=case-1.png pos=(-500.00,537.00) scale=(0.70,0.70)",
      "case2_button image=case-2.png pos=(-504.00,533.00) scale=(0.70,0.70)",
      "case3_button image=case-3.png pos=(-500.00,529.00) scale=(0.70,0.70)",
      "case4_button image=case-4.png pos=(1500.00,258.00) scale=(0.70,0.70)",
      "case5_button image=case-5.png pos=(1500.00,258.00) scale=(0.70,0.70)",
      "coming_soon image=coming-soon.png pos=(1500.00,258.00) scale=(0.70,0.70)",
      "lock1 image=lock.png pos=(-504.00,533.00) scale=(0.70,0.70)",
      "lock2 image=lock.png pos=(-500.00,529.00) scale=(0.70,0.70)",
      "lock3 image=lock.png pos=(1500.00,258.00) scale=(0.70,0.70)",
      "lock4 image=lock.png pos=(1500.00,258.00) scale=(0.70,0.70)",
      "lock5 image=lock.png pos=(1500.00,258.00) scale=(0.70,0.70)",
  };
  const std::vector<std::string> dump = host().dump();
  // The loop indexes both lists with one counter, so unequal lengths must stop the test first.
  ASSERT_EQ(dump.size(), expected.size());
  for (std::size_t i = 0; i < dump.size(); ++i) EXPECT_TRUE(dump[i].starts_with(expected[i])) << dump[i];

  Case_screen* c = screen<Case_screen>();
  // A case button's number and the point where its slide ends.
  struct Place {
    int k;
    Vec2 at;
  };
  host().wait(1.0);  // the slides without delay are done; the delayed ones have not begun
  EXPECT_NEAR(c->case_button(3)->position().x, 843, 0.01f);
  EXPECT_NEAR(c->case_button(4)->position().x, 176, 0.01f);
  // Button 2 is one of the delayed ones: still at its start, while 3 has gone from -500 to 843 and
  // 4 from 1500 to 176.
  EXPECT_NEAR(c->case_button(2)->position().x, -504, 0.01f);
  host().wait(1.5);
  for (const Place& p :
       {Place{1, {176, 537}}, Place{2, {504, 533}}, Place{3, {843, 529}}, Place{4, {176, 258}}, Place{5, {504, 258}}}) {
    EXPECT_NEAR(c->case_button(p.k)->position().x, p.at.x, 0.01f) << p.k;
    EXPECT_NEAR(c->case_button(p.k)->position().y, p.at.y, 0.01f) << p.k;
  }
  EXPECT_NEAR(c->coming_soon->position().x, 843, 0.01f);
  EXPECT_NEAR(c->coming_soon->position().y, 258, 0.01f);
  // Locks are compared with their buttons exactly, without a tolerance: the two must move alike to
  // cover each other.
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(c->lock(k)->position(), c->case_button(k + 1)->position()) << k;
  EXPECT_EQ(c->lock(5)->position(), c->coming_soon->position());
}

TEST_F(CaseSelectionTest, FreshStoreOpensOnlyCaseOneAndLockedTapsAreSilent) {
  Case_screen* c = open_cases();
  // The slides need to be over, so that each tap lands where the button rests.
  host().wait(3.0);
  for (int k = 2; k <= game::kCaseCount; ++k) {
    clear_records();
    const Vec2 p = tap_point(c->case_button(k));
    tap_node(c->case_button(k));
    EXPECT_TRUE(effects().empty()) << k;
    // The two equal lines come from the touch's begin and its end. Nothing else is logged, so a
    // locked tap leaves no other sign.
    EXPECT_EQ(game_log(), (std::vector<std::string>{touch_line(p), touch_line(p)})) << k;
    EXPECT_TRUE(c->lock(k - 1)->visible());
  }
  tap_node(c->coming_soon);
  // A scene change takes effect at the next frame, so one is run before checking that the same
  // screen object is still there.
  host().frames(1);
  ASSERT_EQ(screen<Case_screen>(), c);
  for (int k = 1; k <= game::kCaseCount; ++k) EXPECT_EQ(game::case_word(k), 1);

  clear_records();
  tap_node(c->case_button(1));
  EXPECT_EQ(effects(), (std::vector<std::string>{"when tap any.mp3"}));
  host().frames(1);
  EXPECT_EQ(scene_name(), "level_screen");
}

TEST_F(CaseSelectionTest, StoredKeysOpenCasesAtTheFirstFrameAfterARestart) {
  // The host is made without starting the game, so the keys are already in the store when the game
  // starts.
  make_host();
  host().store().set_int("case1", 1);
  host().store().set_int("case3", 1);
  host().store().set_int("case2", 7);  // another program's value: not solved
  start();
  Case_screen* c = open_cases();
  EXPECT_EQ(game::case_word(1), 1) << "built before any pass";
  EXPECT_TRUE(c->lock(1)->visible());

  // The first frame in which the screen's timers run moves the stored cases' locks away.
  host().frames(1);
  // A stored 1 turns the word to 2, while the stored 7 leaves case 2 at 1. Solving case k frees
  // case k + 1: case 1 parks lock 1 and opens case 2, case 3 parks lock 3 and opens case 4, and
  // case 3 itself stays locked under lock 2.
  EXPECT_EQ(game::case_word(1), 2);
  EXPECT_EQ(game::case_word(2), 1);
  EXPECT_EQ(game::case_word(3), 2);
  EXPECT_EQ(c->lock(1)->position(), game::kParked);
  EXPECT_FALSE(c->lock(1)->visible());
  EXPECT_EQ(c->lock(3)->position(), game::kParked);
  EXPECT_FALSE(c->lock(3)->visible());
  EXPECT_TRUE(c->lock(2)->visible());
  EXPECT_TRUE(c->lock(4)->visible());

  // This wait outlasts the slides, the delayed one of lock 1 included, which would otherwise carry
  // it to case 2's button.
  host().wait(3.0);
  EXPECT_EQ(c->lock(1)->position(), game::kParked) << "the slide cannot bring it back";
  clear_records();
  tap_node(c->case_button(3));  // case 2 is not solved
  EXPECT_TRUE(effects().empty());
  tap_node(c->case_button(4));  // case 3 is
  tap_node(c->case_button(2));  // case 1 is; the later request wins
  EXPECT_EQ(effects(), (std::vector<std::string>{"when tap any.mp3", "when tap any.mp3"}));
  // Both taps gave a sound, but only one scene is swapped in: that of case 2, asked for last.
  host().frames(1);
  EXPECT_EQ(scene_name(), "level_screen2");
}

TEST_F(CaseSelectionTest, TheFirstPassHidesAStoredLockBeforeItComesIntoView) {
  make_host();
  host().store().set_int("case1", 1);
  start();
  // The new scene is built at once but only becomes current at the next frame, so the screen can
  // be examined here through the pending scene.
  director().replace_scene(game::case_selection_scene(director()));
  // Built now with lock1 at its start, left of the screen, and still shown.
  Case_screen* c = dynamic_cast<Case_screen*>(director().pending_scene()->layer());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->lock(1)->position(), (Vec2{-504, 533}));
  EXPECT_TRUE(c->lock(1)->visible());
  host().frames(1);  // the swap: the screen's timers have not run yet
  ASSERT_EQ(screen<Case_screen>(), c);
  EXPECT_TRUE(c->lock(1)->visible());
  // The first frame swapped the scene in and this second one is the first to run its timers, which
  // park the lock.
  host().frames(1);
  EXPECT_EQ(c->lock(1)->position(), game::kParked);
  EXPECT_FALSE(c->lock(1)->visible());
}

TEST_F(CaseSelectionTest, CasesSolvedInThisRunAreOpenWhenTheScreenIsBuilt) {
  start();
  // Only the word in memory is set, not the stored key. The screen reads it while it is built, so
  // lock 2 is already parked with no frame run, unlike a stored key, which waits for the first
  // pass.
  game::case_word(2) = 2;
  director().replace_scene(game::case_selection_scene(director()));
  Case_screen* c = dynamic_cast<Case_screen*>(director().pending_scene()->layer());
  EXPECT_EQ(c->lock(2)->position(), game::kParked);
  EXPECT_FALSE(c->lock(2)->visible());
  EXPECT_TRUE(c->lock(1)->visible());
}

// Lock 5 lies over the coming-soon picture, not over a case, so clearing it opens nothing: the tap
// stays silent and the screen stays.
TEST_F(CaseSelectionTest, SolvingCaseFiveOnlyClearsTheComingSoonLock) {
  make_host();
  host().store().set_int("case5", 1);
  start();
  Case_screen* c = open_cases();
  host().wait(3.0);
  EXPECT_FALSE(c->lock(5)->visible());
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(c->lock(k)->visible()) << k;
  clear_records();
  tap_node(c->coming_soon);
  host().frames(1);
  EXPECT_TRUE(effects().empty());
  EXPECT_EQ(scene_name(), "Case_screen");
}

TEST_F(CaseSelectionTest, HomeButtonIsDeadWhileItGrowsThenLeavesWithASound) {
  Case_screen* c = open_cases();
  host().wait(1.0);
  EXPECT_FLOAT_EQ(c->home_button->scale_x(), 0.0f);
  // The button's place is (60, 700), so this point is 4 off on each axis: outside a box of no
  // size, but inside the grown button when the same tap is repeated below.
  host().tap(64, 704);  // on its place, off the single point its box is while it has no size
  host().frames(1);
  EXPECT_TRUE(effects().empty());
  EXPECT_EQ(scene_name(), "Case_screen");

  host().wait(2.0);  // 3 s after the entry: the bounce has ended
  // The scale is compared with a small tolerance, as it is the end value of an animation.
  EXPECT_NEAR(c->home_button->scale_x(), 1.0f, 1e-4f);
  host().tap(64, 704);
  EXPECT_EQ(effects(), (std::vector<std::string>{"buttontap.mp3"}));
  host().frames(1);
  EXPECT_EQ(scene_name(), "HelloWorld");
}

TEST_F(CaseSelectionTest, BackKeyReturnsToTheMainMenuWithoutASound) {
  open_cases();
  host().back();
  host().frames(1);
  EXPECT_EQ(scene_name(), "HelloWorld");
  // open_cases() has already dropped the play button's sound, so an empty list here means that the
  // key itself made none.
  EXPECT_TRUE(effects().empty());
}

TEST_F(CaseSelectionTest, MovesAndReleasesLogTheirPoints) {
  open_cases();
  clear_records();
  host().down(10, 20);
  // The fractions show that a move logs rounded values: 40.7 becomes 41, where cutting it off
  // would give 40.
  host().move(30.2f, 40.7f);
  host().up(50, 60);
  // Touch begin logs once, after its tests.
  EXPECT_EQ(game_log(), (std::vector<std::string>{touch_line({10, 20}), "x=30   y=41", touch_line({50, 60})}));
}

}  // namespace
}  // namespace dusk::test
