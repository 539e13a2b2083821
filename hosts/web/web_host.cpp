#include "hosts/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <sstream>

#include "engine/resources/font.h"
#include "engine/resources/texture_cache.h"
#include "engine/scene/layer.h"
#include "engine/scene/particles.h"

namespace dusk::web {

namespace {

constexpr double kFrame = kit::GameSession::kFrame;
// After a stall (a busy tab, a debugger) at most this many frames are caught up.
constexpr int kMaxCatchUpFrames = 5;
// A replay plays frames in slices until this much of a page frame is spent, so the page
// keeps drawing and answering while a long script runs.
constexpr double kReplayBudgetMs = 12.0;
constexpr long kReplaySlice = 10;

}  // namespace

WebHost::WebHost(const WebOptions& options, int width, int height)
    : options_(options),
      width_(width),
      height_(height),
      renderer_(console_),
      web_audio_(options.assets_dir),
      random_(options.seed) {
  Renderer& renderer = renderer_;
  Audio* audio = &web_audio_;
  Log* log = &console_;
  if (options_.replay) {
    trace_ = std::make_unique<kit::Trace>([this] { return game_time(); });
    if (options_.replay_on_page_storage) {
      store_ = std::make_unique<LocalStorageStore>(console_);
    } else {
      store_ = std::make_unique<MemorySettingsStore>();
    }
    traced_audio_ = std::make_unique<kit::RecordingAudio>(*trace_, &web_audio_);
    traced_store_ = std::make_unique<kit::RecordingStore>(*store_, *trace_);
    traced_log_ = std::make_unique<kit::RecordingLog>(*trace_);
    bridge_.trace_to([](void* t, std::string_view text) { static_cast<kit::Trace*>(t)->emit("host", text); },
                     trace_.get());
    audio = traced_audio_.get();
    log = traced_log_.get();
  } else {
    store_ = std::make_unique<LocalStorageStore>(console_);
  }
  SettingsStore& store = options_.replay ? static_cast<SettingsStore&>(*traced_store_) : *store_;
  session_ = std::make_unique<kit::GameSession>(
      Services{renderer, *audio, store, bridge_, *log, random_, options_.assets_dir});
  session_->director().on_scene_changed = [this](Scene& s) {
    ++openings_;
    if (trace_)
      if (Layer* l = s.layer()) trace_->emit("scene", l->class_name());
  };
  // As on the phone: screens open without waiting for their images, which the engine's
  // worker (a Web Worker here) decodes, and recently used ones stay within a budget.
  session_->director().textures().set_decoding_thread(true);
  // Most images reach the page after the first screen: a screen waits for its own, not the
  // game for all of them.
  session_->director().textures().set_file_arrivals(&files_);
  session_->director().textures().set_budget_mib(kDeviceTextureBudgetMiB);
  // Until the loading cover goes (set_covered) no frame of the game is seen: images go to
  // WebGL as they come, so the first screen is whole sooner.
  session_->director().textures().set_upload_budget_kib(0);
  // In WebGL glGetError waits for the GPU process: 30-40 ms on a sampled frame here, the
  // worst frame of a whole playthrough. A release page asks only where no frame is watched:
  // when the page is hidden and when a replay is over. A debug build still asks every frame.
  if (renderer_.error_check_interval() > 1) renderer_.set_error_check_interval(0);
  session_->surface_created(width_, height_);
  // The face is read, checked and first drawn here, while the page loads: in the frame that
  // built the first screen with text (the first level) that took 5-10 ms of a 14-19 ms frame,
  // most of it code run for the first time, which WebAssembly compiles then.
  session_->director().fonts().warm_up();
  // And so are the particle lists and the emitter's code, which the first find in a level
  // ran for the first time (4.5-15 ms of that frame).
  warm_up_particles(session_->director());
}

// The screens go before the backends they use.
WebHost::~WebHost() {
  player_.reset();
  session_.reset();
}

bool WebHost::timed_step(bool draw) {
  const Layer* before = session_->layer();
  const double t0 = emscripten_get_now();
  const bool drew = session_->step(kFrame, draw);
  if (!drew) return false;
  const double spent = emscripten_get_now() - t0;
  if (draw && session_->layer() == before && spent > stats_.busiest_steady_ms) {
    stats_.busiest_steady_ms = spent;
    stats_.busiest_steady_at = game_time();
    stats_.busiest_steady_scene = scene_name();
  }
  ++stats_.frames;
  stats_.total_ms += spent;
  if (draw && spent > stats_.busiest_ms) {
    stats_.busiest_ms = spent;
    stats_.busiest_at = game_time();
    stats_.busiest_scene = scene_name();
  }
  if (stats_.first_frame_ms < 0) stats_.first_frame_ms = emscripten_get_now();
  return true;
}

bool WebHost::animation_frame(double now_ms) {
  if (lost_) {
    // Nothing can be drawn until the context is back; the game waits, as in the background.
    last_ms_ = -1;
    return false;
  }
  if (player_) {
    if (player_->done()) {
      // The script is over: its last state stays on the canvas, unchanged.
      session_->director().draw_frame();
      if (!replay_checked_) renderer_.report_gl_errors("the replay");
      replay_checked_ = true;
      return true;
    }
    if (options_.replay_paced) {
      player_->play(1);
      return true;
    }
    const double start = emscripten_get_now();
    while (player_->play(kReplaySlice) && emscripten_get_now() - start < kReplayBudgetMs && !lost_) {
    }
    if (!lost_) session_->director().draw_frame();
    return true;
  }
  if (options_.replay) {
    // A replay page waits for its script, showing the state it starts from.
    session_->director().draw_frame();
    return true;
  }
  if (waiting_for_files()) {
    // A screen is not played before its files are in: a search would start with its objects
    // on a bare floor and its clock running. The page covers it meanwhile; the wait is not
    // caught up afterwards.
    last_ms_ = -1;
    return false;
  }
  if (last_ms_ < 0) last_ms_ = now_ms - kFrame * 1000.0;
  pending_ = std::min(pending_ + (now_ms - last_ms_) / 1000.0, kMaxCatchUpFrames * kFrame);
  last_ms_ = now_ms;
  bool drew = false;
  // A display a hair faster than 60 Hz must not skip every hundredth frame: half a
  // millisecond short of a frame counts as one.
  while (pending_ >= kFrame - 0.0005) {
    ++frame_count_;
    drew |= timed_step();
    pending_ = std::max(0.0, pending_ - kFrame);
  }
  return drew;
}

void WebHost::advance_frames(int n) {
  for (int i = 0; i < n; ++i) {
    ++frame_count_;
    // A backgrounded game gets no frames; the clock still runs, as on a phone.
    timed_step(options_.replay_paced);
  }
}

void WebHost::resize(int width, int height) {
  if (width <= 0 || height <= 0 || (width == width_ && height == height_)) return;
  width_ = width;
  height_ = height;
  session_->surface_resized(width, height);
}

void WebHost::touch(int phase, int id, float x, float y) {
  if (player_ && !player_->done()) return;  // the script is the player while it runs
  // The page sends 0 began, 1 moved, 2 ended; anything else ends the gesture as cancelled.
  auto kind = phase >= 0 && phase <= 2 ? static_cast<kit::TouchPhase>(phase) : kit::TouchPhase::kCancelled;
  // A screen waiting for its files takes no new touch (the tap that opened it may have built
  // it a moment ago, inside this same event), and one under way is cancelled.
  if (waiting_for_files()) {
    if (kind == kit::TouchPhase::kBegan || !touching_) return;
    kind = kit::TouchPhase::kCancelled;
  }
  touching_ = kind == kit::TouchPhase::kBegan || (touching_ && kind == kit::TouchPhase::kMoved);
  session_->touches(kind, {{id, {x, y}}});
}

void WebHost::back() {
  if (player_ && !player_->done()) return;
  if (waiting_for_files()) return;
  session_->back_key();
}

void WebHost::visibility(bool hidden) {
  if (options_.replay) return;  // a replay's life cycle is its script's
  if (hidden) {
    renderer_.report_gl_errors("the last frames before the page was hidden");
    session_->enter_background();
  } else {
    session_->enter_foreground();
    last_ms_ = -1;  // the time away is not caught up
  }
}

void WebHost::context_lost() { lost_ = true; }

void WebHost::context_restored() {
  lost_ = false;
  // The page's context is the same object, its GL names all dead: the game's restore path
  // rebuilds shaders, buffers and every texture from its source.
  session_->surface_created(width_, height_);
}

// A page cannot re-create its canvas at another size: the `surface` command rebuilds the
// graphics at the canvas's own size, as the desktop does with its window.
void WebHost::recreate_surface(int, int) { session_->surface_created(width_, height_); }

void WebHost::print(std::string_view kind, std::string_view text) {
  if (trace_) trace_->emit(kind, text);
}

bool WebHost::start_replay(std::string_view script, std::string* error) {
  if (!options_.replay) {
    *error = "this page was not opened for a replay (add ?replay to its address)";
    return false;
  }
  std::istringstream in{std::string(script)};
  kit::ScriptError e;
  auto commands = kit::parse_script(in, &e);
  if (!commands) {
    *error = e.message;
    return false;
  }
  player_ = std::make_unique<kit::ReplayPlayer>(*this, std::move(*commands));
  return true;
}

std::string WebHost::trace_text() const {
  std::string out;
  if (trace_)
    for (const std::string& l : trace_->lines()) out += l + "\n";
  return out;
}

std::string WebHost::store_text() {
  std::string out;
  for (const std::string& l : kit::store_lines(*session_)) out += l + "\n";
  return out;
}

long WebHost::images_waiting() const {
  return static_cast<long>(session_->director().textures().decoding_count());
}

bool WebHost::waiting_for_files() const {
  return !options_.replay && session_->director().textures().files_awaited_in_use() > 0;
}

void WebHost::file_arrived(const std::string& file) { session_->director().textures().file_arrived(file); }

void WebHost::file_failed(const std::string& file, const std::string& why) {
  session_->director().textures().file_failed(file, why);
}

void WebHost::set_covered(bool covered) {
  covered_ = covered;
  session_->director().textures().set_upload_budget_kib(covered ? 0 : options_.upload_budget_kib);
}

void WebHost::set_upload_budget_kib(std::size_t kib) {
  options_.upload_budget_kib = kib;
  if (!covered_) session_->director().textures().set_upload_budget_kib(kib);
}

std::string WebHost::scene_name() const {
  Layer* l = session_->layer();
  return l ? std::string(l->class_name()) : std::string();
}

const std::vector<std::uint8_t>& WebHost::read_frame() {
  if (!lost_) {
    // A picture to compare is the whole screen, never one with its images still on the way.
    session_->director().textures().finish_decoding();
    session_->director().draw_frame();
    pixels_ = gles2::read_pixels_top_down(width_, height_);
  } else {
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
  }
  return pixels_;
}

}  // namespace dusk::web
