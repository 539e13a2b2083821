// The replay scripts in scripts/replays: written from the records, and each one, run on the
// whole game from its main menu, wins or loses its level.
#include <fstream>
#include <sstream>

#include "game/app/game.h"
#include "game/app/progress.h"
#include "hosts/headless/script.h"
#include "tests/level/level_fixture.h"

namespace dusk::test {
namespace {

// A file that cannot be opened gives an empty string and no error, so a missing script shows up as
// a text mismatch in the test below.
std::string read_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ReplayScripts, TheCheckedInScriptsAreTheOnesTheRecordsGive) {
  for (const LevelRecord& r : game::kLevelRecords)
    for (bool win : {true, false}) {
      const std::string name = autoplay::level_script_name(r, win);
      EXPECT_EQ(read_text(std::string(DUSK_REPLAYS_DIR) + "/" + name), autoplay::level_script(r, win))
          << name << " is out of date: run level_replay_scripts scripts/replays";
    }
}

// Leaves the launch option at its default, unlike LevelTest, so the script has to find its own way
// through the menus to the level.
class ReplayRun : public ::testing::Test {
 protected:

  // Runs a script on the whole game; the case before the level's is stored as solved.
  void run(const LevelRecord& r, bool win) {
    headless::HostOptions options;
    options.assets_dir = DUSK_ASSETS_DIR;
    host_ = std::make_unique<headless::HeadlessHost>(options);
    const int case_number = game::place_of(r).case_number;
    // Written before the start, so the game finds it from its first frame. A level of case 3 needs
    // the key of case 2; case 1 needs none.
    if (case_number > 1) host_->store().set_int(game::case_key(case_number - 1), 1);
    // Drops what the preparation traced, leaving only what the game and the script cause.
    host_->trace().clear();

    std::istringstream text(autoplay::level_script(r, win));
    headless::ScriptError error;
    auto commands = headless::parse_script(text, &error);
    // A failed assertion leaves only this function. The calling test goes on with a host that was
    // built but never started, so its own checks run too.
    ASSERT_TRUE(commands) << error.message;
    host_->start();
    headless::run_script(*host_, *commands);
  }
  // Compares the whole traced text, so a part of it does not count as a match.
  bool traced(std::string_view kind, const std::string& text) const {
    const auto texts = host_->trace().texts(kind);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  std::unique_ptr<headless::HeadlessHost> host_;
};

std::string key_of(const LevelRecord& r) {
  const game::LevelPlace p = game::place_of(r);
  return game::level_key(p.case_number, p.level);
}

TEST_F(ReplayRun, EveryWinScriptReachesItsLevelAndStoresItsKey) {
  for (const LevelRecord& r : game::kLevelRecords) {
    SCOPED_TRACE(std::string(r.class_name));
    const std::string key = key_of(r);
    run(r, true);
    EXPECT_TRUE(traced("scene", std::string(r.class_name)));
    // The trace shows that the key was written during the run, and the store shows that the value
    // is still there at the end.
    EXPECT_TRUE(traced("store", "set " + key + " 1"));
    EXPECT_EQ(host_->store().get_int(key), 1);
    EXPECT_TRUE(traced("sound", "findclue.mp3"));
    EXPECT_TRUE(traced("host", "showChartboost_FULLAD ()V found"));
  }
}

TEST_F(ReplayRun, EveryLoseScriptReachesItsLevelAndStoresNothingForIt) {
  for (const LevelRecord& r : game::kLevelRecords) {
    SCOPED_TRACE(std::string(r.class_name));
    const std::string key = key_of(r);
    run(r, false);
    // The lose script ends with the level still running. A missing layer reads as an empty name,
    // which fails the comparison without touching a null pointer.
    EXPECT_EQ(host_->layer() ? host_->layer()->class_name() : "", r.class_name);
    EXPECT_EQ(host_->store().get_int(key), 0);
    // Also rules out a 1 that was written and later overwritten, which the stored value alone
    // would not show.
    EXPECT_FALSE(traced("store", "set " + key + " 1"));
  }
}

}  // namespace
}  // namespace dusk::test
