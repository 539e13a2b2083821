#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/host_bridge.h"
#include "engine/random.h"
#include "game/app/game.h"
#include "hosts/headless/script.h"

// The game on any renderer, driven like the headless host drives it (design points turned
// into view pixels, frames of exactly 1/60 s), for the benchmarks that need a renderer the
// headless host does not have: the GLES2 one, or one that keeps every texture's pixels.
namespace dusk::bench {

// Swallows the game's debug lines: a benchmark must not time a terminal.
class QuietLog final : public Log {
 public:
  void write(std::string_view) override {}
};

// An in-memory store that tells the benchmark about every write (a level's win is one).
class WatchedStore final : public MemorySettingsStore {
 public:
  void set_int(std::string_view key, int value) override {
    MemorySettingsStore::set_int(key, value);
    if (on_write) on_write(key, value);
  }
  std::function<void(std::string_view key, int value)> on_write;
};

class GameRig {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  // `renderer` must outlive the rig. The game starts at once on a 1024 x 768 surface.
  explicit GameRig(Renderer& renderer, std::uint32_t seed = 1, std::string assets_dir = DUSK_ASSETS_DIR);
  ~GameRig();
  GameRig(const GameRig&) = delete;
  GameRig& operator=(const GameRig&) = delete;

  void frames(int n);
  void wait(double seconds) { frames(static_cast<int>(std::lround(seconds * 60.0))); }
  void tap(float x, float y);
  void down(float x, float y) { touch(0, x, y); }
  void move(float x, float y) { touch(1, x, y); }
  void up(float x, float y) { touch(2, x, y); }
  void back() { director_->back_key(); }
  void pause() { game_->on_background(); }
  void resume() { game_->on_foreground(); }
  void surface(int width, int height);
  // Plays replay-script commands; `dump` and `store` print nothing here. False after `quit`.
  bool run(const std::vector<headless::Command>& commands);

  Director& director() { return *director_; }
  Layer* layer() const;
  WatchedStore& store() { return store_; }
  double now() const { return static_cast<double>(frame_count_) * kFrame; }

  // Runs after every frame the rig advances (a GPU benchmark presents and waits there).
  std::function<void()> after_frame;

 private:
  void touch(int phase, float x, float y);

  NullAudio audio_;
  WatchedStore store_;
  NullHostBridge host_;
  QuietLog log_;
  Mt19937Random random_;
  std::unique_ptr<Director> director_;
  std::unique_ptr<game::Game> game_;
  int surface_w_ = 1024, surface_h_ = 768;
  long frame_count_ = 0;
};

// Parses a replay script under scripts/replays; empty (with a message in `error`) on failure.
std::vector<headless::Command> load_replay(std::string_view name, std::string* error);

}  // namespace dusk::bench
