/*
 * Builds a static text page from a table of lines and waits for one way out, a home button that
 * arrives late. init() creates the nodes in order and starts the slide; a touch is then stored,
 * tested against the button and logged. The tap and the Back key both replace the scene with a new
 * main menu. The asset list at the end draws on the same constants as the nodes.
 */
#include "game/menus/help_screen.h"

#include <string>

#include "engine/resources/font.h"
#include "engine/scene/actions.h"
#include "game/app/navigation.h"
#include "game/menus/menu_assets.h"
#include "game/platform/host_services.h"

namespace dusk::game {

namespace {

constexpr const char* kBackgroundImage = "Description_bg.png";
constexpr const char* kHomeImage = "home.png";
constexpr const char* kTapSound = "buttontap.mp3";
// The leading blank is the game's own spelling; the engine resolves it to Liberation Sans.
constexpr const char* kFont = " Arial";
constexpr float kFontSize = 44;

constexpr const char* kTitleText = "DUSK LEDGER";
constexpr Vec2 kTitlePlace{512, 700};
constexpr Color3 kTitleColor{0, 0, 0};
constexpr Color3 kLineColor{255, 255, 0};

struct TextLine {
  const char* text;
  float y;  // every line is centred on x 512
};
// Rows step down by 60 points from 550, so row i sits at 550 - 60 * i and the last, i = 6, at 190.
constexpr std::array<TextLine, Description::kLineCount> kLines{{
    {"Dusk Ledger Are you ready to solve the crime scene", 550},
    {"Select the case & solve and move to another level", 490},
    {"Find the object in case of crime scene", 430},
    {"If you have difficulty to find clue we provide hint", 370},
    {"You have limited time to solve the every Case", 310},
    {"Best Dusk Ledger Game for Hidden Crime", 250},
    {"And We have Update More Case In Future", 190},
}};
static_assert(kLines.size() == 7);

// The home button waits left of the screen's edge for 3 s, then slides in.
constexpr Vec2 kHomeStart{-60, 700};
constexpr Vec2 kHomePlace{60, 700};
constexpr double kHomeWait = 3.0;

}  // namespace

bool Description::init() {
  enable_input();
  HostServices::show_fullscreen_advert(director());

  background = add_sprite("background", kBackgroundImage, {512, 384}, 1.1f);
  title_label = add_label("title_label", kTitleText, kFont, kFontSize, kTitlePlace, kTitleColor);
  for (int i = 0; i < kLineCount; ++i) {
    text_lines[static_cast<std::size_t>(i)] =
        add_label("text_lines[" + std::to_string(i + 1) + "]", kLines[static_cast<std::size_t>(i)].text, kFont,
                  kFontSize, {512, kLines[static_cast<std::size_t>(i)].y}, kLineColor);
  }
  home_button = add_sprite("home_button", kHomeImage, kHomeStart);
  // The button comes to rest 4 s after the action starts: 3 s of delay, then 1 s to cover the 120
  // points from x -60 to 60.
  home_button->run_action(sequence(delay(kHomeWait), move_to(1.0, dp(kHomePlace.x, kHomePlace.y))));
  return true;
}

void Description::on_touches_began(const std::vector<Touch>& touches) {
  // hit() receives only the node, so the touch has to be taken before the test.
  take_touch(touches);
  if (hit(home_button)) {
    play_effect(kTapSound);
    director().replace_scene(main_menu_scene(director()));
  }
  // Reached after a hit as well, because the branch above does not return.
  log_touch();
}

void Description::on_back_key() { director().replace_scene(main_menu_scene(director())); }

std::unique_ptr<Scene> help_scene(Director& director) { return make_scene<Description>(director); }

void add_help_screen_assets(std::vector<std::string>& out) {
  for (const char* f : {kBackgroundImage, kHomeImage, kTapSound}) out.emplace_back(f);
  // Labels name a font rather than a file, so the file to load is looked up from the same kFont.
  out.push_back(FontCache::file_for(kFont));
}

}  // namespace dusk::game
