#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/ports/audio.h"
#include "engine/ports/file_arrivals.h"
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

// The game's files as the page fetches them (Module.duskFiles): what the first screen needs
// is there before the game starts, the rest arrives while it runs.
class PageFiles final : public FileArrivals {
 public:
  bool on_its_way(const std::string& file) override;
  void wanted(const std::string& file) override;
};

// Progress in the page's localStorage under one item, in the file store's own text format
// (tag, sorted "key value" lines, checksum), so one write replaces the whole set at once.
// Other tabs of the game share the item: a flush reads it again and writes only the keys this
// tab set since its last good flush over what is there, and another tab's save is read in as
// soon as the browser reports it, so every tab shows the progress of all of them. A value that
// is not ours or is damaged is read as absent and copied, exactly as stored, to NAME.corrupt
// (NAME.corrupt.1, ... when that holds another); it is replaced only once a copy exists, or
// when the player's new progress could not be saved otherwise. With no localStorage at all (a
// locked-down browser) progress lasts the visit.
class LocalStorageStore final : public SettingsStore {
 public:
  static constexpr std::string_view kItem = "duskledger.progress";

  explicit LocalStorageStore(Log& log);
  ~LocalStorageStore() override;
  LocalStorageStore(const LocalStorageStore&) = delete;
  LocalStorageStore& operator=(const LocalStorageStore&) = delete;

  int get_int(std::string_view key, int fallback = 0) const override {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
  }
  void set_int(std::string_view key, int value) override;
  bool flush() override;
  std::unordered_map<std::string, int> snapshot() const override { return {values_.begin(), values_.end()}; }

  // The item changed in another tab: its keys replace ours, except those this tab set and
  // has not saved yet. A damaged or missing item changes nothing here.
  void reload();

 private:
  enum class Stored { kGood, kAbsent, kDamaged, kUnavailable };
  Stored read(IntMap& out) const;
  // kNone: no copy could be stored; kGone: there is no item to copy.
  enum class Aside { kThere, kCopied, kMoved, kNone, kGone };
  // Copies the damaged item aside, naming the copy in `name`. `make_room`: when no copy fits
  // beside the item, the item gives way to its copy.
  Aside keep_aside(bool make_room, std::string* name);
  // Our values over `stored`: keys set since the last good flush win, the rest fill gaps.
  IntMap merged_over(IntMap stored) const;

  Log& log_;
  IntMap values_;
  // Keys set since the last good flush: the only ones a flush may change in the item.
  std::unordered_set<std::string, StringHash, std::equal_to<>> changed_;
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
