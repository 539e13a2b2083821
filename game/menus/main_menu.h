#pragma once

#include <string_view>
#include <vector>

#include "game/app/screen.h"

namespace dusk::game {

// The title screen and first scene of every run: animated title, officer, a rolling play
// button, five side buttons handing over to the host or the help screen, and the sound toggle
// that owns the sound flag. Made fresh on every entry.
class HelloWorld final : public Screen {
 public:
  using Screen::Screen;
  void accept(ScreenVisitor& visitor) override { visitor.main_menu(*this); }
  std::string_view class_name() const override { return "HelloWorld"; }

  bool init();
  void on_touches_began(const std::vector<Touch>& touches) override;
  // Asks the host for its exit dialog; the menu itself stays.
  void on_back_key() override;

  // One-shot, 1.0 s after a play tap: leaves for the case selection.
  void class_replace();

  // The screen's nodes, owned by the layer; each carries its member name for scene dumps.
  Sprite* background = nullptr;
  Sprite* play_button = nullptr;
  Sprite* title = nullptr;
  Sprite* rate_button = nullptr;
  Sprite* share_button = nullptr;
  Sprite* video_button = nullptr;
  Sprite* help_button = nullptr;
  Sprite* more_button = nullptr;
  Sprite* sound_button = nullptr;
  Sprite* officer = nullptr;

 private:
  void build_title();
  void build_officer();
  void build_play_button();
  void build_sound_button();
  // Shrinks, overshoots and settles a button that was tapped.
  void pulse(Node* button);
  // Side buttons from..to-1 of the table, in its order.
  void tap_side_buttons(std::size_t from, std::size_t to);
  void toggle_sound();
};

}  // namespace dusk::game
