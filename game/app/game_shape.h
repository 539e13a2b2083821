#pragma once

// The shape every case shares: two search levels and then its finale, and ten hidden objects
// in every search. How many cases there are is the case book's (game/cases/case_book.h):
// every table with a row per case is sized from there.
namespace dusk::game {

inline constexpr int kSearchLevelsPerCase = 2;  // the finale comes after them
inline constexpr int kObjectCount = 10;         // in every search, levels and finales alike

// Where a search level sits: level 1 or 2 of a case.
struct LevelPlace {
  int case_number = 0;
  int level = 0;
};

// Search levels in case order: the index of a level's record, its global word and its
// stored key ("level" followed by the index plus one).
constexpr int level_index(int case_number, int level) { return kSearchLevelsPerCase * (case_number - 1) + level - 1; }
constexpr LevelPlace level_place(int index) {
  return {index / kSearchLevelsPerCase + 1, index % kSearchLevelsPerCase + 1};
}

}  // namespace dusk::game
