#pragma once

#include <array>
#include <cstddef>
#include <iterator>

#include "engine/base/geometry.h"
#include "game/app/game_shape.h"
#include "game/cases/case_book.h"

// Where the menu buttons that lead into the game stand once their entry slides are over
// (design points). The menus build from these and the solver taps them.
namespace dusk::game {

inline constexpr Vec2 kPlayButtonPlace{580.904358f, 310.069672f};
// The case selection's grid: where a card lands and how it comes in, an ease back-out of a
// 1.0 s move-to from off screen after a delay (0: at once), so the cards arrive one after
// another. Each case takes the slot its button names; the coming-soon sign takes the first
// slot no case takes, and is left out when the grid is full.
struct CaseSlot {
  Vec2 place;
  Vec2 slide_from;
  double slide_delay;
};
inline constexpr CaseSlot kCaseSlots[] = {
    {{176, 537}, {-500, 537}, 1.5}, {{504, 533}, {-504, 533}, 1.0}, {{843, 529}, {-500, 529}, 0.0},
    {{176, 258}, {1500, 258}, 0.0}, {{504, 258}, {1500, 258}, 1.0}, {{843, 258}, {1500, 258}, 1.5},
};
inline constexpr int kCaseSlotCount = static_cast<int>(std::size(kCaseSlots));
constexpr const CaseSlot& case_slot(int slot) { return kCaseSlots[static_cast<std::size_t>(slot - 1)]; }

namespace menu_places_detail {
constexpr bool slot_taken(int slot) {
  for (int n = 1; n <= kCaseCount; ++n)
    if (case_entry(n).button.slot == slot) return true;
  return false;
}
// Every case on a slot of the grid, no two on one.
constexpr bool case_slots_valid() {
  for (int n = 1; n <= kCaseCount; ++n) {
    const int slot = case_entry(n).button.slot;
    if (slot < 1 || slot > kCaseSlotCount) return false;
    for (int m = 1; m < n; ++m)
      if (case_entry(m).button.slot == slot) return false;
  }
  return true;
}
constexpr int first_free_slot() {
  for (int slot = 1; slot <= kCaseSlotCount; ++slot)
    if (!slot_taken(slot)) return slot;
  return 0;
}
}  // namespace menu_places_detail
static_assert(menu_places_detail::case_slots_valid(), "every case button stands on a slot of the grid of its own");

// The sign's slot, or 0 when every slot holds a case.
inline constexpr int kComingSoonSlot = menu_places_detail::first_free_slot();

// The case buttons in case order (case1_button ...); each lock stands on the button it covers.
inline constexpr std::array<Vec2, kCaseCount> kCaseButtonPlaces = [] {
  std::array<Vec2, kCaseCount> out{};
  for (int n = 1; n <= kCaseCount; ++n)
    out[static_cast<std::size_t>(n - 1)] = case_slot(case_entry(n).button.slot).place;
  return out;
}();

// level1_button, level2_button and level3_button (the finale) of a level selection.
inline constexpr std::array<Vec2, kSearchLevelsPerCase + 1> kLevelSelectionButtonPlaces{
    {{300, 540}, {720, 540}, {512, 250}}};

}  // namespace dusk::game
