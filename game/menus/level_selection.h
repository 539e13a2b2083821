#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "game/app/screen.h"

namespace dusk::game {

// What sets one case's level selection apart from the others; everything else is shared.
struct LevelFamily {
  int case_number;
  std::string_view class_name;
  std::string_view title_image;
  std::array<std::string_view, 3> level_images;  // level 1, level 2, finale
  bool back_grows_in;                            // scale 0, then bounces up to 1 after 0.5 s
  std::string_view back_sound;
  // Entering level 1 sets the case's level-1 word back to 1 (the next pass raises it again).
  bool resets_level1_word;
};

// clang-format off
inline constexpr std::array<LevelFamily, 5> kLevelFamilies{{
    //  class            title               level 1, level 2, finale pictures
    //  back grows in, back sound, level-1 reset
    {1, "level_screen",  "case-1-title.png", {"case-1-level-1.png", "case-1-level-2.png", "case-1-levelscreen-3.png"},
        true,  "buttontap.mp3", true},
    {2, "level_screen2", "case-2-title.png", {"case-2-level-1.png", "case-2-level-2.png", "case-2-levelscreen-3.png"},
        false, "touch.mp3",     true},
    {3, "level_screen3", "case-3-title.png", {"case-3-level-1.png", "case-3-level-2.png", "case-3-levelscreen-3.png"},
        false, "buttontap.mp3", false},
    {4, "level_screen4", "case-4-title.png", {"case-4-level-1.png", "case-4-level-2.png", "case-4-levelscreen-3.png"},
        false, "buttontap.mp3", true},
    {5, "level_screen5", "case-5-title.png", {"case-5-level-1.png", "case-5-level-2.png", "case-5-levelscreen-3.png"},
        false, "buttontap.mp3", true},
}};
// clang-format on
static_assert(kLevelFamilies.size() == 5);

// One case's level selection: two search levels and the finale, level 2 and the finale under
// locks until the level before them is completed. A per-frame pass follows the case's two
// stored keys. The five screens are this class bound to their row of kLevelFamilies.
class LevelSelection : public Screen {
 public:
  LevelSelection(Director& director, const LevelFamily& family) : Screen(director), family_(family) {}
  std::string_view class_name() const override { return family_.class_name; }
  const LevelFamily& family() const { return family_; }

  bool init();
  // Every frame: a stored key of 1 parks its lock at (2000, 2000) and opens the level.
  void lockopen();
  void on_touches_began(const std::vector<Touch>& touches) override;
  void on_touches_moved(const std::vector<Touch>& touches) override;
  void on_touches_ended(const std::vector<Touch>& touches) override;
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
  // Asks for the next scene (a null one, of a module not built yet, changes nothing).
  void leave_for(std::unique_ptr<Scene> next);

  const LevelFamily& family_;
};

// The five screens by their own names (traces and tests tell them apart by class).
class level_screen final : public LevelSelection {
 public:
  explicit level_screen(Director& d) : LevelSelection(d, kLevelFamilies[0]) {}
};
class level_screen2 final : public LevelSelection {
 public:
  explicit level_screen2(Director& d) : LevelSelection(d, kLevelFamilies[1]) {}
};
class level_screen3 final : public LevelSelection {
 public:
  explicit level_screen3(Director& d) : LevelSelection(d, kLevelFamilies[2]) {}
};
class level_screen4 final : public LevelSelection {
 public:
  explicit level_screen4(Director& d) : LevelSelection(d, kLevelFamilies[3]) {}
};
class level_screen5 final : public LevelSelection {
 public:
  explicit level_screen5(Director& d) : LevelSelection(d, kLevelFamilies[4]) {}
};

}  // namespace dusk::game
