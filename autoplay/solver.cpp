#include "autoplay/solver.h"

#include <cstdio>

#include "game/level/search_layout.h"
#include "game/menus/menu_places.h"

namespace dusk::autoplay {

using namespace game;

namespace {
constexpr double kMenuSettle = 1.0;   // the play button has slid in
constexpr double kPlayToCases = 1.5;  // play's 1.0 s timer, with margin
constexpr double kCaseSlides = 3.0;   // the latest case button lands after 2.5 s
constexpr double kLevelSlides = 2.5;  // the level buttons land after 2.0 s
constexpr double kSwapWait = 1.1;     // the page check runs at most 1.0 s after the fifth find
constexpr double kResultWait = 4.5;   // completion 3.0 s after the last touch end, 1.0 s slide
constexpr double kTimeOut = 122.0;    // the 121st countdown step fails the level

void wait(PlayPlan& plan, double s) {
  if (!plan.empty() && plan.back().kind == PlayStep::Kind::kWait)
    plan.back().seconds += s;
  else
    plan.push_back({PlayStep::Kind::kWait, s, {}, {}});
}
void tap(PlayPlan& plan, Vec2 p, std::string note) { plan.push_back({PlayStep::Kind::kTap, 0, p, std::move(note)}); }
void append(PlayPlan& to, const PlayPlan& from) {
  for (const PlayStep& s : from) {
    if (s.kind == PlayStep::Kind::kWait)
      wait(to, s.seconds);
    else
      to.push_back(s);
  }
}
}  // namespace

Vec2 object_point(const SearchContent& content, int k) { return content.objects[k]; }

PlayPlan win_plan(const SearchContent& content) {
  PlayPlan plan;
  wait(plan, 0.5);
  for (int k = 1; k <= kObjectCount; ++k) {
    tap(plan, object_point(content, k), "object " + std::to_string(k));
    wait(plan, k == kPageSize ? kSwapWait : kSolverTapGap);
  }
  wait(plan, kResultWait);
  return plan;
}

PlayPlan lose_plan() {
  PlayPlan plan;
  wait(plan, kTimeOut);
  return plan;
}

PlayPlan route_to_level(const LevelRecord& record) {
  const LevelPlace place = place_of(record);
  PlayPlan plan;
  wait(plan, kMenuSettle);
  tap(plan, kPlayButtonPlace, "play");
  wait(plan, kPlayToCases + kCaseSlides);
  tap(plan, kCaseButtonPlaces[static_cast<std::size_t>(place.case_number - 1)],
      "case " + std::to_string(place.case_number));
  wait(plan, kLevelSlides);
  tap(plan, kLevelSelectionButtonPlaces[static_cast<std::size_t>(place.level - 1)],
      "level " + std::to_string(place.level));
  wait(plan, 0.1);
  return plan;
}

std::vector<std::string> script_lines(const PlayPlan& plan) {
  std::vector<std::string> lines;
  char buf[64];
  PlayPlan merged;
  append(merged, plan);
  for (const PlayStep& s : merged) {
    if (s.kind == PlayStep::Kind::kWait) {
      std::snprintf(buf, sizeof buf, "wait %.3f", s.seconds);
      lines.emplace_back(buf);
      continue;
    }
    std::snprintf(buf, sizeof buf, "tap %.2f %.2f", static_cast<double>(s.point.x), static_cast<double>(s.point.y));
    lines.emplace_back(buf);
    if (!s.note.empty()) lines.back() += "  # " + s.note;
  }
  return lines;
}

std::string level_script_name(const LevelRecord& record, bool win) {
  // By case and level, not by class name: one class is spelt "leevl", and a listing of
  // "win_case1_level*" should still find it.
  const LevelPlace place = place_of(record);
  return std::string(win ? "win_" : "lose_") + "case" + std::to_string(place.case_number) + "_level" +
         std::to_string(place.level) + ".txt";
}

std::string level_script(const LevelRecord& record, bool win) {
  const LevelPlace place = place_of(record);
  std::string out =
      "# " + std::string(win ? "Wins " : "Times out in ") + std::string(record.class_name) + " from the main menu";
  if (place.level == 2) out += ", winning level 1 of the case first";
  out += ".\n";
  if (place.case_number > 1) {
    // The headless host reads the game's own store file, so any data folder in which the
    // case before was solved will do: the desktop game's, a phone's, or one a replay played.
    const std::string before = "case" + std::to_string(place.case_number - 1);
    out += "# Needs " + before + " solved in the data dir, e.g. one the whole playthrough has run in:\n" +
           "#   duskledger --headless --data-dir /tmp/dl --replay scripts/replays/playthrough.txt\n" +
           "#   duskledger --headless --data-dir /tmp/dl --replay scripts/replays/" + level_script_name(record, win) +
           "\n";
  }
  out += "# Written from the level records by level_replay_scripts (tests/level); do not edit by hand.\n";

  PlayPlan plan;
  if (place.level == 2) {
    const LevelRecord& first = *find_level_record(place.case_number, 1);
    append(plan, route_to_level(first));
    append(plan, win_plan(search_content(first)));
    tap(plan, kLevelButtonPlace, "level button: back to the level selection, level 2 now open");
    wait(plan, kLevelSlides);
    tap(plan, kLevelSelectionButtonPlaces[1], "level 2");
    wait(plan, 0.1);
  } else {
    append(plan, route_to_level(record));
  }
  append(plan, win ? win_plan(search_content(record)) : lose_plan());
  for (const std::string& line : script_lines(plan)) out += line + "\n";
  out += "dump\nstore\n";
  return out;
}

}  // namespace dusk::autoplay
