#pragma once

#include <string>
#include <vector>

#include "game/level/level_records.h"
#include "game/level/search_scene.h"

// Plays a search from its record: where each object lies and the taps and waits that win a
// level or let it time out. Used by the tests, the replay scripts and demos.
namespace dusk::autoplay {

struct PlayStep {
  enum class Kind { kWait, kTap };
  Kind kind = Kind::kWait;
  double seconds = 0;  // kWait
  Vec2 point;          // kTap, a design point
  std::string note;    // what the tap is for ("object 3"), shown in scripts
};
using PlayPlan = std::vector<PlayStep>;

// Time between two object taps. A find blocks object taps for 0.6 s and its flight is over
// after 1.2 s; waiting for the flight keeps a tap from catching the object in flight again.
inline constexpr double kSolverTapGap = 1.25;

// The design point of object k (1-10): the middle of its picture, whatever the image size.
Vec2 object_point(const game::SearchContent& content, int k);

// From the moment the search scene runs: objects 1 to 5, the page swap, objects 6 to 10,
// then long enough for the completion check and the result's slide.
PlayPlan win_plan(const game::SearchContent& content);
// Waits until the countdown has run out and the failed result shows.
PlayPlan lose_plan();
// From the main menu's start to the running level, assuming its case and the level are open
// (the menu's play button, the case button, the level button). A level 2 of a fresh case is
// reached by winning its level 1 first: see level_script.
PlayPlan route_to_level(const game::LevelRecord& record);

// Replay-script lines for a plan ("wait 0.700", "tap 788.59 282.10  # object 1"); waits in
// a row are merged.
std::vector<std::string> script_lines(const PlayPlan& plan);
// A whole replay script from the game's start: to the level, then a win or a time-out, then
// `store`. A level 2 script wins level 1 of its case on the way. Cases 2 to 5 need the case
// before them solved in the data dir; the script's header says so.
std::string level_script(const game::LevelRecord& record, bool win);
// "win_case1_level1.txt", "lose_case1_level2.txt" (the class of the latter is case1_leevl2).
std::string level_script_name(const game::LevelRecord& record, bool win);

}  // namespace dusk::autoplay
