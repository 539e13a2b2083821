#include "hosts/kit/replay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "hosts/kit/game_session.h"

namespace dusk::kit {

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

void touch(GameSession& session, Command::Kind kind, Vec2 design) {
  const std::vector<Touch> t{{0, design_to_view(session, design)}};
  switch (kind) {
    case Command::Kind::kDown:
      session.touches_began(t);
      break;
    case Command::Kind::kMove:
      session.touches_moved(t);
      break;
    default:
      session.touches_ended(t);
      break;
  }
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

bool play_replay(ReplayHost& host, const std::vector<Command>& commands) {
  using K = Command::Kind;
  GameSession& session = host.session();
  for (const Command& c : commands) {
    if (host.stopped()) return false;
    const Vec2 design{static_cast<float>(c.a), static_cast<float>(c.b)};
    switch (c.kind) {
      case K::kWait:
        host.advance_frames(static_cast<int>(std::lround(c.a * 60.0)));
        break;
      case K::kFrames:
        host.advance_frames(static_cast<int>(c.a));
        break;
      case K::kTap:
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
        host.recreate_surface(static_cast<int>(c.a), static_cast<int>(c.b));
        break;
      case K::kDump:
        for (const std::string& l : dump_lines(session)) host.print("node", l);
        break;
      case K::kStore:
        for (const std::string& l : store_lines(session)) host.print("key", l);
        break;
      case K::kQuit:
        return false;
    }
  }
  return !host.stopped();
}

Vec2 design_to_view(const GameSession& session, Vec2 design) { return session.director().convert_to_view(design); }

std::string describe_node(const Node& n) {
  char buf[256];
  std::snprintf(buf, sizeof buf, " pos=(%.2f,%.2f) scale=(%.2f,%.2f) rot=%.2f opacity=%d visible=%d z=%d",
                static_cast<double>(n.position().x), static_cast<double>(n.position().y),
                static_cast<double>(n.scale_x()), static_cast<double>(n.scale_y()), static_cast<double>(n.rotation()),
                n.opacity(), n.visible() ? 1 : 0, n.z_order());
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
  std::vector<std::pair<std::string, int>> sorted(snap.begin(), snap.end());
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::string> out;
  for (auto& [k, v] : sorted) out.push_back(k + "=" + std::to_string(v));
  return out;
}

}  // namespace dusk::kit
