#include "hosts/desktop/desktop_game.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "hosts/desktop/screenshot.h"
#include "hosts/headless/host.h"

namespace dusk::desktop {

DesktopGame::DesktopGame(const DesktopOptions& options, SdlGlWindow& window, Log& log)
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

DesktopGame::~DesktopGame() { store_.flush(); }

void DesktopGame::start() {
  int dw = 0, dh = 0;
  update_sizes(&dw, &dh);
  game_.native_init(dw, dh);
}

void DesktopGame::run_interactive() {
  quit_ = false;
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
    while (pending >= kFrame && !quit_) {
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

bool DesktopGame::run_replay(const std::vector<headless::Command>& commands) {
  using K = headless::Command::Kind;
  for (const auto& c : commands) {
    if (quit_ || director_.ended()) return false;
    const Vec2 design{static_cast<float>(c.a), static_cast<float>(c.b)};
    switch (c.kind) {
      case K::kWait:
        frames(static_cast<int>(std::lround(c.a * 60.0)));
        break;
      case K::kFrames:
        frames(static_cast<int>(c.a));
        break;
      case K::kTap:
        touch(HostEvent::Kind::kTouchBegan, design);
        touch(HostEvent::Kind::kTouchEnded, design);
        break;
      case K::kDown:
        touch(HostEvent::Kind::kTouchBegan, design);
        break;
      case K::kMove:
        touch(HostEvent::Kind::kTouchMoved, design);
        break;
      case K::kUp:
        touch(HostEvent::Kind::kTouchEnded, design);
        break;
      case K::kBack:
        director_.back_key();
        break;
      case K::kPause:
        go_background();
        break;
      case K::kResume:
        go_foreground();
        break;
      case K::kSurface:
        lose_context();
        break;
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
      case K::kQuit:
        return false;
    }
  }
  return true;
}

bool DesktopGame::screenshot(const std::string& path) {
  int dw = 0, dh = 0;
  window_.drawable_size(&dw, &dh);
  director_.draw_frame();
  const bool ok = save_screenshot(path, dw, dh, log_);
  window_.swap();
  return ok;
}

void DesktopGame::update_sizes(int* dw, int* dh) {
  int ww = 0, wh = 0;
  window_.window_size(&ww, &wh);
  window_.drawable_size(dw, dh);
  mapper_.set_sizes(ww, wh, *dw, *dh);
}

// One fixed step; true when it drew (a backgrounded game draws nothing).
bool DesktopGame::advance_frame() {
  const long before = director_.frames();
  director_.main_loop(kFrame);
  return director_.frames() != before;
}

void DesktopGame::frames(int n) {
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
void DesktopGame::touch(HostEvent::Kind kind, Vec2 design) { apply({kind, director_.convert_to_view(design)}); }

void DesktopGame::pump_events(bool replaying) {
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

void DesktopGame::apply(const HostEvent& ev) {
  const std::vector<Touch> touches{{0, ev.point}};
  if (ev.kind == HostEvent::Kind::kTouchBegan || ev.kind == HostEvent::Kind::kTouchMoved) last_touch_ = ev.point;
  switch (ev.kind) {
    case HostEvent::Kind::kTouchBegan:
      director_.touches_began(touches);
      break;
    case HostEvent::Kind::kTouchMoved:
      director_.touches_moved(touches);
      break;
    case HostEvent::Kind::kTouchEnded:
      director_.touches_ended(touches);
      break;
    case HostEvent::Kind::kBack:
      director_.back_key();
      break;
    case HostEvent::Kind::kBackground:
      go_background();
      break;
    case HostEvent::Kind::kForeground:
      go_foreground();
      break;
    case HostEvent::Kind::kResized: {
      int dw = 0, dh = 0;
      update_sizes(&dw, &dh);
      // The design space stays 1024 x 768; only the surface it is stretched over changes.
      director_.set_frame_size({static_cast<float>(dw), static_cast<float>(dh)});
      break;
    }
    case HostEvent::Kind::kToggleFullscreen:
      window_.toggle_fullscreen();
      break;
    case HostEvent::Kind::kQuit:
      quit_ = true;
      break;
  }
}

// Minimising and losing focus both send the game away; it hears about it once.
void DesktopGame::go_background() {
  if (backgrounded_) return;
  if (mapper_.touch_down()) {
    // A drag cut short by the window going away ends here, as a phone cancels it.
    director_.touches_cancelled({{0, last_touch_}});
    mapper_.release_touch();
  }
  backgrounded_ = true;
  game_.on_background();
}

void DesktopGame::go_foreground() {
  if (!backgrounded_) return;
  if (SDL_GetWindowFlags(window_.sdl()) & SDL_WINDOW_MINIMIZED) return;
  backgrounded_ = false;
  game_.on_foreground();
}

// The `surface` command: a real context loss on this window, then native-init again. The
// surface keeps the window's size; on the desktop that is the player's to choose.
void DesktopGame::lose_context() {
  if (!window_.recreate_context()) {
    log_format(log_, "desktop: %s", window_.error().c_str());
    quit_ = true;
    return;
  }
  int dw = 0, dh = 0;
  update_sizes(&dw, &dh);
  game_.native_init(dw, dh);
}

void DesktopGame::print(const char* kind, const std::string& text) {
  std::printf("%.3f %s: %s\n", static_cast<double>(director_.frames()) * kFrame, kind, text.c_str());
  std::fflush(stdout);
}

}  // namespace dusk::desktop
