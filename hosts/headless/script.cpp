#include "hosts/headless/script.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace dusk::headless {

namespace {

struct CommandInfo {
  const char* name;
  Command::Kind kind;
  int args;
  bool integer;  // arguments must be whole numbers
};

constexpr CommandInfo kCommands[] = {
    {"wait", Command::Kind::kWait, 1, false},     {"frames", Command::Kind::kFrames, 1, true},
    {"tap", Command::Kind::kTap, 2, false},       {"down", Command::Kind::kDown, 2, false},
    {"move", Command::Kind::kMove, 2, false},     {"up", Command::Kind::kUp, 2, false},
    {"back", Command::Kind::kBack, 0, false},     {"pause", Command::Kind::kPause, 0, false},
    {"resume", Command::Kind::kResume, 0, false}, {"surface", Command::Kind::kSurface, 2, true},
    {"dump", Command::Kind::kDump, 0, false},     {"store", Command::Kind::kStore, 0, false},
    {"quit", Command::Kind::kQuit, 0, false},
};

bool parse_number(const std::string& word, bool integer, double* out) {
  const char* first = word.data();
  const char* last = word.data() + word.size();
  if (integer) {
    long v = 0;
    auto [p, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || p != last) return false;
    *out = static_cast<double>(v);
    return true;
  }
  double v = 0;
  auto [p, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || p != last || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

}  // namespace

std::optional<std::vector<Command>> parse_script(std::istream& in, ScriptError* error) {
  std::vector<Command> out;
  std::string raw;
  int line_no = 0;
  auto fail = [&](const std::string& msg) {
    if (error) *error = {line_no, "line " + std::to_string(line_no) + ": " + msg};
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    ++line_no;
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::string name;
    if (!(words >> name)) continue;
    const CommandInfo* info = nullptr;
    for (const CommandInfo& s : kCommands)
      if (name == s.name) info = &s;
    if (!info) return fail("unknown command '" + name + "'");
    Command c{info->kind, 0, 0, line_no};
    double* slots[2] = {&c.a, &c.b};
    for (int i = 0; i < info->args; ++i) {
      std::string w;
      if (!(words >> w)) return fail("'" + name + "' needs " + std::to_string(info->args) + " number(s)");
      if (!parse_number(w, info->integer, slots[i])) return fail("bad number '" + w + "'");
    }
    std::string extra;
    if (words >> extra) return fail("unexpected '" + extra + "' after '" + name + "'");
    if ((c.kind == Command::Kind::kWait || c.kind == Command::Kind::kFrames) && c.a < 0) return fail("negative time");
    if (c.kind == Command::Kind::kSurface && (c.a < 1 || c.b < 1 || c.a > 16384 || c.b > 16384))
      return fail("surface size out of range");
    out.push_back(c);
  }
  return out;
}

bool run_script(HeadlessHost& host, const std::vector<Command>& commands) {
  return play_commands(host, commands, [&host](Command::Kind kind) {
    const std::vector<std::string> lines = kind == Command::Kind::kDump ? host.dump() : host.store_lines();
    for (const std::string& l : lines) host.trace().emit(kind == Command::Kind::kDump ? "node" : "key", l);
  });
}

}  // namespace dusk::headless
