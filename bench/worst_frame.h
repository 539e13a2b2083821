#pragma once

#include <string>

#include "bench/game_rig.h"
#include "game/finale/finale_scene.h"

// The worst whole frame the game draws on this machine's software GPU (update, submission and
// the rasteriser's work together), as worst_frame_search finds it: case 1's finale in its
// evidence task, the magnifier over the shoe print. Its 34 quads are few, but large panels lie
// on panels over the whole screen, so filling them costs more than the busiest submission
// state's 164 quads with both hint showers (about 1.6 x in CPU time, llvmpipe on one thread).
// Case 4's task screen comes within a few per cent of it.
namespace dusk::bench {

// The playthrough's frame that shows it, and the case.
inline constexpr long kWorstWholeFrame = 4254;
inline constexpr int kWorstWholeFrameCase = 1;

// Plays the playthrough's own taps on a freshly started `rig` up to that frame, without
// drawing on the way; the task then waits for the player's next drag, so the state holds.
// Null, with the reason in `error`, when the finale is not there in its task.
game::FinaleScene* build_worst_whole_frame_state(GameRig& rig, std::string* error);

// Still case 1's finale with one candidate picked: its task.
bool still_worst(Director& d);

}  // namespace dusk::bench
