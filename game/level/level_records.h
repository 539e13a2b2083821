#pragma once

#include <array>
#include <string_view>

#include "game/level/search_scene.h"

// The ten search levels as data: each level class is a thin binding of one of these records.
namespace dusk::game {

// Where the objects lie in the picture; five layouts serve the ten levels.
inline constexpr ObjectLayout kLayoutA{std::array<Vec2, 10>{{
    {788.590271f, 282.1026f}, {594.847351f, 427.855591f}, {335.280548f, 429.801147f}, {534.860046f, 555.612427f},
    {997.248901f, 124.352119f}, {284.372375f, 369.975922f}, {608.790344f, 348.007599f}, {495.949341f, 488.73465f},
    {781.618774f, 113.408485f}, {54.79924f, 119.407219f}}}};
inline constexpr ObjectLayout kLayoutB{std::array<Vec2, 10>{{
    {193.58075f, 253.162766f}, {30.804306f, 194.229263f}, {804.64093f, 283.075378f}, {432.233063f, 190.257126f},
    {732.656128f, 421.856873f}, {71.660545f, 376.947449f}, {991.250183f, 243.191895f}, {509.081696f, 233.139969f},
    {331.389496f, 216.197586f}, {307.394562f, 330.011414f}}}};
inline constexpr ObjectLayout kLayoutC{std::array<Vec2, 10>{{
    {662.778992f, 156.291321f}, {760.704224f, 115.354019f}, {343.224823f, 194.229263f}, {35.830273f, 120.37999f},
    {760.542114f, 329.038635f}, {992.2229f, 114.381256f}, {927.371765f, 445.851807f}, {252.433182f, 168.288788f},
    {667.642822f, 561.611145f}, {680.775146f, 395.916412f}}}};
inline constexpr ObjectLayout kLayoutD{std::array<Vec2, 10>{{
    {487.032288f, 493.76062f}, {29.669411f, 465.793549f}, {154.507919f, 526.672607f}, {314.203918f, 576.607971f},
    {512.972778f, 209.226089f}, {674.776428f, 323.039886f}, {488.977844f, 628.488892f}, {410.183655f, 403.860657f},
    {1006.165955f, 280.075989f}, {586.903076f, 534.697937f}}}};
inline constexpr ObjectLayout kLayoutE{std::array<Vec2, 10>{{
    {523.997437f, 462.794159f}, {708.661194f, 213.198227f}, {659.698547f, 553.585815f}, {945.367981f, 295.072845f},
    {858.467407f, 454.768829f}, {486.05954f, 153.291962f}, {362.355927f, 124.352119f}, {753.732727f, 178.259659f},
    {854.414185f, 603.52124f}, {909.375549f, 267.105774f}}}};

// A layout with one object moved.
constexpr ObjectLayout with_object_at(ObjectLayout layout, int k, Vec2 p) {
  layout[k] = p;
  return layout;
}

// One search level.
struct LevelRecord {
  std::string_view class_name;    // the scene class ("case1_leevl2" is spelled so)
  int case_number = 0;            // 1-5
  int level = 0;                  // 1 or 2 within the case
  std::string_view background;
  std::string_view image_family;  // objects "<family>-obb-K.png", silhouettes "<family>-panel-obb-K.png"
  ObjectLayout layout;
  int level_selection = 0;        // the case whose level selection the level button and Back open
  std::string_view button_sound;  // level and replay buttons
  int decoy_count = 0;
  std::string_view key;           // stored as 1 on a win
};

inline constexpr std::string_view kButtonTap = "buttontap.mp3";
inline constexpr std::string_view kWhenTapAny = "when tap any.mp3";

inline constexpr std::array<LevelRecord, 10> kLevelRecords{{
    {"case1_level1", 1, 1, "case-1-level-1-bg.png", "case-1-level-1", kLayoutA, 1, kButtonTap, 20, "level1"},
    {"case1_leevl2", 1, 2, "case-1-level-2-bg.png", "case-1-level-2", kLayoutC, 1, kButtonTap, 30, "level2"},
    {"case2_level1", 2, 1, "case-2-level-1-bg.png", "case-2-level-1", kLayoutB, 2, kWhenTapAny, 25, "level3"},
    {"case2_level2", 2, 2, "case-2-level-2-bg.png", "case-2-level-2", kLayoutD, 2, kWhenTapAny, 25, "level4"},
    // Case 3 level 1 reuses the object and silhouette pictures of case 2 level 1.
    {"case3_level1", 3, 1, "case-3-level-1-bg.png", "case-2-level-1", kLayoutB, 3, kWhenTapAny, 25, "level5"},
    {"case3_level2", 3, 2, "case-3-level-2-bg.png", "case-3-level-2", kLayoutE, 3, kWhenTapAny, 25, "level6"},
    {"case4_level1", 4, 1, "case-4-level-1-bg.png", "case-4-level-1", kLayoutA, 4, kButtonTap, 30, "level7"},
    {"case4_level2", 4, 2, "case-4-level-2-bg.png", "case-4-level-2", kLayoutA, 4, kButtonTap, 30, "level8"},
    {"case5_level1", 5, 1, "case-5-level-1-bg.png", "case-5-level-1", with_object_at(kLayoutA, 10, {295, 131}), 5,
     kButtonTap, 30, "level9"},
    {"case5_level2", 5, 2, "case-5-level-2-bg.png", "case-5-level-2", kLayoutB, 5, kWhenTapAny, 30, "level10"},
}};
static_assert(kLevelRecords.size() == 10, "five cases of two search levels");

namespace records_detail {
// "level" followed by 2(N-1)+M, for the checks below.
constexpr bool key_matches(const LevelRecord& r) {
  const int n = 2 * (r.case_number - 1) + r.level;
  const std::string_view k = r.key;
  if (!k.starts_with("level")) return false;
  int v = 0;
  for (char c : k.substr(5)) v = v * 10 + (c - '0');
  return v == n;
}
constexpr bool records_consistent() {
  for (std::size_t i = 0; i < kLevelRecords.size(); ++i) {
    const LevelRecord& r = kLevelRecords[i];
    if (r.case_number != static_cast<int>(i / 2) + 1 || r.level != static_cast<int>(i % 2) + 1) return false;
    if (!key_matches(r) || r.level_selection != r.case_number) return false;
    if (r.decoy_count != 20 && r.decoy_count != 25 && r.decoy_count != 30) return false;
  }
  return true;
}
}  // namespace records_detail
static_assert(records_detail::records_consistent(), "records in case order, keys and decoy counts as the game has them");

// The record of level `level` (1 or 2) of case `case_number` (1-5), or null.
constexpr const LevelRecord* find_level_record(int case_number, int level) {
  if (case_number < 1 || case_number > 5 || level < 1 || level > 2) return nullptr;
  return &kLevelRecords[static_cast<std::size_t>(2 * (case_number - 1) + level - 1)];
}

// What the shared search machinery takes from a record.
constexpr SearchContent search_content(const LevelRecord& r) {
  return {r.background, r.image_family, r.layout, r.button_sound, r.decoy_count};
}

}  // namespace dusk::game
