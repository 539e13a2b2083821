#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/scene/node.h"
#include "hosts/kit/game_session.h"

namespace dusk::kit {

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

// A script holds at most this many bytes, a line at most this many: far beyond any real
// replay, so an endless stream (/dev/zero) or a huge file is refused rather than read whole.
inline constexpr std::size_t kMaxScriptBytes = std::size_t{16} << 20;
inline constexpr std::size_t kMaxLineBytes = 4096;

// Parses a whole script: one command a line, '#' starts a comment, blank lines are ignored,
// a UTF-8 byte-order mark at the start is skipped. The first bad line stops parsing with an
// error naming it; every number is checked against its command's range before it is kept,
// so playing a parsed script converts nothing out of range. A script over kMaxScriptBytes
// or a line over kMaxLineBytes is an error too, found before more than that is read.
std::optional<std::vector<Command>> parse_script(std::istream& in, ScriptError* error);

// The script at `path` ("-": read `in`). Nothing, with `message` set, when the path is a
// folder or cannot be opened, or at the first bad line ("FILE: line 3: ...").
std::optional<std::vector<Command>> load_script(const std::string& path, std::istream& in, std::string* message);

// A word from a script as a message shows it: at most 40 characters, bytes that are not
// printable ASCII as \xNN, and the length of what was cut.
std::string shown_word(std::string_view word);

// What a host lends the replay dispatch: its game, its clock, its surface and its output.
// Input, Back and the life cycle go straight to the session, the same calls live input makes.
class ReplayHost {
 public:
  virtual ~ReplayHost() = default;
  virtual GameSession& session() = 0;
  // `n` frames of exactly 1/60 s on the host's clock (virtual, or paced to the real one).
  virtual void advance_frames(int n) = 0;
  // The `surface` command: the surface re-created with `width` x `height` pixels. A host that
  // cannot choose its size (a desktop window) re-creates it at the size it has.
  virtual void recreate_surface(int width, int height) = 0;
  // One trace line "T KIND: TEXT" of a `dump` or `store`.
  virtual void print(std::string_view kind, std::string_view text) = 0;
  // True when the host must stop early (its window was closed).
  virtual bool stopped() const { return false; }
};

// Plays a script a slice at a time, for hosts whose frames come from a callback (a browser's
// requestAnimationFrame) and cannot block for a whole run. A `wait` may be split across
// slices; nothing happens between its frames either way.
class ReplayPlayer {
 public:
  ReplayPlayer(ReplayHost& host, std::vector<Command> commands);
  // Plays on until `max_frames` frames have been advanced or the script is over. Returns true
  // while there is more to play.
  bool play(long max_frames);
  bool done() const { return done_; }
  // True when a `quit` or the host ended the run before the script's end.
  bool ended_early() const { return ended_early_; }

 private:
  void run_command(const Command& c);

  ReplayHost& host_;
  std::vector<Command> commands_;
  std::size_t next_ = 0;
  long frames_left_ = 0;  // of the command being played
  bool done_ = false;
  bool ended_early_ = false;
};

// Plays `commands` on `host` to the end. Returns false when a `quit` or the host ended the run
// early.
bool play_replay(ReplayHost& host, const std::vector<Command>& commands);

// A design point as view pixels of the session's current surface, so the game's own
// conversion runs on a replayed touch exactly as on a real one.
Vec2 design_to_view(const GameSession& session, Vec2 design);
// One touch (id 0) at a design point, delivered as view pixels through that conversion.
void touch_at_design(GameSession& session, TouchPhase phase, Vec2 design);

// Formats one node as `dump` prints it: "NAME image=FILE pos=(X,Y) ...".
std::string describe_node(const Node& node);
// `dump`: every child of the running scene's layer, in drawing order.
std::vector<std::string> dump_lines(const GameSession& session);
// `store`: "KEY=VALUE" for every key of the settings store, sorted by key.
std::vector<std::string> store_lines(GameSession& session);

}  // namespace dusk::kit
