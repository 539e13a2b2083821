#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ports/audio.h"
#include "engine/ports/host_bridge.h"
#include "engine/ports/log.h"
#include "engine/ports/settings_store.h"

// The outside world as a browser page offers it. Every call crosses into the page's script
// (hosts/web/page/dusk_web.js), which owns Web Audio, localStorage and the console.
namespace dusk::web {

// console.log, one line each (never console.error: a debug line is not a page error).
class ConsoleLog final : public Log {
 public:
  void write(std::string_view line) override;
};

// Web Audio through the page: one music track, one-shot effects, two gain nodes. The page
// decodes the MP3 files with the browser's own decoder and unlocks audio on the first user
// gesture, starting then the music the game asked for before it.
class WebAudio final : public Audio {
 public:
  explicit WebAudio(std::string assets_dir) : assets_dir_(std::move(assets_dir)) {}
  void play_music(std::string_view file, bool loop) override;
  void pause_music() override;
  void resume_music() override;
  void set_music_volume(float v) override;
  float music_volume() const override { return music_volume_; }
  void play_effect(std::string_view file) override;
  void set_effects_volume(float v) override;
  float effects_volume() const override { return effects_volume_; }

 private:
  std::string path(std::string_view file) const;
  std::string assets_dir_;
  float music_volume_ = 1.0f;
  float effects_volume_ = 1.0f;
};

// Progress in the page's localStorage under one item, in the file store's own text format
// (tag, sorted "key value" lines, checksum), so one write replaces the whole set at once.
// A value that is not ours or is damaged is logged, kept aside under NAME.corrupt, and read
// as absent; with no localStorage at all (a locked-down browser) progress lasts the visit.
class LocalStorageStore final : public SettingsStore {
 public:
  static constexpr std::string_view kItem = "duskledger.progress";

  explicit LocalStorageStore(Log& log);
  int get_int(std::string_view key, int fallback = 0) const override {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
  }
  void set_int(std::string_view key, int value) override;
  bool flush() override;
  std::unordered_map<std::string, int> snapshot() const override { return {values_.begin(), values_.end()}; }

 private:
  Log& log_;
  IntMap values_;
  bool available_ = true;
  bool reported_failure_ = false;
};

// A page has no Java activity behind it: adverts, sharing, rating and game services are all
// absent, and the game skips them as it does on a phone without them. With a trace (replays),
// each call is traced the way the headless host traces it.
class WebHostBridge final : public HostBridge {
 public:
  using TraceFn = void (*)(void* context, std::string_view text);
  void trace_to(TraceFn fn, void* context) {
    trace_ = fn;
    context_ = context;
  }
  bool request(HostService service, std::optional<std::int64_t> score) override;

 private:
  TraceFn trace_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace dusk::web
