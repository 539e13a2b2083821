#pragma once

#include <array>
#include <string_view>

#include "game/app/game_shape.h"
#include "game/level/object_layouts.h"
#include "game/level/search_scene.h"

// The ten search levels as data: each level class is a thin binding of one of these records.
namespace dusk::game {

// One search level. Its case and level follow from its row (see place_of); its stored key
// and global word from those (game_shape.h).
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

// In case order, level 1 before level 2.
// clang-format off
inline constexpr std::array<LevelRecord, kSearchLevelCount> kLevelRecords{{
    {.class_name = "case1_level1", .background = "case-1-level-1-bg.png", .image_family = "case-1-level-1",
     .layout = kLayoutA, .button_sound = kButtonTap, .decoy_count = 20},
    {.class_name = "case1_leevl2", .background = "case-1-level-2-bg.png", .image_family = "case-1-level-2",
     .layout = kLayoutC, .button_sound = kButtonTap, .decoy_count = 30},
    {.class_name = "case2_level1", .background = "case-2-level-1-bg.png", .image_family = "case-2-level-1",
     .layout = kLayoutB, .button_sound = kWhenTapAny, .decoy_count = 25},
    {.class_name = "case2_level2", .background = "case-2-level-2-bg.png", .image_family = "case-2-level-2",
     .layout = kLayoutD, .button_sound = kWhenTapAny, .decoy_count = 25},
    // Case 3 level 1 reuses the object and silhouette pictures of case 2 level 1.
    {.class_name = "case3_level1", .background = "case-3-level-1-bg.png", .image_family = "case-2-level-1",
     .layout = kLayoutB, .button_sound = kWhenTapAny, .decoy_count = 25},
    {.class_name = "case3_level2", .background = "case-3-level-2-bg.png", .image_family = "case-3-level-2",
     .layout = kLayoutE, .button_sound = kWhenTapAny, .decoy_count = 25},
    {.class_name = "case4_level1", .background = "case-4-level-1-bg.png", .image_family = "case-4-level-1",
     .layout = kLayoutA, .button_sound = kButtonTap, .decoy_count = 30},
    {.class_name = "case4_level2", .background = "case-4-level-2-bg.png", .image_family = "case-4-level-2",
     .layout = kLayoutA, .button_sound = kButtonTap, .decoy_count = 30},
    {.class_name = "case5_level1", .background = "case-5-level-1-bg.png", .image_family = "case-5-level-1",
     .layout = with_object_at(kLayoutA, 10, {295, 131}), .button_sound = kButtonTap, .decoy_count = 30},
    {.class_name = "case5_level2", .background = "case-5-level-2-bg.png", .image_family = "case-5-level-2",
     .layout = kLayoutB, .button_sound = kWhenTapAny, .decoy_count = 30},
}};
// clang-format on

namespace records_detail {
// A std::array pads missing rows with empty ones, so the count alone proves nothing.
constexpr bool records_complete() {
  for (const LevelRecord& r : kLevelRecords)
    if (r.class_name.empty() || r.background.empty() || r.image_family.empty() || r.button_sound.empty()) return false;
  return true;
}
constexpr bool decoy_counts_valid() {
  for (const LevelRecord& r : kLevelRecords)
    if (r.decoy_count != 20 && r.decoy_count != 25 && r.decoy_count != 30) return false;
  return true;
}
}  // namespace records_detail
static_assert(records_detail::records_complete(), "one record for every search level of the game's shape");
static_assert(records_detail::decoy_counts_valid(), "a level scatters 20, 25 or 30 decoys");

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
