/*
 * Condenses a stream of trace events into a short plain-text report. see() takes events one by
 * one, turning class names and store keys into readable titles and adding them to running lists
 * and counts; print() changes none of these and only lays them out, so it belongs after the last
 * event. What was stored and what failed to save come from print()'s caller, not from the events.
 */
#include "hosts/desktop/play_summary.h"

#include <algorithm>
#include <cstdio>

#include "game/cases/case_book.h"
#include "game/app/progress.h"
#include "game/finale/case_records.h"
#include "game/level/level_records.h"
#include "game/menus/level_selection.h"

namespace dusk::desktop {

namespace {

std::string joined(const std::vector<std::string>& words, const char* none) {
  if (words.empty()) return none;
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : ", ") + w;
  return out;
}

// "set level1 1" -> {"level1", "1"}.
bool split_set(std::string_view text, std::string_view* key, std::string_view* value) {
  // The key ends at the first space and the value is all that follows, so a value may itself hold
  // spaces. On false the outputs are left untouched.
  if (!text.starts_with("set ")) return false;
  text.remove_prefix(4);
  const auto sp = text.find(' ');
  if (sp == std::string_view::npos) return false;
  *key = text.substr(0, sp);
  *value = text.substr(sp + 1);
  return true;
}

std::string level_title(game::LevelPlace place) {
  return "case " + std::to_string(place.case_number) + " level " + std::to_string(place.level);
}

}  // namespace

std::string screen_title(std::string_view class_name) {
  if (class_name == "HelloWorld") return "main menu";
  if (class_name == "Description") return "help";
  if (class_name == "Case_screen") return "case selection";
  // The table counts from 0 and cases from 1: the family at index 0 is titled "case 1 levels".
  for (std::size_t i = 0; i < game::kLevelFamilies.size(); ++i)
    if (game::kLevelFamilies[i].class_name == class_name) return "case " + std::to_string(i + 1) + " levels";
  for (const game::LevelRecord& r : game::kLevelRecords)
    if (r.class_name == class_name) return level_title(game::place_of(r));
  for (int n = 1; n <= game::kCaseCount; ++n)
    if (game::case_record(n).class_name == class_name) return "case " + std::to_string(n) + " finale";
  return std::string(class_name);
}

void PlaySummary::see(std::string_view kind, std::string_view text) {
  if (kind == "scene") {
    std::string title = screen_title(text);
    // The count is read before it is raised, so only the first visit appends the title. Every
    // title in screens_ therefore has an entry in visits_, which print() relies on when it calls
    // at().
    if (visits_[title]++ == 0) screens_.push_back(title);
  } else if (kind == "sound" && text == "findclue.mp3") {
    ++finds_;
  } else if (std::string_view key, value; kind == "store" && split_set(text, &key, &value) && value == "1") {
    // The stored key is not parsed but compared with the key of each level and then of each case,
    // so other keys set to 1 add nothing.
    for (int i = 0; i < game::kSearchLevelCount; ++i) {
      const game::LevelPlace place = game::level_place(i);
      if (key == game::level_key(place.case_number, place.level)) won_.push_back(level_title(place));
    }
    for (int n = 1; n <= game::kCaseCount; ++n)
      if (key == game::case_key(n)) solved_.push_back(n);
  }
}

void PlaySummary::print(std::ostream& out, std::string_view script, double seconds,
                        const std::vector<std::string>& stored, bool kept, const std::vector<std::string>& unsaved,
                        const std::string& why) const {
  char when[64];
  std::snprintf(when, sizeof when, "%.1f s", seconds);
  out << "Played " << script << " for " << when << " of game time, with no window.\n";

  std::vector<std::string> screens;
  for (const std::string& s : screens_) {
    const int n = visits_.at(s);
    screens.push_back(n > 1 ? s + " (" + std::to_string(n) + "x)" : s);
  }
  out << "  screens visited: " << joined(screens, "none") << '\n';
  std::string won = joined(won_, "none");
  // Five finds without a win read "none (5 objects found)", as finds are counted whether or not a
  // level was won.
  if (finds_ > 0) won += " (" + std::to_string(finds_) + (finds_ == 1 ? " object" : " objects") + " found)";
  out << "  levels won:      " << won << '\n';
  std::vector<std::string> solved;
  for (int n : solved_) solved.push_back("case " + std::to_string(n));
  out << "  cases solved:    " << joined(solved, "none") << '\n';
  out << "  stored:          " << joined(stored, "nothing") << '\n';
  if (!unsaved.empty()) {
    // "KEY=VALUE" lines split by whether their key made it into the file.
    std::vector<std::string> saved, lost;
    for (const std::string& line : stored) {
      // Only the part before '=' is compared, as unsaved holds bare keys: with "level1" unsaved,
      // "level1=1" goes to lost.
      const std::string key = line.substr(0, line.find('='));
      (std::find(unsaved.begin(), unsaved.end(), key) != unsaved.end() ? lost : saved).push_back(line);
    }
    out << "  saved:           " << joined(saved, "nothing") << '\n';
    out << "  NOT saved:       " << joined(lost, "nothing") << " (" << why << ")\n";
  }
  const char* what = unsaved.empty() ? "kept" : "what was saved is kept";
  out << (kept ? std::string("  (") + what + " in the data folder for the next run)\n"
               : "  (in a fresh folder for this run only; --data-dir DIR keeps progress between runs)\n");
  out << "Every event of the run, one line each: add --trace.\n";
}

}  // namespace dusk::desktop
