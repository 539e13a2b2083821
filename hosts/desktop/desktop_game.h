#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gles2/gles2_renderer.h"
#include "engine/ports/file_settings_store.h"
#include "engine/ports/log.h"
#include "engine/ports/random.h"
#include "engine/scene/director.h"
#include "hosts/desktop/desktop_host.h"
#include "hosts/desktop/desktop_host_bridge.h"
#include "hosts/desktop/input_mapper.h"
#include "hosts/desktop/frame_report.h"
#include "hosts/desktop/memory_report.h"
#include "hosts/desktop/sdl_audio.h"
#include "hosts/desktop/sdl_gl_window.h"
#include "hosts/kit/game_session.h"
#include "hosts/kit/replay.h"

namespace dusk::desktop {

// Everything the game runs on, wired the desktop's way, and the frame loop around the kit's
// step: fixed steps of 1/60 s against the real clock, window events turned into the phone's
// entries. The window's GL context must be current.
class DesktopGame final : public kit::ReplayHost {
 public:
  static constexpr double kFrame = kit::GameSession::kFrame;
  // After a stall (a debugger, a dragged window) at most this many frames are caught up; the
  // rest of the lost time is dropped rather than raced through.
  static constexpr int kMaxCatchUpFrames = 5;
  // How long the window's title tells what a phone service would have done.
  static constexpr Uint64 kServiceTitleMs = 4000;
  // An unpaced replay lets the GL driver queue at most this many frames.
  static constexpr int kFramesPerFinish = 8;

  // The player's answer to "Quit Dusk Ledger?"; kNoDialog when no box could be shown.
  enum class QuitAnswer { kYes, kNo, kNoDialog };

  // `options` must have its folders filled in (run_desktop does that).
  DesktopGame(const DesktopOptions& options, SdlGlWindow& window, Log& log);
  ~DesktopGame() override;
  DesktopGame(const DesktopGame&) = delete;
  DesktopGame& operator=(const DesktopGame&) = delete;

  // The first native-init, with the drawable's size.
  void start();
  // Plays until the window closes or the game ends.
  void run_interactive();
  // Runs a replay against the window: waits advance frames, touches go in as view pixels.
  // False when a `quit` or a closed window ended it early.
  bool run_replay(const std::vector<kit::Command>& commands);
  // Draws the current state once more and saves it before it is shown.
  bool screenshot(const std::string& path);
  // The lock the run holds on the data folder: saves go on only while it guards the folder.
  void use_folder_lock(FolderLock* lock) { store_.use_folder_lock(lock); }
  // The last save, as on quitting: empty when every change is in the data folder, else what
  // could not be saved and why.
  std::string save_progress();
  // Replaces the message box that asks whether to quit (tests have no display to show it on;
  // an offscreen window has no box unless one is set here).
  void set_quit_dialog(std::function<QuitAnswer()> ask) { ask_quit_ = std::move(ask); }

  Director& director() { return session_.director(); }
  SdlAudio& audio() { return audio_; }
  gles2::Gles2Renderer& renderer() { return renderer_; }
  bool backgrounded() const { return session_.backgrounded(); }

  // kit::ReplayHost: frames paced to the real clock (unless offscreen), a real context loss.
  kit::GameSession& session() override { return session_; }
  void advance_frames(int n) override { frames(n); }
  void recreate_surface(int width, int height) override { lose_context(width, height); }
  void print(std::string_view kind, std::string_view text) override;
  bool stopped() const override { return quit_ || session_.director().ended(); }

 private:
  void update_sizes(int* dw, int* dh);
  bool advance_frame();
  void frames(int n);
  void pump_events(bool replaying);
  void apply(const HostEvent& ev);
  void go_background();
  void go_foreground();
  void lose_context(int width, int height);
  void exit_dialog();
  void tell_service(std::string_view on_a_phone);
  void restore_title();
  void report_new_screen();

  SdlGlWindow& window_;
  Log& log_;
  gles2::Gles2Renderer renderer_;
  SdlAudio audio_;
  FileSettingsStore store_;
  DesktopHostBridge bridge_;
  Mt19937Random random_;
  kit::GameSession session_;
  InputMapper mapper_;
  Vec2 last_touch_;
  bool quit_ = false;
  bool pace_replays_ = true;
  int unfinished_frames_ = 0;
  std::function<QuitAnswer()> ask_quit_;
  MemoryReport memory_report_;
  FrameReport frame_report_;
  const Scene* reported_scene_ = nullptr;  // the screen the memory report last named
  Uint64 title_back_at_ = 0;               // SDL ticks at which the window's own title returns; 0: it is shown
};

}  // namespace dusk::desktop
