// The files the search scenes load, for the asset list and the manifest check.
#include <algorithm>

#include "game/app/asset_names.h"
#include "game/level/search_files.h"
#include "game/level/search_level.h"

namespace dusk::game {

namespace {
// The sort must come first: std::unique drops only neighbouring repeats, and the erase then cuts
// off the leftover tail.
void sort_unique(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
}
}  // namespace

std::vector<std::string> search_asset_names(const SearchContent& content) {
  std::vector<std::string> names(kSearchFixedFiles.begin(), kSearchFixedFiles.end());
  names.emplace_back(content.background);
  names.emplace_back(content.button_sound);
  for (int k = 1; k <= kObjectCount; ++k) {
    names.push_back(object_image(content, k));
    names.push_back(silhouette_image(content, k));
  }
  // All fifty decoys are listed whatever the record's decoy_count, since other_obj_set draws each
  // one at random from the full range.
  for (int i = 1; i <= kDecoyImageCount; ++i) names.push_back(decoy_image(i));
  sort_unique(names);
  return names;
}

std::vector<std::string> search_level_asset_names() {
  std::vector<std::string> names;
  for (const LevelRecord& r : kLevelRecords) {
    auto more = search_asset_names(search_content(r));
    names.insert(names.end(), more.begin(), more.end());
  }
  // Each level's list is already free of repeats, but they share the fixed files and decoys, so
  // the joined list needs its own pass.
  sort_unique(names);
  return names;
}

}  // namespace dusk::game
