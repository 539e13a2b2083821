// Progress: the global words, the stored keys, the write protocol, reads before any write, a
// failed flush that is kept and written later, and what survives a restart.
#include "game/app/progress.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/ports/file_settings_store.h"
#include "tests/game/game_fixture.h"

namespace dusk::test {
namespace {

namespace fs = std::filesystem;

// A folder for one test's settings file, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    path_ = fs::temp_directory_path() / ("dusk-progress-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  static std::string read_in(const fs::path& dir, const char* name) {
    std::ifstream in(dir / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  fs::path path_;
};

using ProgressTest = GameTest;

TEST_F(ProgressTest, EveryWordStartsAtOneAndSoundIsOn) {
  for (int n = 1; n <= 5; ++n) {
    game::case_word(n) = 2;
    game::level1_word(n) = 2;
    game::level2_word(n) = 2;
  }
  game::is_music_on = false;
  game::reset_progress();
  EXPECT_TRUE(game::is_music_on);
  EXPECT_EQ(game::check_lock, nullptr);
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(game::case_word(n), 1);
    EXPECT_EQ(game::level1_word(n), 1);
    EXPECT_EQ(game::level2_word(n), 1);
  }
  // The named globals are the words the accessors reach.
  EXPECT_EQ(&game::case_word(3), &game::case_word(3));
  EXPECT_EQ(&game::level1_word(5), &game::level_word(5, 1));
  EXPECT_EQ(&game::level2_word(1), &game::level_word(1, 2));
}

TEST_F(ProgressTest, KeysAreNamedByCaseAndLevel) {
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(std::string(game::case_key(n)), "case" + std::to_string(n));
    EXPECT_EQ(std::string(game::level_key(n, 1)), "level" + std::to_string(2 * n - 1));
    EXPECT_EQ(std::string(game::level_key(n, 2)), "level" + std::to_string(2 * n));
  }
}

TEST_F(ProgressTest, ReadsWorkBeforeAnyWriteAndAbsentKeysReadZero) {
  make_host();
  host().store().set_int("level7", 1);
  start();
  ASSERT_EQ(game::check_lock, nullptr);
  EXPECT_EQ(game::read_progress_key(director(), "level7"), 1);
  EXPECT_EQ(game::read_progress_key(director(), "case1"), 0);
}

TEST_F(ProgressTest, WriteTakesTheSharedStoreWritesOneAndFlushes) {
  start();
  clear_records();
  game::write_progress_key(director(), "case2");
  EXPECT_EQ(game::check_lock, &director().store());
  EXPECT_EQ(trace("store"), (std::vector<std::string>{"set case2 1", "flush"}));
  EXPECT_EQ(game::read_progress_key(director(), "case2"), 1);
}

TEST_F(ProgressTest, ProgressSurvivesARestartButTheWordsAndSoundFlagDoNot) {
  TempFolder folder;
  headless::HostOptions options;
  options.data_dir = folder.path().string();
  start(options);
  game::write_progress_key(director(), "level1");
  game::level1_word(1) = 2;
  game::is_music_on = false;

  restart_process();
  start(options);
  EXPECT_EQ(game::read_progress_key(director(), "level1"), 1);
  EXPECT_EQ(game::level1_word(1), 1) << "rebuilt only by the level screen's pass";
  EXPECT_TRUE(game::is_music_on);
  EXPECT_FLOAT_EQ(host().audio().music_volume(), 1.0f);
}

// A flush that fails is reported; the value stays readable and goes out with the next flush.
TEST_F(ProgressTest, FailedFlushIsLoggedKeptAndWrittenAtTheNextFlush) {
  TempFolder folder;
  // The store makes one missing folder level itself; two it cannot.
  const fs::path store_dir = folder.path() / "not" / "yet";
  headless::HostOptions options;
  options.data_dir = store_dir.string();
  start(options);
  clear_records();

  game::write_progress_key(director(), "level3");
  // The store says why, then the game what it keeps.
  const std::size_t lines = game_log().size();
  ASSERT_GE(lines, 1u);
  EXPECT_NE(game_log().back().find("could not save \"level3\""), std::string::npos) << game_log().back();
  EXPECT_EQ(game::read_progress_key(director(), "level3"), 1);

  fs::create_directories(store_dir);
  game::write_progress_key(director(), "level4");
  EXPECT_EQ(game_log().size(), lines) << "the second flush succeeded";
  kit::Trace trace([] { return 0.0; });
  kit::RecordingLog log(trace);
  const FileSettingsStore saved(store_dir.string(), log);
  EXPECT_EQ(saved.get_int("level3"), 1);
  EXPECT_EQ(saved.get_int("level4"), 1);
}

}  // namespace
}  // namespace dusk::test
