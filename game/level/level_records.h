#pragma once

#include <array>
#include <cstddef>

#include "game/app/game_shape.h"
#include "game/cases/case_book.h"
#include "game/level/level_record.h"
#include "game/level/search_scene.h"

// The search levels as one table, read from the case book: each level class is a thin
// binding of one of these records.
namespace dusk::game {

// In case order, level 1 before level 2 (level_index order).
inline constexpr std::array<LevelRecord, kSearchLevelCount> kLevelRecords = [] {
  std::array<LevelRecord, kSearchLevelCount> out{};
  for (int c = 1; c <= kCaseCount; ++c)
    for (int m = 1; m <= kSearchLevelsPerCase; ++m)
      out[static_cast<std::size_t>(level_index(c, m))] = case_entry(c).levels[static_cast<std::size_t>(m - 1)];
  return out;
}();

// The record of level `level` of case `case_number`, or null outside the game's shape.
constexpr const LevelRecord* find_level_record(int case_number, int level) {
  if (!is_search_level(case_number, level)) return nullptr;
  return &kLevelRecords[static_cast<std::size_t>(level_index(case_number, level))];
}

// The case and level of a record of kLevelRecords (every LevelRecord lives there).
constexpr LevelPlace place_of(const LevelRecord& r) { return level_place(static_cast<int>(&r - kLevelRecords.data())); }

// What the shared search machinery takes from a record.
constexpr SearchContent search_content(const LevelRecord& r) {
  return {r.background, r.image_family, r.layout, r.button_sound, r.decoy_count};
}

}  // namespace dusk::game
