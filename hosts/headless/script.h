#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>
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

// Parses a whole script: one command a line, '#' starts a comment, blank lines are ignored,
// a UTF-8 byte-order mark at the start is skipped. The first bad line stops parsing with an
// error naming it; every number is checked against its command's range before it is kept,
// so playing a parsed script converts nothing out of range.
std::optional<std::vector<Command>> parse_script(std::istream& in, ScriptError* error);

// The script at `path` ("-": read `in`). Nothing, with `message` set, when the path is a
// folder or cannot be opened, or at the first bad line ("FILE: line 3: ...").
std::optional<std::vector<Command>> load_script(const std::string& path, std::istream& in, std::string* message);

// A word from a script as a message shows it: at most 40 characters, bytes that are not
// printable ASCII as \xNN, and the length of what was cut.
std::string shown_word(std::string_view word);

// Plays commands on anything with the headless host's input calls (wait, frames, tap, down,
// move, up, back, pause, resume, surface); `dump` and `store` go to `report`. Returns false
// when a `quit` ended the run early.
template <class Host, class Report>
bool play_commands(Host& host, const std::vector<Command>& commands, Report&& report) {
  using K = Command::Kind;
  for (const Command& c : commands) {
    const float x = static_cast<float>(c.a), y = static_cast<float>(c.b);
    switch (c.kind) {
      case K::kWait:
        host.wait(c.a);
        break;
      case K::kFrames:
        host.frames(static_cast<int>(c.a));
        break;
      case K::kTap:
        host.tap(x, y);
        break;
      case K::kDown:
        host.down(x, y);
        break;
      case K::kMove:
        host.move(x, y);
        break;
      case K::kUp:
        host.up(x, y);
        break;
      case K::kBack:
        host.back();
        break;
      case K::kPause:
        host.pause();
        break;
      case K::kResume:
        host.resume();
        break;
      case K::kSurface:
        host.surface(static_cast<int>(c.a), static_cast<int>(c.b));
        break;
      case K::kDump:
      case K::kStore:
        report(c.kind);
        break;
      case K::kQuit:
        return false;
    }
  }
  return true;
}

// Runs commands on the headless host: `dump` and `store` write node/key lines to the trace.
bool run_script(HeadlessHost& host, const std::vector<Command>& commands);

}  // namespace dusk::headless
