#pragma once

#include <string_view>

#include "game/level/object_layouts.h"

namespace dusk::game {

// One search level. Its case and level follow from its place in the case book (see place_of
// in level_records.h); its stored key and global word from those (game_shape.h).
struct LevelRecord {
  std::string_view class_name;  // the scene class ("case1_leevl2" is spelled so)
  std::string_view background;
  std::string_view image_family;  // objects "<family>-obb-K.png", silhouettes "<family>-panel-obb-K.png"
  ObjectLayout layout;
  std::string_view button_sound;  // level and replay buttons
  int decoy_count = 0;
};

inline constexpr std::string_view kButtonTap = "buttontap.mp3";
inline constexpr std::string_view kWhenTapAny = "when tap any.mp3";

}  // namespace dusk::game
