// The desktop game itself, run with a replay under SDL's offscreen driver: its screenshot is
// the main menu as the generated art draws it, and a replayed tap reaches the game through the
// window's touch path.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Image {
  int w = 0, h = 0;
  std::unique_ptr<unsigned char, decltype(&stbi_image_free)> px{nullptr, stbi_image_free};
  bool load(const fs::path& path) {
    int n = 0;
    px.reset(stbi_load(path.c_str(), &w, &h, &n, 4));
    return px != nullptr;
  }
  const unsigned char* at(int x, int y) const { return px.get() + (static_cast<std::size_t>(y) * w + x) * 4; }
};

::testing::AssertionResult near(const unsigned char* got, const unsigned char* want, int tolerance) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(got[c] - want[c]) > tolerance)
      return ::testing::AssertionFailure() << "got (" << +got[0] << "," << +got[1] << "," << +got[2] << "), want ("
                                           << +want[0] << "," << +want[1] << "," << +want[2] << ")";
  return ::testing::AssertionSuccess();
}

std::string read_all(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class DesktopReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "dusk-desktop-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = templ;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs `duskledger --replay` with the script; stdout and stderr land in files.
  int run(const std::string& script, const std::string& shot) {
    std::ofstream(dir_ / "script.txt") << script;
    const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") + DUSK_DUSKLEDGER_BIN +
                            "' --assets '" + DUSK_TEST_ASSETS_DIR + "' --data-dir '" + (dir_ / "data").string() +
                            "' --replay '" + (dir_ / "script.txt").string() + "' --screenshot '" +
                            (dir_ / shot).string() + "' >'" + (dir_ / "out.txt").string() + "' 2>'" +
                            (dir_ / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    out_ = read_all(dir_ / "out.txt");
    err_ = read_all(dir_ / "err.txt");
    log_ = read_all(dir_ / "data" / "duskledger.log");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The design position and image of a node in the replay's `dump` output.
  bool node(const std::string& name, float* x, float* y, std::string* image) {
    const std::string tag = "node: " + name + " image=";
    const auto at = out_.find(tag);
    if (at == std::string::npos) return false;
    const std::string line = out_.substr(at + tag.size(), out_.find('\n', at) - at - tag.size());
    char file[256] = {};
    if (std::sscanf(line.c_str(), "%255s pos=(%f,%f)", file, x, y) != 3) return false;
    *image = file;
    return true;
  }

  // The screenshot at a design point (the window is 1024 x 768, so one point is one pixel).
  static const unsigned char* shot_at(const Image& shot, float x, float y) {
    return shot.at(static_cast<int>(x), static_cast<int>(768 - y));
  }

  static fs::path asset(const std::string& name) { return fs::path(DUSK_TEST_ASSETS_DIR) / name; }

  fs::path dir_;
  std::string out_, err_;
  std::string log_;  // the game's debug log, from the data folder
};

TEST_F(DesktopReplay, ScreenshotShowsTheMainMenu) {
  ASSERT_EQ(run("wait 1\ndump\n", "menu.png"), 0) << err_;
  Image shot, background, play;
  ASSERT_TRUE(shot.load(dir_ / "menu.png")) << err_;
  ASSERT_EQ(shot.w, 1024);
  ASSERT_EQ(shot.h, 768);
  ASSERT_TRUE(background.load(asset("main-screen-bg.png")));
  ASSERT_TRUE(play.load(asset("play.png")));

  // Strips at the top and bottom edge that no button or title covers show the background as
  // drawn, pixel for pixel (it is 1024 x 768 on a 1024 x 768 window).
  for (int x : {260, 400, 512, 640, 800}) {
    for (int y : {4, 763}) EXPECT_TRUE(near(shot.at(x, y), background.at(x, y), 4)) << "at (" << x << "," << y << ")";
  }
  // The play button's middle shows the play image's middle (it turns around that point).
  float px = 0, py = 0;
  std::string image;
  ASSERT_TRUE(node("play_button", &px, &py, &image)) << out_;
  EXPECT_EQ(image, "play.png");
  EXPECT_TRUE(near(shot_at(shot, px, py), play.at(play.w / 2, play.h / 2), 12));
  EXPECT_FALSE(near(shot_at(shot, px, py), background.at(static_cast<int>(px), static_cast<int>(768 - py)), 12))
      << "the button is drawn over the background";
  EXPECT_NE(log_.find("CHARTBOOST FULLAD CALLED"), std::string::npos) << "the game's lines are in the log file";
  EXPECT_EQ(err_.find("CHARTBOOST"), std::string::npos) << "and not on stderr: " << err_;
  EXPECT_EQ(log_.find("GL error"), std::string::npos) << log_;
  EXPECT_EQ(log_.find("cannot load"), std::string::npos) << log_;
}

TEST_F(DesktopReplay, ReplayedTapReachesTheSoundToggle) {
  ASSERT_EQ(run("wait 1\ndump\n", "before.png"), 0) << err_;
  float x = 0, y = 0;
  std::string image;
  ASSERT_TRUE(node("sound_button", &x, &y, &image)) << out_;
  EXPECT_EQ(image, "MAIN_SCREEN_Sound_on.png");

  std::ostringstream script;
  script << "wait 1\ntap " << x << " " << y << "\nwait 0.5\ndump\n";
  ASSERT_EQ(run(script.str(), "after.png"), 0) << err_;
  ASSERT_TRUE(node("sound_button", &x, &y, &image)) << out_;
  EXPECT_EQ(image, "MAIN_SCREEN_Sound_off.png");
  Image shot, off;
  ASSERT_TRUE(shot.load(dir_ / "after.png"));
  ASSERT_TRUE(off.load(asset("MAIN_SCREEN_Sound_off.png")));
  EXPECT_TRUE(near(shot_at(shot, x, y), off.at(off.w / 2, off.h / 2), 12));
}

// `surface` drops the window's GL context and makes a new one, as a phone does in the
// background; the game rebuilds everything and the same frame looks the same.
TEST_F(DesktopReplay, ContextLostMidReplayDrawsTheSameFrame) {
  ASSERT_EQ(run("wait 1.5\n", "plain.png"), 0) << err_;
  ASSERT_EQ(run("wait 1\nsurface 1024 768\nwait 0.5\n", "restored.png"), 0) << err_;
  Image plain, restored;
  ASSERT_TRUE(plain.load(dir_ / "plain.png"));
  ASSERT_TRUE(restored.load(dir_ / "restored.png"));
  ASSERT_EQ(plain.w * plain.h, restored.w * restored.h);
  int worst = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(plain.w) * plain.h * 4; ++i)
    worst = std::max(worst, std::abs(plain.px.get()[i] - restored.px.get()[i]));
  EXPECT_LE(worst, 1);
  EXPECT_EQ(log_.find("GL error"), std::string::npos) << log_;
  EXPECT_EQ(log_.find("unknown"), std::string::npos) << log_;
}

// `surface W H` gives the window that size; the picture and the touches follow it.
TEST_F(DesktopReplay, SurfaceCommandResizesTheWindow) {
  ASSERT_EQ(run("wait 1\ndump\n", "before.png"), 0) << err_;
  float x = 0, y = 0;
  std::string image;
  ASSERT_TRUE(node("sound_button", &x, &y, &image)) << out_;
  std::ostringstream script;
  script << "wait 1\nsurface 640 400\nwait 0.2\ntap " << x << " " << y << "\nwait 0.5\ndump\n";
  ASSERT_EQ(run(script.str(), "small.png"), 0) << err_;
  ASSERT_TRUE(node("sound_button", &x, &y, &image)) << out_;
  EXPECT_EQ(image, "MAIN_SCREEN_Sound_off.png") << "a tap at a design point lands on the resized window";
  Image shot, background;
  ASSERT_TRUE(shot.load(dir_ / "small.png"));
  EXPECT_EQ(shot.w, 640);
  EXPECT_EQ(shot.h, 400);
  // The 1024 x 768 screen is stretched over the whole window, edge to edge.
  ASSERT_TRUE(background.load(asset("main-screen-bg.png")));
  for (int x : {160, 320, 480}) {
    EXPECT_TRUE(near(shot.at(x, 2), background.at(x * 1024 / 640, 4), 16)) << x;
    EXPECT_TRUE(near(shot.at(x, 397), background.at(x * 1024 / 640, 763), 16)) << x;
  }
}

// A level won in the window is written to the data folder and read back by the next run.
TEST_F(DesktopReplay, ProgressSurvivesARestart) {
  std::ifstream win(DUSK_WIN_LEVEL1_SCRIPT);
  std::stringstream script;
  script << win.rdbuf() << "\nstore\n";
  ASSERT_EQ(run(script.str(), "won.png"), 0) << err_;
  EXPECT_NE(out_.find("key: level1=1"), std::string::npos) << out_;
  EXPECT_TRUE(fs::exists(dir_ / "data" / "settings.dat"));
  ASSERT_EQ(run("store\n", "again.png"), 0) << err_;
  EXPECT_NE(out_.find("key: level1=1"), std::string::npos) << out_;
}

// An unpaced replay (the offscreen window is nobody's to watch) runs as fast as it can; the GL
// driver must not queue frames without bound meanwhile. Peak memory of the whole playthrough,
// as the kernel counted it for the child.
TEST_F(DesktopReplay, WholePlaythroughStaysUnder300MB) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's shadow memory is no measure of the driver's queue";
#endif
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!std::freopen((dir_ / "out.txt").c_str(), "w", stdout) ||
        !std::freopen((dir_ / "err.txt").c_str(), "w", stderr))
      _exit(127);
    const std::string data = (dir_ / "data").string(), shot = (dir_ / "end.png").string();
    execl(DUSK_DUSKLEDGER_BIN, "duskledger", "--assets", DUSK_TEST_ASSETS_DIR, "--data-dir", data.c_str(), "--replay",
          DUSK_PLAYTHROUGH_SCRIPT, "--screenshot", shot.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  ASSERT_EQ(wait4(pid, &status, 0, &usage), pid);
  out_ = read_all(dir_ / "out.txt");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read_all(dir_ / "err.txt");
  EXPECT_NE(out_.find("key: case5=1"), std::string::npos) << "the playthrough ends with case 5 solved";
  const long peak_mb = usage.ru_maxrss / 1024;  // kilobytes on Linux
  std::printf("peak resident memory of the playthrough: %ld MB\n", peak_mb);
  EXPECT_LT(peak_mb, 300);
}

TEST_F(DesktopReplay, BadScriptStopsWithStatusTwo) {
  EXPECT_EQ(run("wait 1\njump 3\n", "none.png"), 2);
  EXPECT_NE(err_.find("line 2"), std::string::npos) << err_;
  EXPECT_FALSE(fs::exists(dir_ / "none.png"));
}

TEST(DesktopNoDisplay, SaysSoAndPointsToHeadless) {
  const std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '") + DUSK_DUSKLEDGER_BIN +
                          "' --data-dir /tmp/dusk-no-display-test 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string text;
  char buf[256];
  while (std::fgets(buf, sizeof buf, p)) text += buf;
  const int status = pclose(p);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(text.find("no display"), std::string::npos) << text;
  EXPECT_NE(text.find("--headless"), std::string::npos) << text;
  fs::remove_all("/tmp/dusk-no-display-test");
}

}  // namespace
