// The whole game from the main menu: all fifteen levels and the five verdicts, then a second
// process on the same store that finds every case and level open. The run is also kept as
// the replay scripts scripts/replays/playthrough.txt and playthrough_with_fails.txt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "game/app/game.h"
#include "game/app/progress.h"
#include "hosts/headless/script.h"
#include "tests/playthrough/player.h"
#include "tests/support/nodes.h"
#include "tests/support/temp_dir.h"

namespace dusk::test {
namespace {

const char* const kSearchClasses[5][2] = {{"case1_level1", "case1_leevl2"},
                                          {"case2_level1", "case2_level2"},
                                          {"case3_level1", "case3_level2"},
                                          {"case4_level1", "case4_level2"},
                                          {"case5_level1", "case5_level2"}};

std::string finale_class(int n) { return "case" + std::to_string(n) + "_level3"; }

// One process of the game: a host on a data folder, with the game bound to its entries.
struct Process {
  explicit Process(const std::string& data_dir) {
    headless::HostOptions options;
    options.assets_dir = DUSK_ASSETS_DIR;
    options.data_dir = data_dir;
    host = std::make_unique<headless::HeadlessHost>(std::move(options));
    host->start();
  }
  std::unique_ptr<headless::HeadlessHost> host;
};

struct Variant {
  bool fail_first;
  const char* script_name;  // under scripts/replays
};
const Variant kVariants[] = {{false, "playthrough.txt"}, {true, "playthrough_with_fails.txt"}};

void PrintTo(const Variant& v, std::ostream* os) { *os << v.script_name; }

std::string script_path(const Variant& v) { return std::string(REPLAY_DIR) + "/" + v.script_name; }

class PlaythroughTest : public ::testing::TestWithParam<Variant> {};

// From the launch to the case screen.
void open_case_screen(Player& p) {
  p.wait(2.0);  // the play button has slid in
  p.tap_child("play_button");
  p.wait(4.5);  // play's 1.0 s, then the case buttons land
}

std::vector<std::string> all_keys() {
  std::vector<std::string> keys;
  for (int n = 1; n <= 5; ++n) keys.emplace_back(game::case_key(n));
  for (int n = 1; n <= 5; ++n)
    for (int m = 1; m <= 2; ++m) keys.emplace_back(game::level_key(n, m));
  std::sort(keys.begin(), keys.end());
  for (std::string& k : keys) k += "=1";
  return keys;
}

// The whole game; with `fail_first` every finale is failed once (the other candidate), then
// replayed from its failed result and solved.
void play_whole_game(Player& p, headless::HeadlessHost& host, bool fail_first, const char* script_name) {
  p.comment(fail_first ? "The whole game from the main menu on a fresh store: fifteen levels; each finale is failed "
                         "once, replayed and solved."
                       : "The whole game from the main menu: fifteen levels and five solved cases, on a fresh store.");
  p.comment(std::string("  duskledger --headless --replay scripts/replays/") + script_name);
  p.comment("Written by playthrough_tests (DUSK_WRITE_REPLAYS=1 saves a new run); taps are read from the screens.");
  open_case_screen(p);
  ASSERT_EQ(p.running_class(), "Case_screen");
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE("case " + std::to_string(n));
    p.comment("Case " + std::to_string(n));
    p.tap_child("case" + std::to_string(n) + "_button");
    p.wait(3.0);  // the level buttons land
    ASSERT_TRUE(p.running_class().starts_with("level_screen")) << p.running_class();
    for (int m = 1; m <= 2; ++m) {
      p.tap_child("level" + std::to_string(m) + "_button");
      p.wait(0.1);
      ASSERT_EQ(p.running_class(), kSearchClasses[n - 1][m - 1]);
      p.win_search();
      EXPECT_EQ(host.store().get_int(game::level_key(n, m)), 1);
      p.tap_child("level_button");
      p.wait(3.0);
      ASSERT_TRUE(p.running_class().starts_with("level_screen")) << p.running_class();
    }
    p.tap_child("level3_button");
    p.wait(0.1);
    ASSERT_EQ(p.running_class(), finale_class(n));
    if (fail_first) {
      p.fail_finale();
      EXPECT_EQ(host.store().get_int(game::case_key(n)), 0);
      EXPECT_EQ(game::progress(host.director()).case_word(n), 1);
      p.tap_child("replay_button");
      p.wait(0.1);
      ASSERT_EQ(p.running_class(), finale_class(n));
    }
    p.solve_finale();
    EXPECT_EQ(host.store().get_int(game::case_key(n)), 1);
    EXPECT_EQ(game::progress(host.director()).case_word(n), 2);
    p.tap_child("level_button");
    p.wait(3.0);  // the case buttons land
    ASSERT_EQ(p.running_class(), "Case_screen");
  }
  EXPECT_EQ(host.store_lines(), all_keys());
}

std::string script_text(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  out += "store\n";
  return out;
}

TEST_P(PlaythroughTest, AllFifteenLevelsAndFiveVerdictsThenASecondRunFindsEverythingOpen) {
  const Variant& v = GetParam();
  TempDir dir("dusk-playthrough");
  ASSERT_FALSE(dir.path().empty());
  std::vector<std::string> script;
  {
    Process first(dir.path());
    Player p(*first.host);
    play_whole_game(p, *first.host, v.fail_first, v.script_name);
    if (HasFatalFailure()) return;
    // Case 5 opens no case: the last lock only covers the coming-soon sign.
    const Node* lock5 = p.child("lock5");
    ASSERT_NE(lock5, nullptr);
    EXPECT_TRUE(parked(lock5));
    script = p.script();
  }

  // The process ends; a new one starts on the same store with every word back at 1.
  Process second(dir.path());
  Player q(*second.host);
  open_case_screen(q);
  ASSERT_EQ(q.running_class(), "Case_screen");
  for (int k = 1; k <= 5; ++k) {
    const Node* lock = q.child("lock" + std::to_string(k));
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(parked(lock) && !lock->visible()) << "lock" << k;
  }
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE("case " + std::to_string(n));
    q.tap_child("case" + std::to_string(n) + "_button");
    q.wait(3.0);
    ASSERT_TRUE(q.running_class().starts_with("level_screen")) << q.running_class();
    EXPECT_TRUE(parked(q.child("lock1")));
    EXPECT_TRUE(parked(q.child("lock2")));
    q.tap_child("level2_button");
    q.wait(0.1);
    EXPECT_EQ(q.running_class(), kSearchClasses[n - 1][1]);
    q.back();
    q.wait(3.0);
    q.tap_child("level3_button");
    q.wait(0.1);
    EXPECT_EQ(q.running_class(), finale_class(n));
    q.back();
    q.wait(3.0);
    ASSERT_EQ(q.running_class(), "Case_screen");
  }

  // The first run is the replay script; DUSK_WRITE_REPLAYS=1 saves it after a change of the
  // menus or the levels. Whether the saved one still plays is the next test's business, so a
  // harmless change of timing elsewhere fails nothing here.
  if (const char* write = std::getenv("DUSK_WRITE_REPLAYS"); write && std::string(write) == "1") {
    std::ofstream(script_path(v)) << script_text(script);
  }
}

TEST_P(PlaythroughTest, TheSavedReplayScriptSolvesEveryCase) {
  const Variant& v = GetParam();
  std::ifstream in(script_path(v));
  ASSERT_TRUE(in) << script_path(v);
  headless::ScriptError error;
  auto commands = headless::parse_script(in, &error);
  ASSERT_TRUE(commands) << error.message;
  TempDir dir("dusk-playthrough");
  Process run(dir.path());
  headless::run_script(*run.host, *commands);
  EXPECT_EQ(run.host->store_lines(), all_keys());
  const auto scenes = run.host->trace().texts("scene");
  // A failed finale is entered twice: from its level selection and by its replay button.
  for (int n = 1; n <= 5; ++n)
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), finale_class(n)), v.fail_first ? 2 : 1) << n;
  for (int n = 1; n <= 5; ++n)
    for (int m = 0; m < 2; ++m) EXPECT_EQ(std::count(scenes.begin(), scenes.end(), kSearchClasses[n - 1][m]), 1);
}

INSTANTIATE_TEST_SUITE_P(Scripts, PlaythroughTest, ::testing::ValuesIn(kVariants), [](const auto& info) {
  return std::string(info.param.fail_first ? "FailingEachFinaleFirst" : "Straight");
});

}  // namespace
}  // namespace dusk::test
