#pragma once

#include <array>
#include <string_view>

#include "game/app/game_shape.h"

namespace dusk::game {

// What sets one case's level selection apart from the others; everything else is shared.
struct LevelFamily {
  std::string_view class_name;
  std::string_view title_image;
  std::array<std::string_view, kSearchLevelsPerCase + 1> level_images;  // level 1, level 2, finale
  bool back_grows_in = false;                                           // scale 0, then bounces up to 1 after 0.5 s
  std::string_view back_sound;
  // Entering level 1 sets the case's level-1 word back to 1 (the next pass raises it again).
  bool resets_level1_word = false;
};

}  // namespace dusk::game
