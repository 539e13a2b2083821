#pragma once

#include <array>
#include <cstddef>

#include "engine/base/geometry.h"
#include "game/app/game_shape.h"
#include "game/cases/case_book.h"

// Where the menu buttons that lead into the game stand once their entry slides are over
// (design points). The menus build from these and the solver taps them.
namespace dusk::game {

inline constexpr Vec2 kPlayButtonPlace{580.904358f, 310.069672f};
// The case buttons in case order (case1_button ...), from the case book; each lock stands on
// the button it covers.
inline constexpr std::array<Vec2, kCaseCount> kCaseButtonPlaces = [] {
  std::array<Vec2, kCaseCount> out{};
  for (int n = 1; n <= kCaseCount; ++n) out[static_cast<std::size_t>(n - 1)] = case_entry(n).button.place;
  return out;
}();
// The coming-soon sign stands after the last case.
inline constexpr Vec2 kComingSoonPlace{843, 258};
// A new case takes a free place: two buttons (or a button and the sign) on one spot would
// leave one of them untappable.
constexpr bool case_places_distinct() {
  for (std::size_t i = 0; i < kCaseButtonPlaces.size(); ++i) {
    if (kCaseButtonPlaces[i].x == kComingSoonPlace.x && kCaseButtonPlaces[i].y == kComingSoonPlace.y) return false;
    for (std::size_t j = 0; j < i; ++j)
      if (kCaseButtonPlaces[i].x == kCaseButtonPlaces[j].x && kCaseButtonPlaces[i].y == kCaseButtonPlaces[j].y)
        return false;
  }
  return true;
}
static_assert(case_places_distinct(), "every case button and the sign stand on places of their own");
// level1_button, level2_button and level3_button (the finale) of a level selection.
inline constexpr std::array<Vec2, kSearchLevelsPerCase + 1> kLevelSelectionButtonPlaces{
    {{300, 540}, {720, 540}, {512, 250}}};

}  // namespace dusk::game
