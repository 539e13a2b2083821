#pragma once

#include <array>

#include "engine/base/geometry.h"
#include "game/app/game_shape.h"

// Where the menu buttons that lead into the game stand once their entry slides are over
// (design points). The menus build from these and the solver taps them.
namespace dusk::game {

inline constexpr Vec2 kPlayButtonPlace{580.904358f, 310.069672f};
// case1_button ... case5_button; each lock stands on the button it covers.
inline constexpr std::array<Vec2, kCaseCount> kCaseButtonPlaces{
    {{176, 537}, {504, 533}, {843, 529}, {176, 258}, {504, 258}}};
// level1_button, level2_button and level3_button (the finale) of a level selection.
inline constexpr std::array<Vec2, kSearchLevelsPerCase + 1> kLevelSelectionButtonPlaces{
    {{300, 540}, {720, 540}, {512, 250}}};

}  // namespace dusk::game
