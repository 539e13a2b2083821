/*
 * Drives one game session by hand: its time moves only through frames(), touches go straight to it
 * between steps, and run() plays parsed replay commands with the rig as their host.
 */
#include "bench/game_rig.h"

#include <fstream>

namespace dusk::bench {

GameRig::GameRig(Renderer& renderer, std::uint32_t seed, std::string assets_dir) : random_(seed) {
  session_ = std::make_unique<kit::GameSession>(
      Services{renderer, audio_, store_, host_, log_, random_, std::move(assets_dir)});
  session_->surface_created(1024, 768);
}

// The session uses the rig's own audio, store and log, so it goes before them.
GameRig::~GameRig() { session_.reset(); }

void GameRig::frames(int n) {
  for (int i = 0; i < n; ++i) {
    // Counted before the step, so a store write during the first frame sees now() at 1/60 s, not
    // 0.
    ++frame_count_;
    session_->step(kFrame, draw_frames);
    if (after_frame) after_frame();
  }
}

void GameRig::touch(kit::TouchPhase phase, float x, float y) { kit::touch_at_design(*session_, phase, {x, y}); }

// No frame runs between the two phases.
void GameRig::tap(float x, float y) {
  touch(kit::TouchPhase::kBegan, x, y);
  touch(kit::TouchPhase::kEnded, x, y);
}

bool GameRig::run(const std::vector<headless::Command>& commands) { return kit::play_replay(*this, commands); }

// `error` is written only on failure.
std::vector<headless::Command> load_replay(std::string_view name, std::string* error) {
  const std::string path = std::string(DUSK_REPLAY_DIR) + "/" + std::string(name);
  std::ifstream in(path);
  if (!in) {
    *error = "cannot open " + path;
    return {};
  }
  headless::ScriptError e;
  auto commands = headless::parse_script(in, &e);
  if (!commands) {
    *error = path + ": " + e.message;
    return {};
  }
  return *commands;
}

}  // namespace dusk::bench
