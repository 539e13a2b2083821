#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "hosts/headless/host.h"

namespace dusk::headless {

// One line of a replay script.
struct Command {
  enum class Kind { kWait, kFrames, kTap, kDown, kMove, kUp, kBack, kPause, kResume, kSurface, kDump, kStore, kQuit };
  Kind kind;
  double a = 0, b = 0;
  int line = 0;
};

struct ScriptError {
  int line = 0;
  std::string message;  // "line 3: unknown command 'jump'"
};

// Parses a whole script: one command a line, '#' starts a comment, blank lines are ignored.
// The first bad line stops parsing with an error naming it.
std::optional<std::vector<Command>> parse_script(std::istream& in, ScriptError* error);

// Runs commands on a host: `dump` and `store` write node/key lines to the trace.
// Returns false when a `quit` ended the run early.
bool run_script(HeadlessHost& host, const std::vector<Command>& commands);

}  // namespace dusk::headless
