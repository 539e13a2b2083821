#include "hosts/desktop/desktop_host.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/director.h"
#include "engine/file_settings_store.h"
#include "engine/gles2/gles2_renderer.h"
#include "engine/log.h"
#include "engine/random.h"
#include "game/app/game.h"
#include "hosts/desktop/desktop_host_bridge.h"
#include "hosts/desktop/input_mapper.h"
#include "hosts/desktop/screenshot.h"
#include "hosts/desktop/sdl_audio.h"
#include "hosts/desktop/sdl_gl_window.h"
#include "hosts/headless/host.h"
#include "hosts/headless/script.h"

namespace dusk::desktop {

namespace {

constexpr double kFrame = 1.0 / 60.0;
// After a stall (a debugger, a dragged window) at most this many frames are caught up; the
// rest of the lost time is dropped rather than raced through.
constexpr int kMaxCatchUpFrames = 5;

void say_no_display(const char* why) {
  std::fprintf(stderr,
               "duskledger: no display to open a window on (%s).\n"
               "Run `duskledger --headless --replay FILE` to play a script without a window.\n",
               why);
}

// Everything the game runs on, wired the desktop's way, and the frame loop around it.
class DesktopGame {
 public:
  DesktopGame(const DesktopOptions& options, SdlGlWindow& window, Log& log)
      : window_(window),
        log_(log),
        renderer_(log),
        audio_(options.assets_dir, log),
        store_(options.data_dir, log),
        bridge_(log),
        random_(options.seed),
        director_(Services{renderer_, audio_, store_, bridge_, log, random_, options.assets_dir}),
        game_(director_) {
    // Nobody watches an offscreen window: replays there run as fast as they can.
    const char* driver = SDL_GetCurrentVideoDriver();
    pace_replays_ = !(driver && std::string_view(driver) == "offscreen");
  }

  ~DesktopGame() { store_.flush(); }

  void start() {
    int dw = 0, dh = 0;
    update_sizes(&dw, &dh);
    game_.native_init(dw, dh);
  }

  // Plays until the window closes or the game ends.
  void run_interactive() {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double pending = 0;
    while (!quit_ && !director_.ended()) {
      if (backgrounded_) SDL_WaitEventTimeout(nullptr, 100);  // nothing runs; do not spin
      pump_events(false);
      const Uint64 now = SDL_GetPerformanceCounter();
      pending = std::min(pending + static_cast<double>(now - last) / freq, kMaxCatchUpFrames * kFrame);
      last = now;
      bool drew = false;
      while (pending >= kFrame) {
        drew |= advance_frame();
        pending -= kFrame;
      }
      if (drew) {
        window_.swap();
      } else {
        SDL_Delay(1);
      }
    }
  }

  // Runs a replay against the window: waits advance frames, touches go in as view pixels.
  // False when a `quit` or a closed window ended it early.
  bool run_replay(const std::vector<headless::Command>& commands) {
    using K = headless::Command::Kind;
    for (const auto& c : commands) {
      if (quit_ || director_.ended()) return false;
      const Vec2 design{static_cast<float>(c.a), static_cast<float>(c.b)};
      switch (c.kind) {
        case K::kWait: frames(static_cast<int>(std::lround(c.a * 60.0))); break;
        case K::kFrames: frames(static_cast<int>(c.a)); break;
        case K::kTap:
          touch(HostEvent::Kind::kTouchBegan, design);
          touch(HostEvent::Kind::kTouchEnded, design);
          break;
        case K::kDown: touch(HostEvent::Kind::kTouchBegan, design); break;
        case K::kMove: touch(HostEvent::Kind::kTouchMoved, design); break;
        case K::kUp: touch(HostEvent::Kind::kTouchEnded, design); break;
        case K::kBack: director_.back_key(); break;
        case K::kPause: go_background(); break;
        case K::kResume: go_foreground(); break;
        case K::kSurface: lose_context(); break;
        case K::kDump:
          if (Scene* s = director_.running_scene(); s && s->layer())
            for (const auto& n : s->layer()->children()) print("node", headless::describe_node(*n));
          break;
        case K::kStore: {
          auto snap = store_.snapshot();
          std::vector<std::pair<std::string, int>> sorted(snap.begin(), snap.end());
          std::sort(sorted.begin(), sorted.end());
          for (auto& [k, v] : sorted) print("key", k + "=" + std::to_string(v));
          break;
        }
        case K::kQuit: return false;
      }
    }
    return true;
  }

  // Draws the current state once more and saves it before it is shown.
  bool screenshot(const std::string& path) {
    int dw = 0, dh = 0;
    window_.drawable_size(&dw, &dh);
    director_.draw_frame();
    const bool ok = save_screenshot(path, dw, dh, log_);
    window_.swap();
    return ok;
  }

 private:
  void update_sizes(int* dw, int* dh) {
    int ww = 0, wh = 0;
    window_.window_size(&ww, &wh);
    window_.drawable_size(dw, dh);
    mapper_.set_sizes(ww, wh, *dw, *dh);
  }

  // One fixed step; true when it drew (a backgrounded game draws nothing).
  bool advance_frame() {
    const long before = director_.frames();
    director_.main_loop(kFrame);
    return director_.frames() != before;
  }

  void frames(int n) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    for (int i = 0; i < n && !quit_; ++i) {
      const Uint64 start = SDL_GetPerformanceCounter();
      pump_events(true);
      if (advance_frame()) window_.swap();
      if (pace_replays_) {
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
        if (spent < kFrame) SDL_Delay(static_cast<Uint32>((kFrame - spent) * 1000.0));
      }
    }
  }

  // A replay's touch at a design point, converted to view pixels of the drawable so the game's
  // own conversion runs as for the mouse.
  void touch(HostEvent::Kind kind, Vec2 design) { apply({kind, director_.convert_to_view(design)}); }

  void pump_events(bool replaying) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      auto ev = mapper_.map(e);
      if (!ev) continue;
      // During a replay the script is the player: only window chores are taken from the user.
      using K = HostEvent::Kind;
      if (replaying && ev->kind != K::kQuit && ev->kind != K::kResized && ev->kind != K::kToggleFullscreen) {
        mapper_.release_touch();
        continue;
      }
      apply(*ev);
    }
  }

  void apply(const HostEvent& ev) {
    const std::vector<Touch> touches{{0, ev.point}};
    if (ev.kind == HostEvent::Kind::kTouchBegan || ev.kind == HostEvent::Kind::kTouchMoved) last_touch_ = ev.point;
    switch (ev.kind) {
      case HostEvent::Kind::kTouchBegan: director_.touches_began(touches); break;
      case HostEvent::Kind::kTouchMoved: director_.touches_moved(touches); break;
      case HostEvent::Kind::kTouchEnded: director_.touches_ended(touches); break;
      case HostEvent::Kind::kBack: director_.back_key(); break;
      case HostEvent::Kind::kBackground: go_background(); break;
      case HostEvent::Kind::kForeground: go_foreground(); break;
      case HostEvent::Kind::kResized: {
        int dw = 0, dh = 0;
        update_sizes(&dw, &dh);
        // The design space stays 1024 x 768; only the surface it is stretched over changes.
        director_.set_frame_size({static_cast<float>(dw), static_cast<float>(dh)});
        break;
      }
      case HostEvent::Kind::kToggleFullscreen: window_.toggle_fullscreen(); break;
      case HostEvent::Kind::kQuit: quit_ = true; break;
    }
  }

  // Minimising and losing focus both send the game away; it hears about it once.
  void go_background() {
    if (backgrounded_) return;
    if (mapper_.touch_down()) {
      // A drag cut short by the window going away ends here, as a phone cancels it.
      director_.touches_cancelled({{0, last_touch_}});
      mapper_.release_touch();
    }
    backgrounded_ = true;
    game_.on_background();
  }

  void go_foreground() {
    if (!backgrounded_) return;
    if (SDL_GetWindowFlags(window_.sdl()) & SDL_WINDOW_MINIMIZED) return;
    backgrounded_ = false;
    game_.on_foreground();
  }

  // The `surface` command: a real context loss on this window, then native-init again.
  void lose_context() {
    if (!window_.recreate_context()) {
      log_format(log_, "desktop: %s", window_.error().c_str());
      quit_ = true;
      return;
    }
    int dw = 0, dh = 0;
    update_sizes(&dw, &dh);
    game_.native_init(dw, dh);
  }

  void print(const char* kind, const std::string& text) {
    std::printf("%.3f %s: %s\n", static_cast<double>(director_.frames()) * kFrame, kind, text.c_str());
    std::fflush(stdout);
  }

  SdlGlWindow& window_;
  Log& log_;
  gles2::Gles2Renderer renderer_;
  SdlAudio audio_;
  FileSettingsStore store_;
  DesktopHostBridge bridge_;
  Mt19937Random random_;
  Director director_;
  game::Game game_;
  InputMapper mapper_;
  Vec2 last_touch_;
  bool backgrounded_ = false;
  bool quit_ = false;
  bool pace_replays_ = true;
};

// Sanitizer builds only: GL drivers are unloaded when the context goes, and LeakSanitizer
// then cannot name (or be told to ignore) what the driver kept for the life of the process.
// Marking every library loaded so far as never-unloaded keeps their names for the report.
void pin_loaded_libraries() {
#if defined(__SANITIZE_ADDRESS__)
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (info->dlpi_name && *info->dlpi_name) {
          if (void* h = dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(h);
        }
        return 0;
      },
      nullptr);
#endif
}

bool has_display() {
  if (const char* d = std::getenv("SDL_VIDEODRIVER"); d && *d) return true;  // the user chose
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(var); v && *v) return true;
  return false;
}

}  // namespace

int run_desktop(const DesktopOptions& given) {
  DesktopOptions options = given;
  if (options.assets_dir.empty()) options.assets_dir = default_assets_dir();
  if (options.data_dir.empty()) options.data_dir = default_data_dir();
  StderrLog log;

  std::vector<headless::Command> commands;
  if (!options.replay_file.empty()) {
    std::ifstream in(options.replay_file);
    if (!in) {
      std::fprintf(stderr, "duskledger: cannot read the replay \"%s\"\n", options.replay_file.c_str());
      return 2;
    }
    headless::ScriptError error;
    auto parsed = headless::parse_script(in, &error);
    if (!parsed) {
      std::fprintf(stderr, "duskledger: %s: %s\n", options.replay_file.c_str(), error.message.c_str());
      return 2;
    }
    commands = std::move(*parsed);
  }

  std::error_code ec;
  std::filesystem::create_directories(options.data_dir, ec);
  if (ec) log_format(log, "desktop: cannot create \"%s\" (%s); progress stays in memory", options.data_dir.c_str(),
                     ec.message().c_str());

  if (!has_display()) {
    say_no_display("neither DISPLAY nor WAYLAND_DISPLAY is set");
    return 1;
  }
  // EGL under X11 is what Android uses; an environment setting still wins over this.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    say_no_display(SDL_GetError());
    return 1;
  }
  int status = 0;
  {
    SdlGlWindow window("Dusk Ledger", options.width, options.height);
    if (!window.ok()) {
      say_no_display(window.error().c_str());
      status = 1;
    } else {
      pin_loaded_libraries();
      DesktopGame game(options, window, log);
      game.start();
      if (commands.empty() && options.replay_file.empty()) {
        game.run_interactive();
      } else {
        game.run_replay(commands);
      }
      if (!options.screenshot_file.empty() && !game.screenshot(options.screenshot_file)) status = 1;
    }
  }
  SDL_Quit();
  return status;
}

}  // namespace dusk::desktop
