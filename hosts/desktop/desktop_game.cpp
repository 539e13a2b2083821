#include "hosts/desktop/desktop_game.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "hosts/desktop/screenshot.h"

namespace dusk::desktop {

DesktopGame::DesktopGame(const DesktopOptions& options, SdlGlWindow& window, Log& log)
    : window_(window),
      log_(log),
      renderer_(log),
      audio_(options.assets_dir, log),
      store_(options.data_dir, log),
      bridge_(log),
      random_(options.seed),
      session_(Services{renderer_, audio_, store_, bridge_, log, random_, options.assets_dir}) {
  // Nobody watches an offscreen window: replays there run as fast as they can.
  const char* driver = SDL_GetCurrentVideoDriver();
  pace_replays_ = !(driver && std::string_view(driver) == "offscreen");
  // Screens open without waiting for their images: the engine decodes them on its worker
  // thread, and keeps recently used ones within a budget.
  session_.director().textures().set_decoding_thread(true);
  session_.director().textures().set_budget_mib(kDeviceTextureBudgetMiB);
}

DesktopGame::~DesktopGame() { store_.flush(); }

void DesktopGame::start() {
  int dw = 0, dh = 0;
  update_sizes(&dw, &dh);
  session_.surface_created(dw, dh);
}

void DesktopGame::run_interactive() {
  quit_ = false;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  double pending = 0;
  while (!stopped()) {
    if (session_.backgrounded()) SDL_WaitEventTimeout(nullptr, 100);  // nothing runs; do not spin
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

bool DesktopGame::run_replay(const std::vector<kit::Command>& commands) { return kit::play_replay(*this, commands); }

bool DesktopGame::screenshot(const std::string& path) {
  int dw = 0, dh = 0;
  window_.drawable_size(&dw, &dh);
  // The picture shows the screen whole, whatever the worker has not finished yet.
  session_.director().textures().finish_decoding();
  session_.director().draw_frame();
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
bool DesktopGame::advance_frame() { return session_.step(kFrame); }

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
      session_.touches_began(touches);
      break;
    case HostEvent::Kind::kTouchMoved:
      session_.touches_moved(touches);
      break;
    case HostEvent::Kind::kTouchEnded:
      session_.touches_ended(touches);
      break;
    case HostEvent::Kind::kBack:
      session_.back_key();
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
      session_.surface_resized(dw, dh);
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
  if (session_.backgrounded()) return;
  if (mapper_.touch_down()) {
    // A drag cut short by the window going away ends here, as a phone cancels it.
    session_.touches_cancelled({{0, last_touch_}});
    mapper_.release_touch();
  }
  session_.enter_background();
}

void DesktopGame::go_foreground() {
  if (SDL_GetWindowFlags(window_.sdl()) & SDL_WINDOW_MINIMIZED) return;
  session_.enter_foreground();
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
  session_.surface_created(dw, dh);
}

void DesktopGame::print(std::string_view kind, std::string_view text) {
  std::printf("%.3f %.*s: %.*s\n", static_cast<double>(session_.director().frames()) * kFrame,
              static_cast<int>(kind.size()), kind.data(), static_cast<int>(text.size()), text.data());
  std::fflush(stdout);
}

}  // namespace dusk::desktop
