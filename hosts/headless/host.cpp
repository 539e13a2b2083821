/*
 * Runs a game session without a window, driven by method calls: the caller sets the surface, sends
 * touches and keys, and advances the game frame by frame. The constructor sets up the renderer,
 * audio, store and other services first and then builds the session on them. Scene changes go to
 * the same trace that the audio, log, store and bridge objects are given.
 */
#include "hosts/headless/host.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/ports/file_settings_store.h"
#include "engine/scene/layer.h"

namespace dusk::headless {

namespace {
// Leaves *file untouched for the in-memory store; otherwise *file points into the returned store,
// which stays the owner.
std::unique_ptr<SettingsStore> make_store(const HostOptions& options, Log& log, FileSettingsStore** file) {
  if (options.data_dir.empty()) return std::make_unique<MemorySettingsStore>();
  auto store = std::make_unique<FileSettingsStore>(options.data_dir, log);
  store->use_folder_lock(options.folder_lock);
  store->set_durable(options.durable_store);
  *file = store.get();
  return store;
}
}  // namespace

HeadlessHost::HeadlessHost(HostOptions options)
    : options_(std::move(options)),
      trace_([this] { return now(); }),
      renderer_(options_.decode_images, options_.record_quads),
      audio_(trace_, options_.audio_backend),
      log_(trace_),
      store_(make_store(options_, log_, &file_store_)),
      recording_store_(*store_, trace_),
      bridge_(trace_),
      random_(options_.seed) {
  trace_.set_stream(options_.trace_out);
  bridge_.set_missing({options_.host_missing.begin(), options_.host_missing.end()});
  // The session is given recording_store_, the wrapper around store_ that also holds the trace,
  // not store_ itself.
  session_ = std::make_unique<kit::GameSession>(
      Services{renderer_, audio_, recording_store_, bridge_, log_, random_, options_.assets_dir}, options_.launch);
  session_->director().on_scene_changed = [this](Scene& s) {
    if (Layer* l = s.layer()) trace_.emit("scene", l->class_name());
  };
}

// The session was handed this host's services, so it is destroyed first, while they still exist.
HeadlessHost::~HeadlessHost() { session_.reset(); }

void HeadlessHost::surface(int width, int height) { session_->surface_created(width, height); }

void HeadlessHost::frames(int n) {
  for (int i = 0; i < n && !stopped(); ++i) {
    ++frame_count_;
    // A backgrounded game gets no frames; the clock still runs, as on a phone.
    session_->step(kFrame);
  }
}

// Rounds to the nearest frame at 60 a second: 0.5 s runs 30 frames, 0.01 s runs one and 0.008 s
// none.
void HeadlessHost::wait(double seconds) { frames(static_cast<int>(std::lround(seconds * 60.0))); }

void HeadlessHost::touch(kit::TouchPhase phase, float x, float y) { kit::touch_at_design(*session_, phase, {x, y}); }

// Both phases are sent with no frame between them; for a press that lasts, call down(), frames()
// and up().
void HeadlessHost::tap(float x, float y) {
  touch(kit::TouchPhase::kBegan, x, y);
  touch(kit::TouchPhase::kEnded, x, y);
}
void HeadlessHost::down(float x, float y) { touch(kit::TouchPhase::kBegan, x, y); }
void HeadlessHost::move(float x, float y) { touch(kit::TouchPhase::kMoved, x, y); }
void HeadlessHost::up(float x, float y) { touch(kit::TouchPhase::kEnded, x, y); }
void HeadlessHost::back() { session_->back_key(); }
void HeadlessHost::pause() { session_->enter_background(); }
void HeadlessHost::resume() { session_->enter_foreground(); }

void HeadlessHost::keep_records(bool keep) {
  trace_.set_keep(keep);
  log_.set_keep(keep);
  audio_.set_keep(keep);
  bridge_.set_keep(keep);
  recording_store_.set_keep(keep);
}

std::vector<std::string> HeadlessHost::dump() const { return kit::dump_lines(*session_); }

std::vector<std::string> HeadlessHost::store_lines() const { return kit::store_lines(*session_); }

}  // namespace dusk::headless
