#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/level/level_records.h"
#include "game/level/search_scene.h"

namespace dusk::game {

// A search level: the shared search bound to a level record. The level button and Back
// lead to the case's level selection; a win slides in the solved result and stores the key.
// The ten levels are this class with their ten records; each keeps its record's class name.
class SearchLevel : public SearchScene {
 public:
  SearchLevel(Director& director, const LevelRecord& record);

  std::string_view class_name() const override { return record_.class_name; }
  const LevelRecord& record() const { return record_; }
  LevelPlace place() const { return place_of(record_); }

 protected:
  std::unique_ptr<Scene> exit_scene() override;
  std::unique_ptr<Scene> replay_scene() override;
  void on_search_complete() override;

 private:
  const LevelRecord& record_;
};

// The files one search scene loads: its record's pictures and the shared search assets.
std::vector<std::string> search_asset_names(const SearchContent& content);

}  // namespace dusk::game
