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
class SearchLevel : public SearchScene {
 public:
  SearchLevel(Director& director, const LevelRecord& record);

  std::string_view class_name() const override { return record_.class_name; }
  const LevelRecord& record() const { return record_; }

 protected:
  std::unique_ptr<Scene> exit_scene() override;
  std::unique_ptr<Scene> replay_scene() override;
  void on_search_complete() override;

 private:
  const LevelRecord& record_;
};

// Binds level `Level` of case `Case` to its record and gives the class its scene function.
template <class Self, int Case, int Level>
class BoundSearchLevel : public SearchLevel {
 public:
  explicit BoundSearchLevel(Director& director) : SearchLevel(director, *find_level_record(Case, Level)) {}
  // A new scene holding a new instance (level selection, replay button).
  static std::unique_ptr<Scene> scene(Director& director) { return make_scene<Self>(director); }
};

// The ten level classes.
class case1_level1 final : public BoundSearchLevel<case1_level1, 1, 1> {
 public:
  using BoundSearchLevel::BoundSearchLevel;
};
class case1_leevl2 final : public BoundSearchLevel<case1_leevl2, 1, 2> {
 public:
  using BoundSearchLevel::BoundSearchLevel;
};
class case2_level1 final : public BoundSearchLevel<case2_level1, 2, 1> {
 public:
  using BoundSearchLevel::BoundSearchLevel;
};
class case2_level2 final : public BoundSearchLevel<case2_level2, 2, 2> {
 public:
  using BoundSearchLevel::BoundSearchLevel;
};
class case3_level1 final : public BoundSearchLevel<case3_level1, 3, 1> {
 public:
  using BoundSearchLevel::BoundSearchLevel;
};
class case3_level2 final : public BoundSearchLevel<case3_level2, 3, 2> {
 public:
  using BoundSearchLevel::BoundSearchLevel;
};
class case4_level1 final : public BoundSearchLevel<case4_level1, 4, 1> {
 public:
  using BoundSearchLevel::BoundSearchLevel;
};
class case4_level2 final : public BoundSearchLevel<case4_level2, 4, 2> {
 public:
  using BoundSearchLevel::BoundSearchLevel;
};
class case5_level1 final : public BoundSearchLevel<case5_level1, 5, 1> {
 public:
  using BoundSearchLevel::BoundSearchLevel;
};
class case5_level2 final : public BoundSearchLevel<case5_level2, 5, 2> {
 public:
  using BoundSearchLevel::BoundSearchLevel;
};

static_assert(find_level_record(1, 1)->class_name == "case1_level1");
static_assert(find_level_record(1, 2)->class_name == "case1_leevl2");
static_assert(find_level_record(2, 1)->class_name == "case2_level1");
static_assert(find_level_record(2, 2)->class_name == "case2_level2");
static_assert(find_level_record(3, 1)->class_name == "case3_level1");
static_assert(find_level_record(3, 2)->class_name == "case3_level2");
static_assert(find_level_record(4, 1)->class_name == "case4_level1");
static_assert(find_level_record(4, 2)->class_name == "case4_level2");
static_assert(find_level_record(5, 1)->class_name == "case5_level1");
static_assert(find_level_record(5, 2)->class_name == "case5_level2");

// Every asset file the ten search levels can load, sorted, each once (for --list-assets).
std::vector<std::string> search_level_asset_names();
// The files one search scene loads: its record's pictures and the shared search assets.
std::vector<std::string> search_asset_names(const SearchContent& content);

}  // namespace dusk::game
