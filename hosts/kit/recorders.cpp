/*
 * Turns each sound, settings write, host call and log line the game asks for into a trace line.
 * Audio calls also go to the optional backend and settings calls to the wrapped store, while host
 * calls are answered from a set of missing names. Keeping records for the query methods is
 * optional; the trace gets its line either way.
 */
#include "hosts/kit/recorders.h"

#include <algorithm>
#include <cstdio>

#include "hosts/android/java_methods.h"

namespace dusk::kit {

namespace {
// One decimal is shown, so 0.33 reads "volume 0.3" in the trace, while the recorded event holds
// the exact value.
std::string volume_text(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "volume %.1f", static_cast<double>(v));
  return b;
}
}  // namespace

// Copies the volumes as they stand, so the setters must store a new value before calling this.
void RecordingAudio::record(std::string what, std::string_view file, bool loop) {
  if (keep_) events_.push_back({std::move(what), std::string(file), loop, music_volume_, effects_volume_});
}

void RecordingAudio::play_music(std::string_view file, bool loop) {
  if (backend_) backend_->play_music(file, loop);
  music_ = std::string(file);
  // Starting a track clears an earlier pause; otherwise audible_music_volume would go on reporting
  // 0.
  paused_ = false;
  record("music", file, loop);
  trace_.emit("music", "play " + music_ + (loop ? " loop" : " once"));
}

void RecordingAudio::pause_music() {
  if (backend_) backend_->pause_music();
  paused_ = true;
  record("pause");
  trace_.emit("music", "pause");
}

void RecordingAudio::resume_music() {
  if (backend_) backend_->resume_music();
  paused_ = false;
  record("resume");
  trace_.emit("music", "resume");
}

void RecordingAudio::set_music_volume(float v) {
  if (backend_) backend_->set_music_volume(v);
  music_volume_ = v;
  record("music_volume");
  trace_.emit("music", volume_text(v));
}

void RecordingAudio::play_effect(std::string_view file) {
  if (backend_) backend_->play_effect(file);
  record("effect", file);
  trace_.emit("sound", file);
}

void RecordingAudio::set_effects_volume(float v) {
  if (backend_) backend_->set_effects_volume(v);
  effects_volume_ = v;
  record("effects_volume");
  trace_.emit("effects", volume_text(v));
}

std::vector<std::string> RecordingAudio::effects_played() const {
  std::vector<std::string> out;
  for (const Event& e : events_)
    if (e.what == "effect") out.push_back(e.file);
  return out;
}

void RecordingStore::set_int(std::string_view key, int value) {
  inner_.set_int(key, value);
  // A key set twice is listed twice.
  if (keep_) writes_.emplace_back(key);
  trace_.emit("store", "set " + std::string(key) + " " + std::to_string(value));
}

bool RecordingStore::flush() {
  ++flushes_;
  // Traced before the inner store runs, so the line and the count mark a request; the outcome
  // shows only in the return value.
  trace_.emit("store", "flush");
  return inner_.flush();
}

bool RecordingHostBridge::request(HostService service, std::optional<std::int64_t> score) {
  const android::JavaMethod& m = android::java_method(service);
  // The method name alone decides the result. The call is kept and traced in both cases, together
  // with its outcome.
  const bool found = missing_.find(std::string_view(m.name)) == missing_.end();
  if (keep_) calls_.push_back({android::kHostActivityClass, m.name, m.signature, score, found});
  trace_.emit("host", android::describe_java_call(service, score) + (found ? " found" : " missing"));
  return found;
}

std::vector<std::string> RecordingHostBridge::methods_called() const {
  std::vector<std::string> out;
  for (const Call& c : calls_)
    if (c.found) out.push_back(c.method);
  return out;
}

void RecordingLog::write(std::string_view line) {
  if (keep_) lines_.emplace_back(line);
  trace_.emit("log", line);
}

bool RecordingLog::contains(std::string_view line) const {
  // Compares whole lines, and only those kept: one written while keeping is off is not found.
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace dusk::kit
