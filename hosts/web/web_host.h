#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gles2/gles2_renderer.h"
#include "engine/ports/random.h"
#include "hosts/kit/recorders.h"
#include "hosts/kit/trace.h"
#include "hosts/kit/game_session.h"
#include "hosts/kit/replay.h"
#include "hosts/web/web_backends.h"

namespace dusk::web {

// WebGL holds the page for the whole of a texImage2D: with a software GPU a 2048 x 1740 atlas
// page (13.6 MiB) blocks it for 17-57 ms. Half a MiB a frame brings that page in 28 frames.
inline constexpr std::size_t kUploadBudgetKiB = 512;

struct WebOptions {
  std::string assets_dir = "/assets";  // where the packed files sit in the page's file system
  std::uint32_t seed = 1;
  // A replay page: a virtual clock, a store in memory (the player's progress is not touched)
  // and a trace, as `duskledger --headless` runs it. Otherwise the page's clock and storage.
  bool replay = false;
  // A replay on the page's own storage (?replay&store=page): a scripted win is kept for the
  // next visit, as a played one is.
  bool replay_on_page_storage = false;
  // A replay at the page's own pace, one frame per animation frame and every frame drawn, so
  // frame times can be measured (?replay&pace=1). Otherwise it runs as fast as it can and only
  // the last frame of each animation frame is drawn.
  bool replay_paced = false;
  // Decoded image bytes uploaded a frame; a bigger image goes in strips (0: each at once).
  std::size_t upload_budget_kib = kUploadBudgetKiB;
};

// Frame figures measured in the page (update + draw submission of one step).
struct FrameStats {
  double first_frame_ms = -1;  // page time of the first frame drawn
  long frames = 0;
  double total_ms = 0;
  double busiest_ms = 0;
  double busiest_at = 0;  // game time of the busiest frame, seconds
  std::string busiest_scene;
  // The same among frames that swap no scene in: a new screen's first frame also decodes and
  // uploads its images, which the busiest frame of play does not.
  double busiest_steady_ms = 0;
  double busiest_steady_at = 0;
  std::string busiest_steady_scene;
};

// The game in a browser page. The page's script owns the canvas, the events and the
// requestAnimationFrame loop and calls these entries; the WebGL 1 context must be current.
class WebHost final : public kit::ReplayHost {
 public:
  WebHost(const WebOptions& options, int width, int height);
  ~WebHost() override;

  // One requestAnimationFrame callback at page time `now_ms`: fixed steps of 1/60 s against
  // the page clock, or a slice of the replay. True when the canvas was drawn.
  bool animation_frame(double now_ms);
  void resize(int width, int height);
  // phase: 0 began, 1 moved, 2 ended, 3 cancelled; view pixels of the canvas.
  void touch(int phase, int id, float x, float y);
  void back();
  void visibility(bool hidden);
  void context_lost();
  void context_restored();

  // Replay pages: starts a script (false with a message naming the line when it is bad).
  bool start_replay(std::string_view script, std::string* error);
  bool replay_done() const { return player_ && player_->done(); }
  std::string trace_text() const;

  std::string scene_name() const;
  // "KEY=VALUE" lines of the settings store, as the `store` command prints them.
  std::string store_text();
  // Draws the current state again and reads it back, RGBA rows from the top.
  const std::vector<std::uint8_t>& read_frame();
  const FrameStats& stats() const { return stats_; }
  // How many screens have opened since start (a frame that opens one is told apart by it).
  long openings() const { return openings_; }
  // Images of the screens shown whose pixels have not all reached WebGL yet.
  long images_waiting() const;
  // A screen on show waits for files the page is still fetching: the game is held (play
  // pages only; a replay page has every file before it starts).
  bool waiting_for_files() const;
  // The page has put an asset file in place, or cannot get it (`why`).
  void file_arrived(const std::string& file);
  void file_failed(const std::string& file, const std::string& why);
  // The page's loading cover is up (from the start) or gone: while it is up no frame is seen,
  // so uploads have no budget a frame.
  void set_covered(bool covered);
  // For measuring: how many decoded KiB go to WebGL a frame (0: every image at once).
  void set_upload_budget_kib(std::size_t kib);
  double game_time() const { return static_cast<double>(frame_count_) * kit::GameSession::kFrame; }

  // kit::ReplayHost
  kit::GameSession& session() override { return *session_; }
  void advance_frames(int n) override;
  void recreate_surface(int width, int height) override;
  void print(std::string_view kind, std::string_view text) override;

 private:
  bool timed_step(bool draw = true);

  WebOptions options_;
  int width_, height_;
  long frame_count_ = 0;
  ConsoleLog console_;
  gles2::Gles2Renderer renderer_;
  WebAudio web_audio_;
  PageFiles files_;
  std::unique_ptr<SettingsStore> store_;
  WebHostBridge bridge_;
  Mt19937Random random_;
  // Replay pages only: what the headless host records, in the same trace format.
  std::unique_ptr<kit::Trace> trace_;
  std::unique_ptr<kit::RecordingAudio> traced_audio_;
  std::unique_ptr<kit::RecordingStore> traced_store_;
  std::unique_ptr<kit::RecordingLog> traced_log_;
  std::unique_ptr<kit::GameSession> session_;
  std::unique_ptr<kit::ReplayPlayer> player_;
  bool lost_ = false;
  double last_ms_ = -1;
  double pending_ = 0;
  FrameStats stats_;
  long openings_ = 0;
  bool replay_checked_ = false;
  bool covered_ = true;
  bool touching_ = false;  // a touch the game saw begin has not ended  // GL was asked for errors once the script was over
  std::vector<std::uint8_t> pixels_;
};

}  // namespace dusk::web
