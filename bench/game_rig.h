#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ports/audio.h"
#include "engine/ports/host_bridge.h"
#include "engine/ports/random.h"
#include "engine/scene/director.h"
#include "game/app/game.h"
#include "hosts/headless/script.h"
#include "hosts/kit/game_session.h"
#include "hosts/kit/replay.h"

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

class GameRig final : public kit::ReplayHost {
 public:
  static constexpr double kFrame = kit::GameSession::kFrame;

  // `renderer` must outlive the rig. The game starts at once on a 1024 x 768 surface.
  explicit GameRig(Renderer& renderer, std::uint32_t seed = 1, std::string assets_dir = DUSK_ASSETS_DIR);
  ~GameRig() override;
  GameRig(const GameRig&) = delete;
  GameRig& operator=(const GameRig&) = delete;

  void frames(int n);
  void wait(double seconds) { frames(static_cast<int>(std::lround(seconds * 60.0))); }
  void tap(float x, float y);
  void down(float x, float y) { touch(kit::TouchPhase::kBegan, x, y); }
  void move(float x, float y) { touch(kit::TouchPhase::kMoved, x, y); }
  void up(float x, float y) { touch(kit::TouchPhase::kEnded, x, y); }
  void back() { session_->back_key(); }
  void pause() { session_->enter_background(); }
  void resume() { session_->enter_foreground(); }
  void surface(int width, int height) { session_->surface_created(width, height); }
  // Plays replay-script commands; `dump` and `store` print nothing here. False after `quit`.
  bool run(const std::vector<headless::Command>& commands);

  Director& director() { return session_->director(); }
  Layer* layer() const { return session_->layer(); }
  WatchedStore& store() { return store_; }
  double now() const { return static_cast<double>(frame_count_) * kFrame; }

  // Runs after every frame the rig advances (a GPU benchmark presents and waits there).
  std::function<void()> after_frame;
  // False skips the frames' draws, as a fast replay does (drawing changes no game state).
  bool draw_frames = true;

  // kit::ReplayHost
  kit::GameSession& session() override { return *session_; }
  void advance_frames(int n) override { frames(n); }
  void recreate_surface(int width, int height) override { surface(width, height); }
  void print(std::string_view, std::string_view) override {}

 private:
  void touch(kit::TouchPhase phase, float x, float y);

  NullAudio audio_;
  WatchedStore store_;
  NullHostBridge host_;
  QuietLog log_;
  Mt19937Random random_;
  std::unique_ptr<kit::GameSession> session_;
  long frame_count_ = 0;
};

// Parses a replay script under scripts/replays; empty (with a message in `error`) on failure.
std::vector<headless::Command> load_replay(std::string_view name, std::string* error);

}  // namespace dusk::bench
