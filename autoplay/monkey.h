#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

#include "autoplay/guide.h"
#include "hosts/headless/host.h"

namespace dusk::autoplay {

// What a soak run saw, for its summary.
struct MonkeyReport {
  double game_seconds = 0;
  long steps = 0;
  std::map<std::string, int> scenes;  // class name -> times it became the running scene
  int finds = 0;                      // "findclue.mp3" played
  int levels_won = 0;                 // "levelN" keys written
  int cases_solved = 0;               // "caseN" keys written
  int arrests = 0;                    // "lockupsound.mp3" played
  std::size_t peak_live_nodes = 0;    // most nodes in the running scene at once
  std::size_t peak_textures = 0;      // most live textures in the renderer at once
  bool guided = false;
  // Every screen and outcome the run saw, per hour of game time (the last hour may be short).
  std::vector<Reach> hours;
};

// Plays random input for `seconds` of game time: taps mostly on the nodes on the screen
// (so searches find objects and buttons get pressed), drags, Back, pause and resume, and
// surface re-creation, with random waits between them. Deterministic for a seed.
// `guided` mixes in the solver's moves (see Guide), so the run reaches every screen, every
// search outcome and every finale state, both verdicts included.
// Hours of play must not pile up records: the host keeps none from here on, but the sounds
// and store writes the report counts, and those only until they are counted.
MonkeyReport run_monkey(HeadlessHost& host, double seconds, std::uint32_t seed, bool guided = false);

void print_report(const MonkeyReport& report, std::ostream& out);

}  // namespace dusk::autoplay
