#pragma once

#include <string_view>
#include <vector>

#include "game/app/screen.h"

namespace dusk::game {

// The five cases as picture buttons and a coming-soon sign. Case 1 is always open; lock K
// covers case K+1 (lock 5 the sign) until case K is solved. A per-frame pass keeps the locks
// in step with the stored keys.
class Case_screen final : public Screen {
 public:
  using Screen::Screen;
  void accept(ScreenVisitor& visitor) override { visitor.case_selection(*this); }
  std::string_view class_name() const override { return "Case_screen"; }

  bool init();
  // Every frame: a stored "caseK" of 1 opens the case after K for good.
  void lockopen();
  void on_touches_began(const std::vector<Touch>& touches) override;
  // Back to the main menu, without a sound.
  void on_back_key() override;

  // Lock k (1-5) and case button k (1-5).
  Sprite* lock(int k) const;
  Sprite* case_button(int k) const;

  // The screen's nodes; each carries its member name for scene dumps.
  Sprite* background = nullptr;
  Sprite* case1_button = nullptr;
  Sprite* case2_button = nullptr;
  Sprite* case3_button = nullptr;
  Sprite* case4_button = nullptr;
  Sprite* case5_button = nullptr;
  Sprite* coming_soon = nullptr;
  Sprite* lock1 = nullptr;
  Sprite* lock2 = nullptr;
  Sprite* lock3 = nullptr;
  Sprite* lock4 = nullptr;
  Sprite* lock5 = nullptr;
  Sprite* home_button = nullptr;

 private:
  void open_lock(int k);
};

}  // namespace dusk::game
