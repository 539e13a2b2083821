// The files the search scenes load, for the asset list and the manifest check.
#include <algorithm>

#include "game/level/search_layout.h"
#include "game/level/search_level.h"

namespace dusk::game {

namespace {
// What every search scene loads whatever its record: panel, hint area, result nodes,
// sounds, effects, the font and the fifty decoy pictures.
constexpr std::string_view kSharedSearchAssets[] = {
    "panel.png",        "back.png",         "Suspects-bg.png",       "case_solved_panel.png",
    "case-solved.png",  "case-faild.png",   "level.png",             "replay.png",
    "findclue.mp3",     "when tap any.mp3", "attrection_star.plist", "flower-hd.plist",
};

void sort_unique(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
}
}  // namespace

std::vector<std::string> search_asset_names(const SearchContent& content) {
  std::vector<std::string> names(std::begin(kSharedSearchAssets), std::end(kSharedSearchAssets));
  names.emplace_back(content.background);
  names.emplace_back(content.button_sound);
  for (int k = 1; k <= kObjectCount; ++k) {
    names.push_back(object_image(content, k));
    names.push_back(silhouette_image(content, k));
  }
  for (int i = 1; i <= kDecoyImageCount; ++i) names.push_back("other" + std::to_string(i) + ".png");
  sort_unique(names);
  return names;
}

std::vector<std::string> search_level_asset_names() {
  std::vector<std::string> names;
  for (const LevelRecord& r : kLevelRecords) {
    auto more = search_asset_names(search_content(r));
    names.insert(names.end(), more.begin(), more.end());
  }
  sort_unique(names);
  return names;
}

}  // namespace dusk::game
