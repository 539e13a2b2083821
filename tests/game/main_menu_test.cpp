// The main menu: its nodes and entry animations, the touch table with its sounds, host calls
// and log lines, the play delay, the help button, the sound toggle and the Back key.
#include "game/menus/main_menu.h"

#include <cmath>

#include "game/app/navigation.h"
#include "game/app/progress.h"
#include "tests/game/game_fixture.h"

namespace dusk::test {
namespace {

using game::HelloWorld;

// Base of the tests below. Those that care only about taps begin with settled_menu(); those that
// check the entry itself, or need their own host options, call start() and advance the clock by
// hand. Time moves only through the host's wait and frame calls, so each expected value belongs to
// the sum of the waits before it.
class MainMenuTest : public GameTest {
 protected:
  // Starts the game and lets every entry animation reach its place.
  HelloWorld* settled_menu() {
    start();
    // One second covers the longest entry move: the officer starts only after 0.5 s and has
    // arrived by 1.0 s. The play button's turning and the title's breathing go on after that.
    host().wait(1.0);
    // Drops what the start itself recorded, so later comparisons with whole lists see only what
    // the test caused.
    clear_records();
    return screen<HelloWorld>();
  }
};

TEST_F(MainMenuTest, BuildsItsNodesInOrderAtTheirStartPlaces) {
  start();
  // The lists are compared as a whole, so a change in the order of the nodes fails as surely as a
  // changed value.
  EXPECT_EQ(
      host().dump(),
      (std::vector<std::string>{
          "background image=main-screen-bg.png pos=(512.00,384.00) scale=(1.00,1.00) rot=0.00 opacity=255 visible=1 "
          "z=0",
          "title image=game-title.png pos=(558.85,5470.67) scale=(1.20,1.20) rot=0.00 opacity=255 visible=1 z=0",
          "officer image=officer.png pos=(-180.45,88.44) scale=(0.70,0.70) rot=0.00 opacity=255 visible=1 z=0",
          "play_button image=play.png pos=(1200.00,300.00) scale=(1.20,1.20) rot=0.00 opacity=255 visible=1 z=0",
          "rate_button image=rate-us.png pos=(968.23,2000.00) scale=(1.00,1.00) rot=0.00 opacity=255 visible=1 z=0",
          "share_button image=share.png pos=(969.20,2000.00) scale=(1.00,1.00) rot=0.00 opacity=255 visible=1 z=0",
          "more_button image=More.png pos=(966.28,2000.00) scale=(1.00,1.00) rot=0.00 opacity=255 visible=1 z=0",
          "video_button image=Video.png pos=(966.28,2000.00) scale=(1.00,1.00) rot=0.00 opacity=255 visible=1 z=0",
          "help_button image=Help.png pos=(966.28,2000.00) scale=(1.00,1.00) rot=0.00 opacity=255 visible=1 z=0",
          "sound_button image=MAIN_SCREEN_Sound_on.png pos=(75.00,2000.00) scale=(0.90,0.90) rot=0.00 opacity=255 "
          "visible=1 z=0",
      }));
  // The dump has no anchor column, so the officer's bottom-centre anchor needs a check of its own.
  EXPECT_EQ(screen<HelloWorld>()->officer->anchor(), (Vec2{0.5f, 0.0f}));
}

TEST_F(MainMenuTest, EntryAnimationsBringEveryNodeToItsPlace) {
  start();
  HelloWorld* m = screen<HelloWorld>();
  host().wait(0.5);
  EXPECT_NEAR(m->officer->position().x, -180.45f, 0.01f) << "the officer waits 0.5 s";
  EXPECT_NEAR(m->play_button->position().x, 580.90f, 0.01f) << "play slides in within 0.5 s";
  host().wait(0.5);

  struct Place {
    const Node* node;
    Vec2 at;
  };
  for (const Place& p :
       {Place{m->title, {558.85498f, 547.668152f}}, Place{m->officer, {189.527542f, 88.440788f}},
        Place{m->play_button, {580.904358f, 310.069672f}}, Place{m->rate_button, {968.227966f, 539.642822f}},
        Place{m->share_button, {969.200745f, 409.859406f}}, Place{m->more_button, {966.282471f, 275.131104f}},
        Place{m->video_button, {966.282471f, 668.45343f}}, Place{m->help_button, {966.282471f, 150.292587f}},
        Place{m->sound_button, {63, 705}}}) {
    EXPECT_NEAR(p.node->position().x, p.at.x, 0.01f) << p.node->name();
    EXPECT_NEAR(p.node->position().y, p.at.y, 0.01f) << p.node->name();
  }
  // The play button turns 180 degrees per 1.5 s round: at 1.0 s it is half-way through.
  EXPECT_NEAR(m->play_button->rotation(), 90.0f, 0.5f);
  // The title breathes: after 0.5 s it shrinks from 1.2 to 1 in 1.0 s, then widens to 1.2 x 1.
  EXPECT_NEAR(m->title->scale_x(), 1.1f, 1e-4f);
  EXPECT_NEAR(m->title->scale_y(), 1.1f, 1e-4f);
  host().wait(1.0);
  // The readings fit a round of 0.5 s rest and 1.0 s turn: 90 degrees at 1.0 s, 180 at 1.5 s, and
  // still 180 at 2.0 s as the second rest ends. fmod leaves out whole turns.
  EXPECT_NEAR(std::fmod(m->play_button->rotation(), 360.0f), 180.0f, 0.5f);
  // The shrink ends at 1.5 s with both scales at 1. By 2.0 s only x has grown again, which is why
  // x and y now differ.
  EXPECT_NEAR(m->title->scale_x(), 1.2f, 1e-4f);
  EXPECT_NEAR(m->title->scale_y(), 1.0f, 1e-4f);
}

// One row of the touch table: what a tap on the node does.
struct TouchCase {
  // A pointer to member, not a node: the table is built before any menu exists, and each row is
  // resolved against the menu of its own run.
  Sprite* HelloWorld::*node;
  std::vector<std::string> sounds;
  std::vector<std::string> logs;  // before the touch lines
  std::vector<std::string> host_methods;
  // False only skips the scale check. The play button, officer and title have animations of their
  // own, tested separately.
  bool pulses;
};

TEST_F(MainMenuTest, EachButtonPlaysItsSoundLogsAndCallsTheHost) {
  const std::vector<TouchCase> cases = {
      {&HelloWorld::rate_button, {"buttontap.mp3"}, {"RATE US"}, {"rateUs"}, true},
      {&HelloWorld::share_button, {"buttontap.mp3"}, {"share"}, {"shareApp"}, true},
      {&HelloWorld::more_button, {"buttontap.mp3"}, {"more"}, {"moreGames"}, true},
      // The bridge's own log text follows the menu's.
      {&HelloWorld::video_button, {"buttontap.mp3"}, {"more", "showVideo"}, {"displayVideoAds"}, true},
      // The help screen is built right away: its entry advert comes from here. The menu is
      // gone at the next frame, so its pulse cannot be watched.
      {&HelloWorld::help_button, {"buttontap.mp3"}, {"more", "Android full screen called"}, {"showFullAd"}, false},
      {&HelloWorld::play_button, {"polic witsal.mp3"}, {}, {}, false},
      {&HelloWorld::officer, {}, {}, {}, false},
      {&HelloWorld::title, {}, {}, {}, false},
      {&HelloWorld::sound_button, {}, {}, {}, true},
  };
  for (const TouchCase& c : cases) {
    // Every row needs a fresh process, because the help row leaves the menu and the sound row
    // changes a flag that outlives it.
    restart_process();
    HelloWorld* m = settled_menu();
    Sprite* node = m->*c.node;
    SCOPED_TRACE(node->name());
    // Taken before the tap, since the tap may start an animation or replace the scene, and the log
    // lines must be compared with the point as it was touched.
    const Vec2 p = tap_point(node);
    tap_node(node);

    EXPECT_EQ(effects(), c.sounds);
    std::vector<std::string> logs = c.logs;
    logs.push_back(touch_line(p));  // touch begin
    logs.push_back(touch_line(p));  // touch end
    EXPECT_EQ(game_log(), logs);
    EXPECT_EQ(host_methods(), c.host_methods);
    if (c.pulses) {
      // The waits add up: scale 0.5 at 0.3 s, 1.2 at 0.6 s and 1.0 at 0.8 s. The targets are
      // absolute, so the sound button, which enters at 0.9, also ends at 1.0.
      host().wait(0.3);
      EXPECT_NEAR(node->scale_x(), 0.5f, 1e-4f);
      host().wait(0.3);
      EXPECT_NEAR(node->scale_x(), 1.2f, 1e-4f);
      host().wait(0.2);
      EXPECT_NEAR(node->scale_x(), 1.0f, 1e-4f);
      EXPECT_NEAR(node->scale_y(), 1.0f, 1e-4f);
    }
  }
}

TEST_F(MainMenuTest, OfficerAndTitleAnswerWithTheirOwnAnimations) {
  HelloWorld* m = settled_menu();
  tap_node(m->officer);
  host().wait(0.5);
  EXPECT_NEAR(m->officer->scale_x(), 0.68f, 1e-4f);
  host().wait(0.5);
  EXPECT_NEAR(m->officer->scale_x(), 0.70f, 1e-4f);

  tap_node(m->title);
  host().wait(0.4);
  EXPECT_NEAR(m->title->rotation(), 10.0f, 1e-3f);
  host().wait(0.4);
  EXPECT_NEAR(m->title->rotation(), -10.0f, 1e-3f);
  // The swing ends 1.9 s after the tap at 1 degree, not at the 0 degrees the title entered with.
  host().wait(1.1);
  EXPECT_NEAR(m->title->rotation(), 1.0f, 1e-3f);

  tap_node(m->play_button);
  const float before = m->play_button->rotation();
  // Half a second stays inside the one-second play delay, so the menu and its button still exist
  // when the angle is read.
  host().wait(0.5);
  // 365 degrees of its own on top of the endless half turns.
  EXPECT_GT(m->play_button->rotation() - before, 365.0f - 1e-3f);
}

TEST_F(MainMenuTest, TapOutsideEveryNodeOnlyLogsThePoint) {
  settled_menu();
  host().tap(400, 700);
  EXPECT_TRUE(effects().empty());
  EXPECT_TRUE(host_methods().empty());
  EXPECT_EQ(game_log(), (std::vector<std::string>{touch_line({400, 700}), touch_line({400, 700})}));
}

TEST_F(MainMenuTest, TouchPointIsConvertedFromViewPixelsOfAnySurface) {
  headless::HostOptions options;
  options.width = 2048;
  options.height = 1536;
  start(options);
  host().wait(1.0);
  clear_records();
  // Down and up use different points, so the begin and end lines cannot be mistaken for each
  // other. The move line has its own form and rounds to the nearest whole number: 200.6 gives 201,
  // where cutting off the fraction would give 200.
  host().down(100, 200);
  host().move(100.4f, 200.6f);
  host().up(300, 50);
  EXPECT_EQ(game_log(), (std::vector<std::string>{touch_line({100, 200}), "x=100   y=201", touch_line({300, 50})}));
}

TEST_F(MainMenuTest, PlayTappedTwiceChangesSceneOnceOneSecondAfterTheFirstTap) {
  HelloWorld* m = settled_menu();
  const double first_tap = host().now();
  tap_node(m->play_button);
  host().wait(0.5);
  tap_node(m->play_button);
  // 0.99 s after the first tap, just short of the change.
  host().wait(0.49);
  EXPECT_EQ(scene_name(), "HelloWorld");
  // Runs on to 1.99 s, past the 1.5 s at which a delay started by the second tap would end, so a
  // second scene change would show up in the trace.
  host().wait(1.0);

  EXPECT_EQ(effects(), (std::vector<std::string>{"polic witsal.mp3", "polic witsal.mp3"}));
  std::vector<std::string> scene_lines;
  for (const std::string& l : host().trace().lines())
    if (l.find(" scene: ") != std::string::npos) scene_lines.push_back(l);
  char expected[64];
  // The trace line begins with the time to three decimals: a first tap at 3.25 s would expect
  // "4.250 scene: Case_screen".
  std::snprintf(expected, sizeof expected, "%.3f scene: Case_screen", first_tap + 1.0);
  EXPECT_EQ(scene_lines, (std::vector<std::string>{expected}));
}

TEST_F(MainMenuTest, HelpReplacesTheSceneAtTheNextFrame) {
  HelloWorld* m = settled_menu();
  tap_node(m->help_button);
  // The scene is swapped at the frame, not inside the tap; after this, m must not be used.
  host().frames(1);
  EXPECT_EQ(scene_name(), "Description");
}

TEST_F(MainMenuTest, SoundToggleSurvivesReenteringTheMenu) {
  HelloWorld* m = settled_menu();
  tap_node(m->sound_button);
  EXPECT_FALSE(progress().music_on());
  EXPECT_EQ(m->sound_button->image(), "MAIN_SCREEN_Sound_off.png");
  EXPECT_EQ(trace("music"), (std::vector<std::string>{"volume 0.0"}));
  EXPECT_EQ(trace("effects"), (std::vector<std::string>{"volume 0.0"}));

  tap_node(m->help_button);
  host().frames(1);
  host().back();
  host().frames(1);
  ASSERT_EQ(scene_name(), "HelloWorld");
  // Coming back builds a new menu, so the old pointer is dead and must be fetched again. The new
  // button shows the off image because the flag is kept outside the screen.
  m = screen<HelloWorld>();
  EXPECT_EQ(m->sound_button->image(), "MAIN_SCREEN_Sound_off.png");
  EXPECT_FLOAT_EQ(host().audio().music_volume(), 0.0f);
  EXPECT_FLOAT_EQ(host().audio().effects_volume(), 0.0f);
  EXPECT_EQ(host().audio().current_music(), "duskledgermain.mp3") << "the music keeps playing, silently";

  // The sound button enters from y=2000 again, so it must reach its place before it is tapped.
  host().wait(1.0);
  tap_node(m->sound_button);
  EXPECT_TRUE(progress().music_on());
  EXPECT_EQ(m->sound_button->image(), "MAIN_SCREEN_Sound_on.png");
  EXPECT_FLOAT_EQ(host().audio().music_volume(), 1.0f);
  EXPECT_FLOAT_EQ(host().audio().effects_volume(), 1.0f);
}

TEST_F(MainMenuTest, ReturningRunsTheWholeEntryAgain) {
  settled_menu();
  enter(game::case_selection_scene(director()));
  // Clears what entering the case screen recorded, so the advert call below can come only from the
  // return.
  clear_records();
  host().back();
  host().frames(1);
  ASSERT_EQ(scene_name(), "HelloWorld");
  EXPECT_EQ(host_methods(), (std::vector<std::string>{"showChartboost_FULLAD"}));
  // One frame into the new entry: the title has only begun to drop, the buttons too.
  HelloWorld* m = screen<HelloWorld>();
  // The limits lie close to the start places: the title falls from 5470.67 to 547.67 and the rate
  // button from 2000 to 539.64, so a menu kept in its settled state would fail both.
  EXPECT_GT(m->title->position().y, 5000.0f);
  EXPECT_GT(m->rate_button->position().y, 1500.0f);
}

TEST_F(MainMenuTest, BackKeyAsksForTheExitDialogAndStays) {
  HelloWorld* m = settled_menu();
  host().back();
  // The help test shows a scene change taking effect within one frame; five leave ample time for
  // an unwanted one to appear.
  host().frames(5);
  EXPECT_EQ(host_methods(), (std::vector<std::string>{"extiDialog"}));
  // The same address means the menu was neither left nor rebuilt.
  EXPECT_EQ(screen<HelloWorld>(), m);
  EXPECT_TRUE(effects().empty());
}

}  // namespace
}  // namespace dusk::test
