#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "game/app/game_shape.h"
#include "game/app/screen.h"

namespace dusk::game {

// What sets one case's level selection apart from the others; everything else is shared.
// Row n - 1 belongs to case n.
struct LevelFamily {
  std::string_view class_name;
  std::string_view title_image;
  std::array<std::string_view, kSearchLevelsPerCase + 1> level_images;  // level 1, level 2, finale
  bool back_grows_in;                                                   // scale 0, then bounces up to 1 after 0.5 s
  std::string_view back_sound;
  // Entering level 1 sets the case's level-1 word back to 1 (the next pass raises it again).
  bool resets_level1_word;
};

// clang-format off
inline constexpr std::array<LevelFamily, kCaseCount> kLevelFamilies{{
    //  class            title               level 1, level 2, finale pictures
    //  back grows in, back sound, level-1 reset
    {"level_screen",  "case-1-title.png", {"case-1-level-1.png", "case-1-level-2.png", "case-1-levelscreen-3.png"},
        true,  "buttontap.mp3", true},
    {"level_screen2", "case-2-title.png", {"case-2-level-1.png", "case-2-level-2.png", "case-2-levelscreen-3.png"},
        false, "touch.mp3",     true},
    {"level_screen3", "case-3-title.png", {"case-3-level-1.png", "case-3-level-2.png", "case-3-levelscreen-3.png"},
        false, "buttontap.mp3", false},
    {"level_screen4", "case-4-title.png", {"case-4-level-1.png", "case-4-level-2.png", "case-4-levelscreen-3.png"},
        false, "buttontap.mp3", true},
    {"level_screen5", "case-5-title.png", {"case-5-level-1.png", "case-5-level-2.png", "case-5-levelscreen-3.png"},
        false, "buttontap.mp3", true},
}};
// clang-format on
// A std::array pads missing rows with empty ones: every case needs its own.
constexpr bool level_families_complete() {
  for (const LevelFamily& f : kLevelFamilies) {
    if (f.class_name.empty() || f.title_image.empty() || f.back_sound.empty()) return false;
    for (std::string_view image : f.level_images)
      if (image.empty()) return false;
  }
  return true;
}
static_assert(level_families_complete(), "one level selection for every case of the game's shape");

// One case's level selection: two search levels and the finale, level 2 and the finale under
// locks until the level before them is completed. A per-frame pass follows the case's two
// stored keys. The five screens are this class bound to their row of kLevelFamilies; each
// keeps its row's class name.
class LevelSelection : public Screen {
 public:
  // `case_number` must be a case of the game (level_selection_scene checks it).
  LevelSelection(Director& director, int case_number)
      : Screen(director),
        case_number_(case_number),
        family_(kLevelFamilies[static_cast<std::size_t>(case_number - 1)]) {}
  std::string_view class_name() const override { return family_.class_name; }
  const LevelFamily& family() const { return family_; }
  int case_number() const { return case_number_; }
  void accept(ScreenVisitor& visitor) override { visitor.level_selection(*this); }

  bool init();
  // Every frame: a stored key of 1 parks its lock at (2000, 2000) and opens the level.
  void lockopen();
  void on_touches_began(const std::vector<Touch>& touches) override;
  // Back to the case selection, without a sound.
  void on_back_key() override;

  // The screen's nodes; each carries its member name for scene dumps.
  Sprite* background = nullptr;
  Sprite* panel = nullptr;
  Sprite* level1_button = nullptr;
  Sprite* level2_button = nullptr;
  Sprite* level3_button = nullptr;
  Sprite* lock1 = nullptr;  // over level2_button
  Sprite* lock2 = nullptr;  // over level3_button
  Sprite* title = nullptr;
  Sprite* back_button = nullptr;

 private:
  void build_back_button();
  // Asks for the next scene; a null one (its screen could not be built) changes nothing.
  void leave_for(std::unique_ptr<Scene> next);

  int case_number_;
  const LevelFamily& family_;
};

}  // namespace dusk::game
