/*
 * Turns a text script into commands and plays them on a host. Parsing checks each command against
 * one table and yields either the whole list or an error, so playback casts the numbers without
 * checks of its own. The player keeps its place between calls: it first uses up the frames of the
 * current wait, then runs commands until one asks for frames again. Touches become view pixels
 * before they enter the session, and the dump and store commands hand finished text lines to the
 * host.
 */
#include "hosts/kit/replay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/base/decimal.h"
#include "engine/ports/settings_store.h"
#include "engine/scene/layer.h"
#include "hosts/kit/game_session.h"

namespace dusk::kit {

namespace {

// Limits keep every number a command takes convertible to the int or float it becomes:
// a day of virtual time is far beyond any replay, and design points beyond a million are no
// touch on any screen.
constexpr double kMaxSeconds = 24 * 60 * 60;
// 86400 seconds of 60 frames make 5,184,000, which fits the int that advance_frames takes.
constexpr double kMaxFrames = kMaxSeconds * 60;
constexpr double kMaxPoint = 1e6;
constexpr double kMaxSurface = 16384;

struct CommandInfo {
  const char* name;
  Command::Kind kind;
  // At most 2, since parse_script has two slots to fill, Command::a and Command::b.
  int args;
  bool integer;  // arguments must be whole numbers
  double min, max;
  const char* what;  // what the arguments are, for messages
};

// parse_script looks names up here; a new entry also needs its case in run_command, or playing it
// does nothing.
constexpr CommandInfo kCommands[] = {
    {"wait", Command::Kind::kWait, 1, false, 0, kMaxSeconds, "seconds"},
    {"frames", Command::Kind::kFrames, 1, true, 0, kMaxFrames, "frames"},
    {"tap", Command::Kind::kTap, 2, false, -kMaxPoint, kMaxPoint, "design points"},
    {"down", Command::Kind::kDown, 2, false, -kMaxPoint, kMaxPoint, "design points"},
    {"move", Command::Kind::kMove, 2, false, -kMaxPoint, kMaxPoint, "design points"},
    {"up", Command::Kind::kUp, 2, false, -kMaxPoint, kMaxPoint, "design points"},
    {"back", Command::Kind::kBack, 0, false, 0, 0, ""},
    {"pause", Command::Kind::kPause, 0, false, 0, 0, ""},
    {"resume", Command::Kind::kResume, 0, false, 0, 0, ""},
    {"surface", Command::Kind::kSurface, 2, true, 1, kMaxSurface, "pixels"},
    {"dump", Command::Kind::kDump, 0, false, 0, 0, ""},
    {"store", Command::Kind::kStore, 0, false, 0, 0, ""},
    {"quit", Command::Kind::kQuit, 0, false, 0, 0, ""},
};

// Reads the number as a double first, whatever it must become, so a huge or odd value is
// caught here and never reaches a conversion. Integers must be whole.
bool parse_number(const std::string& word, bool integer, double* out) {
  const std::optional<double> parsed = parse_decimal(word);
  // NaN must stop here: both range comparisons in parse_script are false for it, so it would pass
  // as in range.
  if (!parsed || !std::isfinite(*parsed)) return false;
  const double v = *parsed;
  // Whole values written with a point or an exponent are refused too: "5.0" and "1e3" fail where
  // "5" and "1000" pass.
  if (integer && (v != std::trunc(v) || word.find_first_of(".eEpP") != std::string::npos)) return false;
  *out = v;
  return true;
}

std::string format_limit(double v) {
  char buf[32];
  // Ten digits keep the frame limit readable as 5184000, which plain %g would print as 5.184e+06.
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

void touch(GameSession& session, Command::Kind kind, Vec2 design) {
  // Any kind other than down or move counts as an end; the callers pass only kDown, kMove and kUp.
  const TouchPhase phase = kind == Command::Kind::kDown   ? TouchPhase::kBegan
                           : kind == Command::Kind::kMove ? TouchPhase::kMoved
                                                          : TouchPhase::kEnded;
  touch_at_design(session, phase, design);
}

}  // namespace

std::string shown_word(std::string_view word) {
  constexpr std::size_t kShown = 40;
  std::string out;
  std::size_t i = 0;
  for (; i < word.size() && out.size() < kShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(word[i]);
    if (c < 0x20 || c >= 0x7f) {
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  // The count is that of the whole word: 50 plain letters show as the first 40, then "... (50
  // bytes)".
  if (i < word.size()) out += "... (" + std::to_string(word.size()) + " bytes)";
  return out;
}

std::optional<std::vector<Command>> parse_script(std::istream& in, ScriptError* error) {
  std::vector<Command> out;
  int line_no = 0;
  auto fail = [&](const std::string& msg) {
    if (error) *error = {line_no, "line " + std::to_string(line_no) + ": " + msg};
    return false;
  };
  // One line, without its newline; false (with the error set) when it is bad.
  auto take_line = [&](std::string raw) {
    ++line_no;
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (line_no == 1 && raw.starts_with("\xEF\xBB\xBF")) raw.erase(0, 3);
    // Cut before the words are split, so "wait 1#pause" is a wait of 1.
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    // Splitting on white space also drops the carriage return of a CRLF line.
    std::istringstream words(raw);
    std::string name;
    if (!(words >> name)) return true;
    const CommandInfo* info = nullptr;
    for (const CommandInfo& s : kCommands)
      if (name == s.name) info = &s;
    if (!info) return fail("unknown command '" + shown_word(name) + "'");
    Command c{info->kind, 0, 0, line_no};
    double* slots[2] = {&c.a, &c.b};
    for (int i = 0; i < info->args; ++i) {
      std::string w;
      if (!(words >> w)) return fail("'" + name + "' needs " + std::to_string(info->args) + " number(s)");
      if (!parse_number(w, info->integer, slots[i])) return fail("bad number '" + shown_word(w) + "'");
      if (*slots[i] < info->min || *slots[i] > info->max) {
        // Among the commands with arguments only wait and frames have a minimum of 0, so the
        // message can speak of time.
        if (info->min == 0 && *slots[i] < 0) return fail("negative time '" + shown_word(w) + "'");
        return fail("'" + name + "' takes " + (info->integer ? "whole " : "") + info->what + " from " +
                    format_limit(info->min) + " to " + format_limit(info->max) + ", not '" + shown_word(w) +
                    "' (out of range)");
      }
    }
    std::string extra;
    if (words >> extra) return fail("unexpected '" + shown_word(extra) + "' after '" + name + "'");
    out.push_back(c);
    return true;
  };

  // Read in chunks and held to both caps as it comes, so neither an endless stream
  // (/dev/zero) nor a huge file is ever held whole.
  std::string line;
  std::size_t total = 0;
  char chunk[1 << 16];
  while (in) {
    in.read(chunk, sizeof chunk);
    // A last, short read fails the stream, yet gcount still gives its bytes, and they are parsed
    // before the loop ends.
    const std::size_t n = static_cast<std::size_t>(in.gcount());
    if (n == 0) break;
    total += n;
    if (total > kMaxScriptBytes) {
      if (error)
        *error = {line_no + 1, "larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB; not a replay script"};
      return std::nullopt;
    }
    std::string_view rest(chunk, n);
    while (!rest.empty()) {
      const std::size_t eol = rest.find('\n');
      line.append(rest.substr(0, eol));
      // Measured on the joined pieces, comments included. take_line has not counted this line yet,
      // so the number is raised here for the message.
      if (line.size() > kMaxLineBytes) {
        ++line_no;
        fail("longer than " + std::to_string(kMaxLineBytes) + " bytes");
        return std::nullopt;
      }
      // No newline yet: `line` keeps the piece and the next chunk continues it.
      if (eol == std::string_view::npos) break;
      rest.remove_prefix(eol + 1);
      if (!take_line(std::move(line))) return std::nullopt;
      line.clear();
    }
  }
  // A last line without its newline counts as well.
  if (!line.empty() && !take_line(std::move(line))) return std::nullopt;
  return out;
}

std::optional<std::vector<Command>> load_script(const std::string& path, std::istream& in, std::string* message) {
  ScriptError error;
  std::optional<std::vector<Command>> commands;
  if (path == "-") {
    commands = parse_script(in, &error);
  } else {
    // A folder opens like a file here and reads as empty: it would play nothing and pass.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
      *message = "replay script '" + path + "' is a directory";
      return std::nullopt;
    }
    std::ifstream file(path);
    if (!file) {
      *message = "cannot open replay script '" + path + "'";
      return std::nullopt;
    }
    commands = parse_script(file, &error);
  }
  // The parser's text already names the line, so only the source goes in front.
  if (!commands) *message = (path == "-" ? std::string("<stdin>") : path) + ": " + error.message;
  return commands;
}

ReplayPlayer::ReplayPlayer(ReplayHost& host, std::vector<Command> commands)
    : host_(host), commands_(std::move(commands)) {}

// Frames a slice cannot cover stay in frames_left_: "wait 1" is 60 frames, so slices of 25 play
// 25, 25 and 10, and the third goes on to the next commands with 15 left. A spent budget stops
// play only when more frames are due, so commands that need none still run.
bool ReplayPlayer::play(long max_frames) {
  long budget = max_frames;
  while (!done_) {
    if (frames_left_ > 0) {
      if (budget <= 0) return true;
      const long n = std::min(frames_left_, budget);
      host_.advance_frames(static_cast<int>(n));
      frames_left_ -= n;
      budget -= n;
      continue;
    }
    if (host_.stopped()) {
      done_ = ended_early_ = true;
      break;
    }
    if (next_ == commands_.size()) {
      done_ = true;
      break;
    }
    run_command(commands_[next_++]);
  }
  return false;
}

void ReplayPlayer::run_command(const Command& c) {
  using K = Command::Kind;
  GameSession& session = host_.session();
  const Vec2 design{static_cast<float>(c.a), static_cast<float>(c.b)};
  switch (c.kind) {
    case K::kWait:
      // Rounded to the nearest frame: 0.03 s is 1.8 frames and plays 2, while 0.005 s is 0.3 and
      // plays none.
      frames_left_ = std::lround(c.a * 60.0);
      break;
    case K::kFrames:
      frames_left_ = static_cast<long>(c.a);
      break;
    case K::kTap:
      // Down and up reach the session at the same point with no frame between them.
      touch(session, K::kDown, design);
      touch(session, K::kUp, design);
      break;
    case K::kDown:
    case K::kMove:
    case K::kUp:
      touch(session, c.kind, design);
      break;
    case K::kBack:
      session.back_key();
      break;
    case K::kPause:
      session.enter_background();
      break;
    case K::kResume:
      session.enter_foreground();
      break;
    case K::kSurface:
      host_.recreate_surface(static_cast<int>(c.a), static_cast<int>(c.b));
      break;
    case K::kDump:
      for (const std::string& l : dump_lines(session)) host_.print("node", l);
      break;
    case K::kStore:
      for (const std::string& l : store_lines(session)) host_.print("key", l);
      break;
    case K::kQuit:
      done_ = ended_early_ = true;
      break;
  }
}

bool play_replay(ReplayHost& host, const std::vector<Command>& commands) {
  ReplayPlayer player(host, commands);
  while (player.play(std::numeric_limits<long>::max())) {
  }
  return !player.ended_early();
}

Vec2 design_to_view(const GameSession& session, Vec2 design) { return session.director().convert_to_view(design); }

void touch_at_design(GameSession& session, TouchPhase phase, Vec2 design) {
  // The same id each time lets down, move and up read as one finger. The point is converted per
  // touch, so after a surface change the next one uses the new size.
  session.touches(phase, {{0, design_to_view(session, design)}});
}

std::string describe_node(const Node& n) {
  char buf[256];
  std::snprintf(buf, sizeof buf, " pos=(%.2f,%.2f) scale=(%.2f,%.2f) rot=%.2f opacity=%d visible=%d z=%d",
                static_cast<double>(n.position().x), static_cast<double>(n.position().y),
                static_cast<double>(n.scale_x()), static_cast<double>(n.scale_y()), static_cast<double>(n.rotation()),
                n.opacity(), n.visible() ? 1 : 0, n.z_order());
  // Only the numbers go through the fixed buffer; the name and description are appended as
  // strings, whatever their length.
  std::string out = n.name().empty() ? std::string("(unnamed)") : n.name();
  const std::string what = n.describe();
  if (!what.empty()) out += " " + what;
  out += buf;
  return out;
}

std::vector<std::string> dump_lines(const GameSession& session) {
  std::vector<std::string> out;
  if (Layer* l = session.layer())
    for (const auto& c : l->children()) out.push_back(describe_node(*c));
  return out;
}

std::vector<std::string> store_lines(GameSession& session) {
  auto snap = session.director().store().snapshot();
  // The snapshot has no order, so it is copied into pairs to sort. Keys are unique, so values
  // never decide the order.
  std::vector<std::pair<std::string, int>> sorted(snap.begin(), snap.end());
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::string> out;
  for (auto& [k, v] : sorted) out.push_back(k + "=" + std::to_string(v));
  return out;
}

}  // namespace dusk::kit
