#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "game/app/screen.h"

namespace dusk::game {

// The instruction page reached from the main menu's help button: a title and seven lines over
// a background; the home button (after 3 s) or the Back key return to the main menu.
class Description final : public Screen {
 public:
  static constexpr int kLineCount = 7;

  using Screen::Screen;
  std::string_view class_name() const override { return "Description"; }

  bool init();
  void on_touches_began(const std::vector<Touch>& touches) override;
  // Back to the main menu, without a sound.
  void on_back_key() override;

  // The screen's nodes; text_lines[0] is the top line, dumped as "text_lines[1]".
  Sprite* background = nullptr;
  Sprite* home_button = nullptr;
  std::array<Label*, kLineCount> text_lines{};
  Label* title_label = nullptr;
};

}  // namespace dusk::game
