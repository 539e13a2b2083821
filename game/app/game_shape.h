#pragma once

// The game's fixed shape: five cases, each with two search levels and then its finale, and
// ten hidden objects in every search. Every table with a row per case or per level is sized
// from here and checked against it, and everything that numbers a level (its record, its
// global word, its stored key) follows the rules below.
namespace dusk::game {

inline constexpr int kCaseCount = 5;
inline constexpr int kSearchLevelsPerCase = 2;  // the finale comes after them
inline constexpr int kSearchLevelCount = kCaseCount * kSearchLevelsPerCase;
inline constexpr int kObjectCount = 10;  // in every search, levels and finales alike

// Where a search level sits: level 1 or 2 of case 1 to 5.
struct LevelPlace {
  int case_number = 0;
  int level = 0;
};

constexpr bool is_case(int n) { return n >= 1 && n <= kCaseCount; }
constexpr bool is_search_level(int case_number, int level) {
  return is_case(case_number) && level >= 1 && level <= kSearchLevelsPerCase;
}

// Search levels in case order: the index of a level's record, its global word and its
// stored key ("level" followed by the index plus one).
constexpr int level_index(int case_number, int level) { return kSearchLevelsPerCase * (case_number - 1) + level - 1; }
constexpr LevelPlace level_place(int index) {
  return {index / kSearchLevelsPerCase + 1, index % kSearchLevelsPerCase + 1};
}
static_assert(level_index(5, 2) == kSearchLevelCount - 1 && level_place(level_index(3, 2)).level == 2);

}  // namespace dusk::game
