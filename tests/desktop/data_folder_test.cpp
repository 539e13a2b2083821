// The desktop game as a second copy on a data folder that is in use, and its checks on the
// replay and data-folder options: each refused before anything is opened or written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/ports/file_settings_store.h"
#include "engine/ports/folder_lock.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class QuietLog final : public dusk::Log {
 public:
  void write(std::string_view) override {}
};

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> contents(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out[e.path().filename().string()] = read_all(e.path());
  return out;
}

struct GameRun {
  int status = -1;
  std::string err;
};

// `duskledger ARGS` under the offscreen driver; stderr is kept.
GameRun run_game(const dusk::test::TempDir& dir, const std::string& args) {
  const std::string err_file = dir.file("err.txt");
  const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") + DUSK_DUSKLEDGER_BIN +
                          "' --assets '" + DUSK_TEST_ASSETS_DIR + "' " + args + " >/dev/null 2>'" + err_file + "'";
  const int raw = std::system(cmd.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_all(err_file)};
}

TEST(DesktopDataFolder, ASecondCopyOnAFolderInUseSaysSoAndTouchesNothing) {
  dusk::test::TempDir dir;
  const fs::path data = dir.file("data");
  fs::create_directories(data);
  {
    QuietLog log;
    dusk::FileSettingsStore store(data.string(), log);
    store.set_int("level1", 1);
    ASSERT_TRUE(store.flush());
  }
  std::ofstream(dir.file("script.txt")) << "wait 1\ntap 512 384\nwait 1\n";
  const std::string args = "--data-dir '" + data.string() + "' --replay '" + dir.file("script.txt") + "'";
  {
    // This test is the first copy: it holds the folder as the running game does.
    const dusk::FolderLock first(data.string());
    ASSERT_EQ(first.state(), dusk::FolderLock::State::kHeld);
    const auto before = contents(data);
    const GameRun second = run_game(dir, args);
    EXPECT_EQ(second.status, 3) << second.err;
    EXPECT_NE(second.err.find("already running with the data folder"), std::string::npos) << second.err;
    EXPECT_EQ(contents(data), before);
  }
  // The folder is free again: the same command plays.
  const GameRun later = run_game(dir, args);
  EXPECT_EQ(later.status, 0) << later.err;
}

// The window and the headless command as two real processes on one folder: while the window
// plays, the headless copy is refused with the window's own message and status 3, and the
// window's win is still there when it quits.
TEST(DesktopDataFolder, AHeadlessCopyIsRefusedWhileTheWindowPlays) {
  dusk::test::TempDir dir;
  const fs::path data = dir.file("data");
  {
    std::ofstream script(dir.file("win_then_stay.txt"));
    script << read_all(DUSK_WIN_LEVEL1_SCRIPT);
    for (int i = 0; i < 100; ++i) script << "wait 86400\n";  // until the test closes the window
  }
  const pid_t window = ::fork();
  ASSERT_GE(window, 0);
  if (window == 0) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) _exit(126);
    ::execl(DUSK_DUSKLEDGER_BIN, DUSK_DUSKLEDGER_BIN, "--assets", DUSK_TEST_ASSETS_DIR, "--data-dir", data.c_str(),
            "--replay", dir.file("win_then_stay.txt").c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  bool won = false;
  for (int i = 0; i < 18000 && !won; ++i) {  // up to three minutes: the window draws every frame
    won = read_all(data / "settings.dat").find("\nlevel1 1\n") != std::string::npos;
    if (!won) ::usleep(10'000);
  }
  ASSERT_TRUE(won) << "the window never saved its win";
  const std::string saved = read_all(data / "settings.dat");
  const GameRun headless =
      run_game(dir, "--headless --data-dir '" + data.string() + "' --replay '" + DUSK_WIN_LEVEL1_SCRIPT + "'");
  EXPECT_EQ(headless.status, 3);
  EXPECT_EQ(headless.err, "duskledger: the game is already running with the data folder \"" + data.string() +
                              "\".\nClose that copy first, or give this one another folder with --data-dir DIR.\n");
  EXPECT_EQ(read_all(data / "settings.dat"), saved);
  ::kill(window, SIGTERM);  // closing the window
  int raw = 0;
  ASSERT_EQ(::waitpid(window, &raw, 0), window);
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << raw;
  QuietLog log;
  EXPECT_EQ(dusk::FileSettingsStore(data.string(), log).get_int("level1"), 1);
}

TEST(DesktopDataFolder, RefusesAnEmptyDataFolderAndAFolderAsReplay) {
  dusk::test::TempDir dir;
  const struct {
    std::string args;
    const char* says;
  } cases[] = {
      {"--data-dir ''", "--data-dir"},
      {"--replay '" + dir.path() + "'", "is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const GameRun r = run_game(dir, c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

}  // namespace
