// Start-up and life-cycle: the launch handler's order, the second native-init, background and
// foreground, and calls that arrive before the game has started.
#include <algorithm>

#include "engine/scene/notification_center.h"
#include "game/app/game.h"
#include "game/app/navigation.h"
#include "game/app/progress.h"
#include "game/menus/case_selection.h"
#include "game/menus/help_screen.h"
#include "game/menus/level_selection.h"
#include "game/menus/main_menu.h"
#include "tests/game/game_fixture.h"

namespace dusk::test {
namespace {

using StartTest = GameTest;

// Trace lines of the kinds that show the launch order.
std::vector<std::string> launch_lines(const kit::Trace& trace) {
  // Each trace line loses its text up to the first space, then stays if it begins with one of the
  // four kinds. The result keeps the trace's order, so callers can compare it whole.
  std::vector<std::string> out;
  for (const std::string& line : trace.lines()) {
    // A line without a space is kept entire: find gives npos, and npos + 1 wraps to 0.
    const std::string_view rest = std::string_view(line).substr(line.find(' ') + 1);
    for (std::string_view kind : {"music:", "effects:", "host:", "scene:"})
      if (rest.starts_with(kind)) out.emplace_back(rest);
  }
  return out;
}

// The list is compared whole, so a launch step that is added, dropped or moved fails the test.
// Music starts at 0.5 and goes to 1.0 only after the advert call.
TEST_F(StartTest, FreshStartPlaysLoopingMusicAndShowsTheMainMenuAtFullVolume) {
  headless::HostOptions options;
  options.width = 1920;  // any surface: the design space is stretched over it
  options.height = 1080;
  start(options);

  EXPECT_EQ(launch_lines(host().trace()),
            (std::vector<std::string>{"music: play duskledgermain.mp3 loop", "music: volume 0.5",
                                      "host: showChartboost_FULLAD ()V found", "music: volume 1.0",
                                      "effects: volume 1.0", "scene: HelloWorld"}));
  // The trace shows which calls were made; these checks read the state those calls left in the
  // audio device.
  EXPECT_EQ(host().audio().current_music(), "duskledgermain.mp3");
  EXPECT_FLOAT_EQ(host().audio().audible_music_volume(), 1.0f);
  EXPECT_FLOAT_EQ(host().audio().effects_volume(), 1.0f);
  EXPECT_NE(screen<game::HelloWorld>(), nullptr);

  EXPECT_TRUE(director().has_view());
  EXPECT_EQ(director().frame_size(), (Size{1920, 1080}));
  // The frame is 1920x1080 but the design space stays 1024x768, so one design point covers 1.875
  // pixels across and about 1.41 up.
  EXPECT_EQ(director().win_size(), (Size{1024, 768}));
  EXPECT_DOUBLE_EQ(director().animation_interval(), 1.0 / 60.0);
}

TEST_F(StartTest, StatisticsOverlayIsNeverDrawn) {
  start();
  host().frames(3);
  EXPECT_FALSE(director().display_stats());
  const auto& quads = host().renderer().last_frame();
  // An empty frame would satisfy none_of without testing a single quad, so the test stops here if
  // nothing was drawn.
  ASSERT_FALSE(quads.empty());
  // Every menu node is textured; the statistics box is the only untextured quad the engine draws.
  EXPECT_TRUE(std::none_of(quads.begin(), quads.end(), [](const DrawQuad& q) { return q.texture == 0; }));
}

TEST_F(StartTest, SecondNativeInitRestoresGraphicsAndKeepsAppSceneAndProgress) {
  start();
  host().wait(2.0);
  Layer* menu = host().layer();
  // The addresses of the layer and of the progress object are kept, so that the later checks tell
  // the same objects from rebuilt ones with equal contents.
  game::Progress* const kept = &progress();
  progress().case_word(2) = 2;
  progress().level2_word(4) = 2;
  const std::size_t textures = host().renderer().live_textures();
  // With no textures at the start, the equal count checked after the context loss would be 0 == 0
  // and prove nothing.
  ASSERT_GT(textures, 0u);
  // Clearing here limits the later trace check to what the second native-init does; the first
  // launch would otherwise fill the list.
  clear_records();
  int foreground_posts = 0;
  // The callback refers to a local of this test, so the observer is removed again before the body
  // ends.
  const auto observer =
      director().notifications().add_observer("event_come_to_foreground", [&] { ++foreground_posts; });

  host().surface(1024, 768);
  host().frames(1);

  EXPECT_EQ(host().layer(), menu);
  EXPECT_EQ(&progress(), kept);
  EXPECT_EQ(progress().case_word(2), 2) << "a lost context keeps the words";
  EXPECT_EQ(progress().level2_word(4), 2);
  // Case 3 was not written above and still has its starting value 1, so the second init neither
  // resets words nor marks others.
  EXPECT_EQ(progress().case_word(3), 1);
  EXPECT_TRUE(launch_lines(host().trace()).empty()) << "no music restart, no advert, no new scene";
  EXPECT_EQ(host().renderer().context_losses(), 1);
  EXPECT_EQ(host().renderer().live_textures(), textures) << "every texture re-created";
  EXPECT_EQ(foreground_posts, 1);
  director().notifications().remove_observer(observer);
  EXPECT_TRUE(game()->started());
}

TEST_F(StartTest, BackgroundStopsFramesAndPausesMusicUntilForeground) {
  start();
  host().wait(0.2);
  const Vec2 title_before = screen<game::HelloWorld>()->title->position();
  const long frames_before = director().frames();

  host().pause();
  EXPECT_FALSE(director().is_animating());
  EXPECT_TRUE(host().audio().music_paused());
  // A full second of host time passes while paused, yet neither the frame count nor the title may
  // change.
  host().wait(1.0);
  EXPECT_EQ(director().frames(), frames_before);
  EXPECT_EQ(screen<game::HelloWorld>()->title->position(), title_before) << "no action advanced";

  host().resume();
  EXPECT_TRUE(director().is_animating());
  EXPECT_FALSE(host().audio().music_paused());
  // The records are not cleared in this test, so the list begins with the launch lines and ends
  // with the pause and resume.
  EXPECT_EQ(trace("music"),
            (std::vector<std::string>{"play duskledgermain.mp3 loop", "volume 0.5", "volume 1.0", "pause", "resume"}));
  host().frames(1);
  // One frame after the resume adds exactly one to the count: the second spent in the background
  // is not caught up.
  EXPECT_EQ(director().frames(), frames_before + 1);
}

TEST_F(StartTest, BackgroundAndForegroundWithSoundOffStaySilent) {
  start();
  host().wait(1.0);
  tap_node(screen<game::HelloWorld>()->sound_button);
  ASSERT_FALSE(progress().music_on());
  // The tap that turned the sound off leaves its own lines; they are dropped so that only the
  // pause and resume remain to compare.
  clear_records();

  host().pause();
  host().wait(0.5);
  host().resume();
  host().wait(0.5);

  EXPECT_EQ(trace("music"), (std::vector<std::string>{"pause", "resume"})) << "resume leaves the volume alone";
  EXPECT_TRUE(trace("effects").empty());
  EXPECT_FLOAT_EQ(host().audio().audible_music_volume(), 0.0f);
  EXPECT_FLOAT_EQ(host().audio().effects_volume(), 0.0f);
}

TEST_F(StartTest, LifeCycleCallsBeforeTheFirstNativeInitAreHarmless) {
  make_host();
  host().pause();
  host().resume();
  host().frames(5);
  // No trace line may come from these calls, and the checks after start() show that the early
  // pause is not remembered either.
  EXPECT_TRUE(host().trace().lines().empty());
  EXPECT_EQ(host().layer(), nullptr);

  host().start();
  EXPECT_EQ(scene_name(), "HelloWorld");
  EXPECT_FALSE(host().audio().music_paused());
  EXPECT_TRUE(director().is_animating());
}

TEST_F(StartTest, AssetNamesAreSortedUniqueAndHoldEveryFileTheMenusLoad) {
  const std::vector<std::string> names = game::asset_names();
  ASSERT_FALSE(names.empty());
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "each name once";
  // The binary search gives right answers only on a sorted list, which the check above
  // establishes.
  auto listed = [&](const std::string& f) { return std::binary_search(names.begin(), names.end(), f); };

  // Visit every menu screen, with sound off (its image) and every back button pressed, and
  // collect what was loaded: sprite images from the dumps, effects and music from the audio.
  start();
  std::vector<std::string> loaded;
  auto collect_images = [&] {
    for (const std::string& line : host().dump()) {
      const auto at = line.find(" image=");
      // The name runs from after " image=" (7 characters) to the next space. In "home_button
      // image=home.png pos=..." the match is at 11, the name starts at 18 and the space is at 26,
      // so 26 - 11 - 7 = 8 characters are taken. If the name ends the line, the count is huge and
      // substr stops at the end.
      if (at != std::string::npos) loaded.push_back(line.substr(at + 7, line.find(' ', at + 7) - at - 7));
    }
  };
  host().wait(1.0);
  tap_node(screen<game::HelloWorld>()->sound_button);
  collect_images();
  // The second tap turns the sound on again once the sound-off image has been collected.
  tap_node(screen<game::HelloWorld>()->sound_button);
  tap_node(screen<game::HelloWorld>()->play_button);
  // The help request must win over the play tap just before it, since the screen used after the
  // wait is Description.
  tap_node(screen<game::HelloWorld>()->help_button);
  host().wait(4.5);
  collect_images();
  tap_node(screen<game::Description>()->home_button);
  enter(game::case_selection_scene(director()));
  host().wait(3.0);
  collect_images();
  tap_node(screen<game::Case_screen>()->case_button(1));
  for (int n = 1; n <= game::kCaseCount; ++n) {
    enter(game::level_selection_scene(director(), n));
    host().wait(2.0);
    collect_images();
    tap_node(screen<game::LevelSelection>()->back_button);
  }
  // Events that name no file are skipped, as there is nothing to look up for them.
  for (const auto& e : host().audio().events())
    if (!e.file.empty()) loaded.push_back(e.file);

  // The loop below passes trivially on a short list, so this guards against a walk that collected
  // too little.
  ASSERT_GT(loaded.size(), 40u);
  for (const std::string& f : loaded) EXPECT_TRUE(listed(f)) << f;
  // Labels name a font, not a file; " Arial" is drawn from this one.
  EXPECT_TRUE(listed("LiberationSans-Regular.ttf"));
}

TEST_F(StartTest, SurfaceRecreatedWithAnotherSizeKeepsTouchesOnTheirNodes) {
  start();
  host().wait(2.0);
  host().surface(800, 1280);  // the activity came back with a rotated surface
  // The swap to the new surface is followed by a frame before anything is measured. The 1024x768
  // points now cover 800x1280 pixels, about 0.78 pixel per point across and 1.67 up.
  host().frames(1);
  EXPECT_EQ(director().win_size(), (Size{1024, 768})) << "the design space stays";
  EXPECT_EQ(host().renderer().viewport_width(), 800);
  clear_records();

  host().tap(968.227966f, 539.642822f);  // the rate button, in design points
  EXPECT_TRUE(host().log().contains("RATE US"));
}

}  // namespace
}  // namespace dusk::test
