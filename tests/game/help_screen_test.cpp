// The help screen: its page of text, the entry advert, the home button's wait and the Back key.
#include "game/menus/help_screen.h"

#include "game/app/navigation.h"
#include "game/menus/main_menu.h"
#include "tests/game/game_fixture.h"

namespace dusk::test {
namespace {

using game::Description;

// Reaches the help screen by the player's route, a tap on the menu's button, so the tests begin
// with the menu already left and one frame of the help screen run.
class HelpScreenTest : public GameTest {
 protected:
  // The help screen entered from the menu, with what the way there recorded forgotten.
  Description* open_help() {
    start();
    // The menu's help button drops in from y = 2000, above the 768-high surface. tap_node aims at
    // where the node is now, so the button must have landed first.
    host().wait(1.0);
    tap_node(screen<game::HelloWorld>()->help_button);
    host().frames(1);
    // This also drops the help screen's own entry advert, which was recorded at the tap.
    clear_records();
    return screen<Description>();
  }
};

TEST_F(HelpScreenTest, ShowsTheAdvertThenTitleSevenLinesAndTheWaitingHomeButton) {
  start();
  clear_records();
  enter(game::help_scene(director()));
  Description* d = screen<Description>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(host_methods(), (std::vector<std::string>{"showFullAd"}));
  EXPECT_EQ(game_log(), (std::vector<std::string>{"Android full screen called"}));

  const std::vector<std::string> dump = host().dump();
  const std::vector<std::string> expected = {
      "background image=Description_bg.png pos=(512.00,384.00) scale=(1.10,1.10)",
      "title_label text=\"DUSK LEDGER\" pos=(512.00,700.00) scale=(1.00,1.00)",
      "text_lines[1] text=\"Dusk Ledger Are you ready to solve the crime scene\" pos=(512.00,550.00)",
      "text_lines[2] text=\"Select the case & solve and move to another level\" pos=(512.00,490.00)",
      "text_lines[3] text=\"Find the object in case of crime scene\" pos=(512.00,430.00)",
      "text_lines[4] text=\"If you have difficulty to find clue we provide hint\" pos=(512.00,370.00)",
      "text_lines[5] text=\"You have limited time to solve the every Case\" pos=(512.00,310.00)",
      "text_lines[6] text=\"Best Dusk Ledger Game for Hidden Crime\" pos=(512.00,250.00)",
      "text_lines[7] text=\"And We have Update More Case In Future\" pos=(512.00,190.00)",
      "home_button image=home.png pos=(-60.00,700.00) scale=(1.00,1.00)",
  };
  ASSERT_EQ(dump.size(), expected.size());
  // The expected texts are prefixes: whatever a dump line holds after them is not compared. The
  // ASSERT on the sizes keeps expected[i] in range.
  for (std::size_t i = 0; i < dump.size(); ++i) EXPECT_TRUE(dump[i].starts_with(expected[i])) << dump[i];

  EXPECT_EQ(d->title_label->color(), (Color3{0, 0, 0}));
  for (const Label* line : d->text_lines) {
    EXPECT_EQ(line->color(), (Color3{255, 255, 0}));
    EXPECT_EQ(line->font_name(), " Arial");
    EXPECT_FLOAT_EQ(line->font_size(), 44.0f);
  }
  EXPECT_EQ(d->title_label->font_name(), " Arial");
}

TEST_F(HelpScreenTest, HomeButtonWaitsThreeSecondsThenSlidesInAndLeavesWithASound) {
  Description* d = open_help();
  const Vec2 home{60, 700};
  host().wait(1.0);
  host().tap(home.x, home.y);
  EXPECT_TRUE(effects().empty()) << "the button is still left of the screen";
  // The slide starts here and covers 120 points in 1.0 s at an even pace: x is -60 at 3.0 s, 0 at
  // 3.5 s and 60 at 4.0 s.
  host().wait(2.0);  // 3.0 s after the entry
  EXPECT_NEAR(d->home_button->position().x, -60.0f, 0.01f);
  host().wait(0.5);
  EXPECT_NEAR(d->home_button->position().x, 0.0f, 0.01f);
  host().wait(0.5);
  EXPECT_NEAR(d->home_button->position().x, 60.0f, 0.01f);
  EXPECT_EQ(scene_name(), "Description");

  host().tap(home.x, home.y);
  // The sound is recorded during the tap itself, while the scene changes in the frame after it.
  EXPECT_EQ(effects(), (std::vector<std::string>{"buttontap.mp3"}));
  host().frames(1);
  EXPECT_EQ(scene_name(), "HelloWorld");
  EXPECT_EQ(host_methods().back(), "showChartboost_FULLAD") << "the main menu's whole entry runs again";
}

TEST_F(HelpScreenTest, BackKeyWorksFromTheFirstFrameWithoutASound) {
  open_help();
  // One frame after the entry the home button is still waiting, so the Back key cannot depend on
  // it.
  host().back();
  host().frames(1);
  EXPECT_EQ(scene_name(), "HelloWorld");
  EXPECT_TRUE(effects().empty());
}

TEST_F(HelpScreenTest, EveryEntryCallsTheAdvertAgain) {
  open_help();
  host().back();
  host().frames(1);
  // The menu was built anew and its buttons drop in again, hence the second wait before the tap.
  host().wait(1.0);
  tap_node(screen<game::HelloWorld>()->help_button);
  host().frames(1);
  // open_help has forgotten the first entry's advert. What remains is the menu's call on the
  // return, then the second help entry's.
  EXPECT_EQ(host_methods(), (std::vector<std::string>{"showChartboost_FULLAD", "showFullAd"}));
}

}  // namespace
}  // namespace dusk::test
