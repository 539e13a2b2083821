#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ports/audio.h"
#include "engine/ports/host_bridge.h"
#include "engine/ports/log.h"
#include "engine/ports/null_renderer.h"
#include "engine/ports/settings_store.h"
#include "hosts/kit/trace.h"

// The headless column of the outside world: each backend records what the game asked of it
// and writes it to the trace.
namespace dusk::kit {

// Records every call with the file and the volumes in force.
class RecordingAudio final : public Audio {
 public:
  struct Event {
    std::string what;  // "music", "pause", "resume", "music_volume", "effect", "effects_volume"
    std::string file;
    bool loop = false;
    float music_volume = 0;
    float effects_volume = 0;
  };
  // `backend`, when given, also receives every call (a real mixer in bad-asset runs).
  explicit RecordingAudio(Trace& trace, Audio* backend = nullptr) : trace_(trace), backend_(backend) {}

  void play_music(std::string_view file, bool loop) override;
  void pause_music() override;
  void resume_music() override;
  void set_music_volume(float v) override;
  float music_volume() const override { return music_volume_; }
  void play_effect(std::string_view file) override;
  void set_effects_volume(float v) override;
  float effects_volume() const override { return effects_volume_; }

  const std::vector<Event>& events() const { return events_; }
  std::vector<std::string> effects_played() const;
  const std::string& current_music() const { return music_; }
  bool music_paused() const { return paused_; }
  // What a listener hears from the music right now.
  float audible_music_volume() const { return music_.empty() || paused_ ? 0.0f : music_volume_; }
  void clear() { events_.clear(); }
  // Off: calls still reach the trace and the backend, but none is kept.
  void set_keep(bool keep) { keep_ = keep; }

 private:
  void record(std::string what, std::string_view file = {}, bool loop = false);
  Trace& trace_;
  Audio* backend_;
  std::vector<Event> events_;
  std::string music_;
  bool paused_ = false;
  float music_volume_ = 1.0f;
  float effects_volume_ = 1.0f;
  bool keep_ = true;
};

// Wraps the real store and traces "set KEY VALUE" and "flush".
class RecordingStore final : public SettingsStore {
 public:
  RecordingStore(SettingsStore& inner, Trace& trace) : inner_(inner), trace_(trace) {}
  int get_int(std::string_view key, int fallback = 0) const override { return inner_.get_int(key, fallback); }
  void set_int(std::string_view key, int value) override;
  bool flush() override;
  std::unordered_map<std::string, int> snapshot() const override { return inner_.snapshot(); }
  int flushes() const { return flushes_; }
  // Keys written so far, in order.
  const std::vector<std::string>& writes() const { return writes_; }
  void clear() { writes_.clear(); }
  void set_keep(bool keep) { keep_ = keep; }

 private:
  SettingsStore& inner_;
  Trace& trace_;
  int flushes_ = 0;
  std::vector<std::string> writes_;
  bool keep_ = true;
};

// A phone's host activity whose Java methods all exist except the ones named missing; each
// call is traced as the Java call it would be ("showFullAd ()V found").
class RecordingHostBridge final : public HostBridge {
 public:
  struct Call {
    std::string class_path, method, signature;
    std::optional<std::int64_t> arg;
    bool found = false;
  };
  explicit RecordingHostBridge(Trace& trace) : trace_(trace) {}
  // Java method names, as replay scripts and tests give them.
  void set_missing(std::set<std::string, std::less<>> names) { missing_ = std::move(names); }
  bool request(HostService service, std::optional<std::int64_t> score) override;
  const std::vector<Call>& calls() const { return calls_; }
  // Names of the host methods that were found and called, in order.
  std::vector<std::string> methods_called() const;
  void clear() { calls_.clear(); }
  void set_keep(bool keep) { keep_ = keep; }

 private:
  Trace& trace_;
  std::set<std::string, std::less<>> missing_;
  std::vector<Call> calls_;
  bool keep_ = true;
};

class RecordingLog final : public Log {
 public:
  explicit RecordingLog(Trace& trace) : trace_(trace) {}
  void write(std::string_view line) override;
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view line) const;
  void clear() { lines_.clear(); }
  // Long soaks log every touch; they pass the lines on without keeping them.
  void set_keep(bool keep) { keep_ = keep; }

 private:
  Trace& trace_;
  std::vector<std::string> lines_;
  bool keep_ = true;
};

}  // namespace dusk::kit
