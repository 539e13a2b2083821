// The win: completion check timing, the solved result, the stored key and the global word;
// replay; leaving during a flight.
#include "engine/ports/file_settings_store.h"
#include "game/app/progress.h"
#include "game/cases/case_book.h"
#include "tests/level/level_fixture.h"

namespace dusk::test {
namespace {

std::int32_t& word_of(const LevelRecord& r) {
  const game::LevelPlace p = game::place_of(r);
  return p.level == 1 ? game::level1_word(p.case_number) : game::level2_word(p.case_number);
}

// Every level, played by the solver, stores its own key and sets its own word, and nothing else.
TEST_F(LevelTest, EveryLevelWinsAndStoresItsKey) {
  for (std::size_t i = 0; i < game::kLevelRecords.size(); ++i) {
    const LevelRecord& r = game::kLevelRecords[i];
    SCOPED_TRACE(std::string(r.class_name));
    // Level m of case n stores "level" followed by 2(n - 1) + m: the records are in that order.
    const std::string key = "level" + std::to_string(i + 1);
    game::reset_progress();
    start_level(r);
    SearchLevel& l = level();
    play(autoplay::win_plan(l.content()));

    EXPECT_EQ(l.found[1], 3);
    EXPECT_EQ(host->store_lines(), std::vector<std::string>{key + "=1"});
    EXPECT_EQ(host->trace().texts("store"), (std::vector<std::string>{"set " + key + " 1", "flush"}));
    EXPECT_EQ(word_of(r), 2);
    int words_at_two = 0;
    for (int n = 1; n <= game::kCaseCount; ++n)
      words_at_two += (game::level1_word(n) == 2) + (game::level2_word(n) == 2);
    EXPECT_EQ(words_at_two, 1);
    EXPECT_EQ(game::check_lock, &host->director().store());
    EXPECT_EQ(host_calls("showChartboost_FULLAD"), 1);  // the page swap's; the win shows none
  }
}

// Checks armed by earlier touch ends keep their first due time, so the result can come
// sooner; with no check pending, it comes exactly 3.0 s after the last touch end.
TEST_F(LevelTest, TheSolvedResultComesThreeSecondsOrLessAfterTheLastTouchEnd) {
  start_level(1, 1);
  SearchLevel& l = level();
  find_objects(1, 5);
  wait(1.0);
  find_objects(6, 9);
  tap_object(10);
  EXPECT_EQ(l.found[1], 2);
  wait(3.0);
  EXPECT_EQ(l.found[1], 3);

  start_level(1, 1);
  SearchLevel& m = level();
  find_objects(1, 5);
  wait(1.0);
  find_objects(6, 9);
  wait(3.5);
  tap_object(10);
  EXPECT_EQ(m.found[10], 1);
  EXPECT_EQ(m.found[1], 2);  // never at the tap itself
  frames(179);
  EXPECT_EQ(m.found[1], 2);
  EXPECT_TRUE(host->store_lines().empty());
  frames(1);
  EXPECT_EQ(m.found[1], 3);
}

TEST_F(LevelTest, TheWinShowsTheBackdropAtOnceAndSlidesTheResultIn) {
  start_level(1, 1);
  SearchLevel& l = level();
  find_objects(1, 5);
  wait(1.0);
  find_objects(6, 9);
  wait(3.5);
  tap_object(10);
  wait(3.0);
  ASSERT_EQ(l.found[1], 3);

  // The backdrop at once, the rest slides down in 1.0 s; the panel and displays are cleared.
  EXPECT_TRUE(at(l.suspects_backdrop, 512, 384));
  EXPECT_TRUE(parked(l.panel));
  EXPECT_TRUE(parked(l.hint_caption));
  EXPECT_TRUE(parked(l.time_caption));
  for (int k = 1; k <= 10; ++k) EXPECT_TRUE(parked(l.silhouettes[k])) << k;
  wait(0.5);
  EXPECT_GT(l.solved_title->position().y, 440.0f);
  EXPECT_LT(l.solved_title->position().y, 2000.0f);
  wait(0.55);
  EXPECT_TRUE(at(l.verdict_panel, 512, 384));
  EXPECT_TRUE(at(l.solved_title, 512, 440));
  EXPECT_TRUE(at(l.level_button, 450, 320));
  EXPECT_TRUE(at(l.replay_button, 575, 320));
  EXPECT_TRUE(at(l.failed_title, 512, 2000));
  // The background, the found objects and the decoys stay.
  EXPECT_TRUE(at(l.background, 512, 384));
  EXPECT_FALSE(parked(l.objects[1]));
  EXPECT_FALSE(parked(l.decoys[1]));
}

TEST_F(LevelTest, AllTenFoundAndNoMoreTouchesStillWins) {
  start_level(2, 2);
  SearchLevel& l = level();
  find_objects(1, 5);
  wait(1.0);
  find_objects(6, 10);
  wait(10.0);
  EXPECT_EQ(l.found[1], 3);
  EXPECT_EQ(game::level_word(2, 2), 2);
}

TEST_F(LevelTest, TheWinKeepsTheLevelOpenAfterARestart) {
  TempDir data;
  headless::HostOptions options;
  options.data_dir = data.path();
  start_level(4, 1, options);
  play(autoplay::win_plan(level().content()));
  ASSERT_EQ(game::level_word(4, 1), 2);

  host.reset();
  game::reset_progress();
  kit::Trace trace([] { return 0.0; });
  kit::RecordingLog log(trace);
  FileSettingsStore reopened(data.path(), log);
  EXPECT_EQ(reopened.get_int("level7"), 1);
  EXPECT_EQ(reopened.snapshot().size(), 1u);
}

TEST_F(LevelTest, WinningAgainWritesTheSameKeyAgain) {
  start_level(1, 2);
  play(autoplay::win_plan(level().content()));
  host->tap(575, 320);  // replay
  frames(1);
  ASSERT_EQ(running_class(), "case1_leevl2");
  play(autoplay::win_plan(level().content()));
  EXPECT_EQ(host->trace().texts("store"), (std::vector<std::string>{"set level2 1", "flush", "set level2 1", "flush"}));
  EXPECT_EQ(host->store_lines(), std::vector<std::string>{"level2=1"});
}

TEST_F(LevelTest, ReplayBuildsAFreshInstance) {
  start_level(3, 2);
  SearchLevel* first = &level();
  find_objects(1, 3);
  host->tap(925, 700);
  wait(121);
  ASSERT_LT(first->time_left, 0.0f);
  host->tap(575, 320);
  EXPECT_EQ(effects_played("when tap any.mp3"), 2);  // the hint's and case 3's button sound
  frames(1);

  SearchLevel& l = level();
  EXPECT_NE(&l, first);
  EXPECT_EQ(host->trace().texts("scene"), (std::vector<std::string>{"case3_level2", "case3_level2"}));
  EXPECT_EQ(l.time_left, 120.0f);
  EXPECT_EQ(l.hints_left, 2);
  EXPECT_EQ(l.time_label->string(), "2:00");
  for (int k = 1; k <= 10; ++k) {
    EXPECT_EQ(l.found[k], 0) << k;
    EXPECT_TRUE(at(l.objects[k], l.content().objects[k].x, l.content().objects[k].y)) << k;
  }
  EXPECT_TRUE(host->store_lines().empty());
}

}  // namespace
}  // namespace dusk::test
