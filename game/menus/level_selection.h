#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "game/app/screen.h"
#include "game/cases/case_book.h"
#include "game/menus/level_family.h"

namespace dusk::game {

// Every case's level selection, in case order (row n - 1 belongs to case n), from the book.
inline constexpr std::array<LevelFamily, kCaseCount> kLevelFamilies = [] {
  std::array<LevelFamily, kCaseCount> out{};
  for (int n = 1; n <= kCaseCount; ++n) out[static_cast<std::size_t>(n - 1)] = case_entry(n).selection;
  return out;
}();

// One case's level selection: two search levels and the finale, level 2 and the finale under
// locks until the level before them is completed. A per-frame pass follows the case's two
// stored keys. The screens are this class bound to their row of kLevelFamilies; each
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
