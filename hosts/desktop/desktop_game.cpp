#include "hosts/desktop/desktop_game.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/gles2/gl.h"
#include "engine/resources/texture_cache.h"
#include "engine/scene/layer.h"
#include "hosts/desktop/screenshot.h"

namespace dusk::desktop {

namespace {

constexpr const char* kTitle = "Dusk Ledger";

DesktopGame::QuitAnswer ask_with_message_box(SDL_Window* window) {
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
  };
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                               window,
                               kTitle,
                               "Quit Dusk Ledger?",
                               SDL_arraysize(buttons),
                               buttons,
                               nullptr};
  int pressed = -1;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) return DesktopGame::QuitAnswer::kNoDialog;
  return pressed == 1 ? DesktopGame::QuitAnswer::kYes : DesktopGame::QuitAnswer::kNo;
}

}  // namespace

DesktopGame::DesktopGame(const DesktopOptions& options, SdlGlWindow& window, Log& log)
    : window_(window),
      log_(log),
      renderer_(log),
      audio_(options.assets_dir, log),
      store_(options.data_dir, log),
      bridge_(log),
      random_(options.seed),
      session_(Services{renderer_, audio_, store_, bridge_, log, random_, options.assets_dir}) {
  // Nobody watches an offscreen window: replays there run as fast as they can, and no one could
  // answer a message box (SDL would still open an X11 one where a display is set, and wait).
  const char* driver = SDL_GetCurrentVideoDriver();
  pace_replays_ = !(driver && std::string_view(driver) == "offscreen");
  if (pace_replays_) ask_quit_ = [this] { return ask_with_message_box(window_.sdl()); };
  bridge_.on_exit_dialog = [this] { exit_dialog(); };
  bridge_.on_service = [this](std::string_view on_a_phone) { tell_service(on_a_phone); };
  // Screens open without waiting for their images: the engine decodes them on its worker
  // thread, and keeps recently used ones within a budget.
  session_.director().textures().set_decoding_thread(true);
  session_.director().textures().set_budget_mib(kDeviceTextureBudgetMiB);
}

DesktopGame::~DesktopGame() { store_.flush(); }

std::string DesktopGame::save_progress() {
  if (store_.flush() || store_.unsaved_keys().empty()) return {};
  std::string keys;
  for (const std::string& k : store_.unsaved_keys()) keys += (keys.empty() ? "" : ", ") + k;
  return "progress not saved in \"" + store_.path() + "\" (" + keys + "): " + store_.last_error();
}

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
      report_new_screen();
    } else {
      SDL_Delay(1);
    }
  }
}

bool DesktopGame::run_replay(const std::vector<kit::Command>& commands) {
  quit_ = false;
  return kit::play_replay(*this, commands);
}

bool DesktopGame::screenshot(const std::string& path) {
  int dw = 0, dh = 0;
  window_.drawable_size(&dw, &dh);
  // The picture shows the screen whole, whatever the worker has not finished yet.
  session_.director().textures().finish_decoding();
  session_.director().draw_frame();
  const bool ok = save_screenshot(path, dw, dh, log_);
  // Frames ask GL for errors only now and then (each ask waits for the driver); GL keeps them
  // flagged, so the read-back's wait is the moment to report any the replay made.
  renderer_.report_gl_errors("the screenshot");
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
    if (advance_frame()) {
      window_.swap();
      // Unpaced, frames are queued far faster than a software driver retires them: its queue
      // grew to 1.5 GB over a playthrough. Waiting for the driver every few frames bounds it,
      // while the frames between still overlap with the driver's own threads (waiting after
      // every frame kept memory as low but took 70 % longer).
      if (!pace_replays_ && ++unfinished_frames_ >= kFramesPerFinish) {
        glFinish();
        unfinished_frames_ = 0;
      }
      report_new_screen();
      if (frame_report_.on())
        frame_report_.frame_shown(static_cast<double>(SDL_GetPerformanceCounter() - start) / freq * 1e3);
    }
    if (pace_replays_) {
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
      if (spent < kFrame) SDL_Delay(static_cast<Uint32>((kFrame - spent) * 1000.0));
    }
  }
}

void DesktopGame::pump_events(bool replaying) {
  if (title_back_at_ != 0 && SDL_GetTicks64() >= title_back_at_) restore_title();
  SDL_Event e;
  // After a quit (the dialog's Yes) nothing more reaches the game.
  while (!quit_ && SDL_PollEvent(&e)) {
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

// The `surface W H` command: the window takes that size (a full-screen window keeps the
// screen's), then a real context loss on it and native-init again with the new drawable.
void DesktopGame::lose_context(int width, int height) {
  if (width > 0 && height > 0 && !(SDL_GetWindowFlags(window_.sdl()) & SDL_WINDOW_FULLSCREEN))
    SDL_SetWindowSize(window_.sdl(), width, height);
  if (!window_.recreate_context()) {
    log_format(log_, "desktop: %s", window_.error().c_str());
    quit_ = true;
    return;
  }
  int dw = 0, dh = 0;
  update_sizes(&dw, &dh);
  session_.surface_created(dw, dh);
}

// The main menu's Back key, in play and in a replay alike: whoever watches the window answers
// (a replay waits for them, as the game does), and Yes ends a replay early. With no one to ask
// (an offscreen window) the game goes on as after a No.
void DesktopGame::exit_dialog() {
  if (!ask_quit_) {
    log_.write("desktop: cannot show the quit dialog (an offscreen window); closing the window quits");
    return;
  }
  switch (ask_quit_()) {
    case QuitAnswer::kYes:
      log_.write("desktop: quitting from the exit dialog");
      store_.flush();
      quit_ = true;
      break;
    case QuitAnswer::kNo:
      break;
    case QuitAnswer::kNoDialog:
      log_format(log_, "desktop: cannot show the quit dialog (%s); closing the window quits", SDL_GetError());
      break;
  }
}

void DesktopGame::tell_service(std::string_view on_a_phone) {
  const std::string title = std::string(kTitle) + ": on a phone, this " + std::string(on_a_phone);
  SDL_SetWindowTitle(window_.sdl(), title.c_str());
  title_back_at_ = SDL_GetTicks64() + kServiceTitleMs;
}

void DesktopGame::restore_title() {
  SDL_SetWindowTitle(window_.sdl(), kTitle);
  title_back_at_ = 0;
}

// Once the frame that brought a new screen is shown: the old screen and whatever the texture
// cache let go of with it are gone by then.
void DesktopGame::report_new_screen() {
  if (!memory_report_.on()) return;
  const Scene* now = session_.director().running_scene();
  if (!now || now == reported_scene_) return;
  reported_scene_ = now;
  const Layer* layer = session_.layer();
  memory_report_.screen_shown(static_cast<double>(session_.director().frames()) * kFrame,
                              layer ? layer->class_name() : std::string_view("-"));
}

void DesktopGame::print(std::string_view kind, std::string_view text) {
  std::printf("%.3f %.*s: %.*s\n", static_cast<double>(session_.director().frames()) * kFrame,
              static_cast<int>(kind.size()), kind.data(), static_cast<int>(text.size()), text.data());
  std::fflush(stdout);
}

}  // namespace dusk::desktop
