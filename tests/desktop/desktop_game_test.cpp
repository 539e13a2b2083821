// The desktop game's own loop fed with window events through SDL's queue, as a player's mouse,
// keys and window manager would send them, on the offscreen driver.
#include "hosts/desktop/desktop_game.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"

namespace dusk::desktop {
namespace {

namespace fs = std::filesystem;

class CaptureLog final : public Log {
 public:
  void write(std::string_view line) override { lines.emplace_back(line); }
  bool contains(std::string_view text) const {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
};

class DesktopGameTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Kept to the end of the process: closing the last GL context unloads Mesa's driver, and
    // LeakSanitizer can then no longer see the memory the driver keeps.
    window_ = new SdlGlWindow("desktop game test", 1024, 768);
    ASSERT_TRUE(window_->ok()) << window_->error();
  }

  void SetUp() override {
    ASSERT_TRUE(window_ && window_->ok());
    std::string templ = (fs::temp_directory_path() / "dusk-desktop-game-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    options_.data_dir = templ;
    options_.assets_dir = DUSK_TEST_ASSETS_DIR;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    game_ = std::make_unique<DesktopGame>(options_, *window_, log_);
    // There is no display for a message box: the tests answer for the player.
    game_->set_quit_dialog([this] {
      ++asked_;
      return answer_;
    });
    game_->start();
    // Let the main menu's buttons drop into place.
    for (int i = 0; i < 60; ++i) game_->director().main_loop(DesktopGame::kFrame);
  }

  void TearDown() override {
    game_.reset();
    fs::remove_all(options_.data_dir);
  }

  // Pushes the events and a closing request; the game's loop handles them all and returns.
  void play(std::vector<SDL_Event> events) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    events.push_back(quit);
    for (SDL_Event& e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    game_->run_interactive();
  }

  static SDL_Event mouse(Uint32 type, Vec2 window_point) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(window_point.x);
    e.button.y = static_cast<int>(window_point.y);
    return e;
  }
  static SDL_Event window_event(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }
  static SDL_Event key(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    return e;
  }

  Sprite* node(const std::string& name) {
    for (const auto& n : game_->director().running_scene()->layer()->children())
      if (n->name() == name) return dynamic_cast<Sprite*>(n.get());
    return nullptr;
  }
  // The menu's sound flag lives for the whole process, so tests look at changes, not states.
  bool sound_on() { return node("sound_button")->image() == "MAIN_SCREEN_Sound_on.png"; }
  // Where a design point is in the window (offscreen: one window unit is one drawable pixel).
  Vec2 on_window(Vec2 design) { return game_->director().convert_to_view(design); }

  static SdlGlWindow* window_;
  int asked_ = 0;
  DesktopGame::QuitAnswer answer_ = DesktopGame::QuitAnswer::kNo;
  DesktopOptions options_;
  CaptureLog log_;
  std::unique_ptr<DesktopGame> game_;
};

SdlGlWindow* DesktopGameTest::window_ = nullptr;

TEST_F(DesktopGameTest, MouseClickOnTheSoundButtonTogglesSound) {
  Sprite* sound = node("sound_button");
  ASSERT_NE(sound, nullptr);
  const Vec2 at = on_window(sound->position());
  for (int round = 0; round < 2; ++round) {
    const bool was_on = sound_on();
    play({mouse(SDL_MOUSEBUTTONDOWN, at), mouse(SDL_MOUSEBUTTONUP, at)});
    EXPECT_EQ(sound_on(), !was_on) << "click " << round + 1;
    EXPECT_EQ(game_->audio().music_volume(), was_on ? 0.0f : 1.0f);
    EXPECT_EQ(game_->audio().effects_volume(), was_on ? 0.0f : 1.0f);
  }
}

TEST_F(DesktopGameTest, EscapeAndBackspaceAreTheBackKey) {
  for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE}) {
    log_.lines.clear();
    play({key(k)});
    // The main menu's Back asks the host for its exit dialog.
    EXPECT_TRUE(log_.contains("host: extiDialog ()V found")) << SDL_GetKeyName(k);
    EXPECT_EQ(asked_, k == SDLK_ESCAPE ? 1 : 2);
  }
}

// Back on the main menu asks "Quit Dusk Ledger?". Yes saves and ends the game at once: the
// click queued behind the key never arrives. No, or no dialog at all, plays on.
TEST_F(DesktopGameTest, TheMainMenusBackKeyAsksWhetherToQuit) {
  using A = DesktopGame::QuitAnswer;
  const struct {
    A answer;
    bool quits;
    const char* logged;
  } cases[] = {
      {A::kYes, true, "desktop: quitting from the exit dialog"},
      {A::kNo, false, nullptr},
      {A::kNoDialog, false, "desktop: cannot show the quit dialog"},
  };
  const fs::path settings = fs::path(options_.data_dir) / "settings.dat";
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    fs::remove(settings);
    game_->director().store().set_int("level1", 1);  // not flushed yet
    answer_ = c.answer;
    asked_ = 0;
    log_.lines.clear();
    const bool was_on = sound_on();
    const Vec2 at = on_window(node("sound_button")->position());
    // The quit closes the loop when the game plays on.
    play({key(SDLK_ESCAPE), mouse(SDL_MOUSEBUTTONDOWN, at), mouse(SDL_MOUSEBUTTONUP, at)});
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EXPECT_EQ(asked_, 1);
    EXPECT_EQ(sound_on(), c.quits ? was_on : !was_on) << "the click after the key";
    EXPECT_EQ(game_->director().running_scene()->layer()->class_name(), "HelloWorld");
    if (c.logged) {
      EXPECT_TRUE(log_.contains(c.logged));
    }
    // Only the Yes writes the store at once; the others leave it to the game's next flush.
    EXPECT_EQ(fs::exists(settings), c.quits);
    if (c.quits) {
      EXPECT_EQ(FileSettingsStore(options_.data_dir, log_).get_int("level1"), 1);
    }
  }
}

// A window replay is played as a person would play: Back on the main menu asks the same
// question, and Yes saves and ends the replay there (the tap after it never comes). No plays
// on, and so does a window no one can see (offscreen, no box to show), with a log line.
TEST_F(DesktopGameTest, TheMainMenusBackKeyAsksWhetherToQuitDuringAReplayToo) {
  using A = DesktopGame::QuitAnswer;
  const struct {
    A answer;
    bool dialog;  // false: the offscreen window's default, no box at all
    bool quits;
    const char* logged;
  } cases[] = {
      {A::kYes, true, true, "desktop: quitting from the exit dialog"},
      {A::kNo, true, false, nullptr},
      {A::kNo, false, false, "desktop: cannot show the quit dialog (an offscreen window)"},
  };
  const fs::path settings = fs::path(options_.data_dir) / "settings.dat";
  const Vec2 sound = node("sound_button")->position();
  std::istringstream script("back\nframes 2\ntap " + std::to_string(sound.x) + " " + std::to_string(sound.y) +
                            "\nframes 2\n");
  kit::ScriptError error;
  const auto commands = kit::parse_script(script, &error);
  ASSERT_TRUE(commands) << error.message;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer) * 2 + c.dialog);
    fs::remove(settings);
    game_->director().store().set_int("level1", 1);  // not flushed yet
    answer_ = c.answer;
    asked_ = 0;
    if (!c.dialog) game_->set_quit_dialog(nullptr);
    log_.lines.clear();
    const bool was_on = sound_on();
    EXPECT_EQ(game_->run_replay(*commands), !c.quits) << "the replay played to its end";
    EXPECT_EQ(asked_, c.dialog ? 1 : 0);
    EXPECT_EQ(sound_on(), c.quits ? was_on : !was_on) << "the tap after the Back";
    if (c.logged) {
      EXPECT_TRUE(log_.contains(c.logged));
    }
    EXPECT_EQ(fs::exists(settings), c.quits);
  }
}

// The services a phone would open say what they would have done, in the title and the log.
TEST_F(DesktopGameTest, RateUsSaysWhatAPhoneWouldDo) {
  const Vec2 at = on_window(node("rate_button")->position());
  play({mouse(SDL_MOUSEBUTTONDOWN, at), mouse(SDL_MOUSEBUTTONUP, at)});
  EXPECT_TRUE(log_.contains("host: rateUs ()V found"));
  EXPECT_TRUE(log_.contains("desktop: on a phone, rateUs opens the store page to rate the game"));
  EXPECT_STREQ(SDL_GetWindowTitle(window_->sdl()),
               "Dusk Ledger: on a phone, this opens the store page to rate the game");
  SDL_SetWindowTitle(window_->sdl(), "desktop game test");
}

TEST_F(DesktopGameTest, LosingTheWindowIsTheBackgroundAndComingBackTheForeground) {
  ASSERT_TRUE(game_->audio().has_device());
  play({window_event(SDL_WINDOWEVENT_FOCUS_LOST), window_event(SDL_WINDOWEVENT_MINIMIZED)});
  EXPECT_TRUE(game_->backgrounded());
  EXPECT_FALSE(game_->director().is_animating());
  EXPECT_EQ(Mix_PausedMusic(), 1);
  const long frames = game_->director().frames();
  game_->director().main_loop(DesktopGame::kFrame);
  EXPECT_EQ(game_->director().frames(), frames) << "no frames run in the background";

  play({window_event(SDL_WINDOWEVENT_RESTORED), window_event(SDL_WINDOWEVENT_FOCUS_GAINED)});
  EXPECT_FALSE(game_->backgrounded());
  EXPECT_TRUE(game_->director().is_animating());
  EXPECT_EQ(Mix_PausedMusic(), 0);
}

// A resized window keeps the 1024 x 768 design space and stretches it over the new drawable.
TEST_F(DesktopGameTest, ResizeSetsTheFrameSizeAndViewport) {
  SDL_SetWindowSize(window_->sdl(), 800, 450);
  int dw = 0, dh = 0;
  window_->drawable_size(&dw, &dh);
  play({window_event(SDL_WINDOWEVENT_SIZE_CHANGED)});
  EXPECT_EQ(game_->director().frame_size(), (Size{static_cast<float>(dw), static_cast<float>(dh)}));
  EXPECT_EQ(game_->renderer().viewport_width(), dw);
  EXPECT_EQ(game_->renderer().viewport_height(), dh);
  EXPECT_EQ(game_->director().win_size(), (Size{1024, 768}));
  // A click lands on the same node whatever the window's shape.
  const Vec2 at = on_window(node("sound_button")->position());
  const bool was_on = sound_on();
  play({mouse(SDL_MOUSEBUTTONDOWN, at), mouse(SDL_MOUSEBUTTONUP, at)});
  EXPECT_EQ(sound_on(), !was_on);
  SDL_SetWindowSize(window_->sdl(), 1024, 768);
}

}  // namespace
}  // namespace dusk::desktop
