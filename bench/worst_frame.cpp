/*
 * Replays recorded input up to one fixed frame, then accepts the running scene only if it passes
 * the same test that callers can repeat later.
 */
#include "bench/worst_frame.h"

#include "hosts/kit/replay.h"

namespace dusk::bench {

namespace {
game::FinaleScene* task_finale(Director& d) {
  Scene* scene = d.running_scene();
  auto* f = scene ? dynamic_cast<game::FinaleScene*>(scene->layer()) : nullptr;
  if (!f || f->record().number != kWorstWholeFrameCase) return nullptr;
  // Exactly one pick in total: with 0 or 2 the sum differs and the scene is refused.
  if (f->picked_left + f->picked_right != 1) return nullptr;
  return f;
}
}  // namespace

game::FinaleScene* build_worst_whole_frame_state(GameRig& rig, std::string* error) {
  auto commands = load_replay("playthrough.txt", error);
  if (commands.empty()) return nullptr;
  const bool drawing = rig.draw_frames;
  // Off only for the replay; the rig's own setting returns before the check, so a failed build
  // restores it too.
  rig.draw_frames = false;
  kit::ReplayPlayer player(rig, std::move(commands));
  player.play(kWorstWholeFrame);
  rig.draw_frames = drawing;
  game::FinaleScene* f = task_finale(rig.director());
  if (!f) *error = "the playthrough was not in case 1's evidence task at frame " + std::to_string(kWorstWholeFrame);
  return f;
}

bool still_worst(Director& d) { return task_finale(d) != nullptr; }

}  // namespace dusk::bench
