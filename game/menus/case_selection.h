#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/screen.h"
#include "game/cases/case_book.h"

namespace dusk::game {

// The cases of the case book as picture buttons and a coming-soon sign after them. Case 1 is
// always open; lock K covers case K+1 (the last lock the sign) until case K is solved. A grid
// with no slot left for the sign has neither the sign nor the last lock. A per-frame pass
// keeps the locks in step with the stored keys.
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

  // Lock k and case button k, numbered from 1 as the case book's cases.
  Sprite* lock(int k) const { return locks[static_cast<std::size_t>(k - 1)]; }
  Sprite* case_button(int k) const { return case_buttons[static_cast<std::size_t>(k - 1)]; }

  // The screen's nodes. Each carries its name for scene dumps: "case1_button" ... and
  // "lock1" ..., numbered like the cases.
  Sprite* background = nullptr;
  std::array<Sprite*, kCaseCount> case_buttons{};
  Sprite* coming_soon = nullptr;
  std::array<Sprite*, kCaseCount> locks{};
  Sprite* home_button = nullptr;

  // A slide-in: an ease back-out of a 1.0 s move-to, after `delay` seconds (0: at once).
  struct Slide {
    Vec2 from;
    Vec2 place;
    double delay;
  };

 private:
  // Adds a sliding node at the case screen's scale and writes `log_after`, if any, once it is in.
  Sprite* add_sliding(std::string name, std::string_view image, const Slide& slide, std::string_view log_after);
  void open_lock(int k);
};

}  // namespace dusk::game
