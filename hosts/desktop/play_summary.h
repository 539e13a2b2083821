#pragma once

#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace dusk::desktop {

// "main menu" for HelloWorld, "case 1 level 2" for case1_leevl2, "case 3 finale" for
// case3_level3; an unknown class name comes back as it is.
std::string screen_title(std::string_view class_name);

// Reads a run's trace as it goes by and tells a newcomer what happened in a few lines: the
// screens visited, the levels won and cases solved, and what the store kept.
class PlaySummary {
 public:
  void see(std::string_view kind, std::string_view text);

  // `stored`: the store's "KEY=VALUE" lines at the end; `kept` says whether they outlive the run.
  // `unsaved`: the keys among them that could not be saved, and `why` not (the store's line).
  void print(std::ostream& out, std::string_view script, double seconds, const std::vector<std::string>& stored,
             bool kept, const std::vector<std::string>& unsaved = {}, const std::string& why = {}) const;

 private:
  std::vector<std::string> screens_;  // first-visit order
  std::map<std::string, int> visits_;
  std::vector<std::string> won_;
  std::vector<int> solved_;
  int finds_ = 0;
};

}  // namespace dusk::desktop
