// Once the search of a finale is won, its found objects lie hidden under the panel strip and
// must stay dead: a re-find would run the page swap and the completion check again and bring
// the evidence panel back, so a second candidate could be picked and both verdicts run. For
// every case, taps over the whole screen on the choice, on the failed result and on the
// solved result may not reopen the evidence phase, store a wrong verdict or show both titles.
#include <algorithm>

#include "game/app/design.h"
#include "game/app/progress.h"
#include "tests/finale/finale_fixture.h"

namespace dusk::test {
namespace {

enum class Screen { kChoice, kFailed, kSolved };
const char* const kScreenNames[] = {"choice", "failed result", "solved result"};

class FoundStaysFoundFinaleTest : public FinaleTest {
 protected:
  void reach(Screen screen) {
    win_search();
    ASSERT_EQ(scene().found[1], 3);
    open_choice();
    if (screen == Screen::kChoice) return;
    const Side criminal = scene().record().criminal;
    pick(screen == Screen::kSolved ? criminal : game::other_side(criminal));
    wait(complete_task() + 0.1);
    if (screen == Screen::kSolved) {
      tap_node(scene().arrest_button);
      wait(2.1);
    }
    wait(1.5);  // the result has slid in
  }

  // A tap every 32 design points, except on the two result buttons, which leave the scene.
  void sweep() {
    const Rect level = scene().level_button->bounding_box();
    const Rect replay = scene().replay_button->bounding_box();
    for (float y = 16; y < game::kDesignHeight; y += 32)
      for (float x = 16; x < game::kDesignWidth; x += 32)
        if (!level.contains({x, y}) && !replay.contains({x, y})) tap({x, y});
  }

  bool on_screen(const Node* n) const {
    const Vec2 p = n->position();
    return p.x >= 0 && p.x <= game::kDesignWidth && p.y >= 0 && p.y <= game::kDesignHeight;
  }

  int key_writes(int case_number) const {
    const auto& w = host->store_writes();
    return static_cast<int>(std::count(w.begin(), w.end(), game::case_key(case_number)));
  }
};

TEST_F(FoundStaysFoundFinaleTest, SweepsOverTheEndOfTheFinaleNeverReopenItsEvidencePhase) {
  for (int n = 1; n <= 5; ++n) {
    for (const Screen screen : {Screen::kChoice, Screen::kFailed, Screen::kSolved}) {
      SCOPED_TRACE("case " + std::to_string(n) + ", " + kScreenNames[static_cast<int>(screen)]);
      start_finale(n);
      reach(screen);
      ASSERT_EQ(on_screen(scene().solved_title), screen == Screen::kSolved);
      ASSERT_EQ(on_screen(scene().failed_title), screen == Screen::kFailed);
      const int writes_before = key_writes(n);

      // Twice, with time between, so that any verdict a stray pick started has run.
      for (int round = 0; round < 2; ++round) {
        sweep();
        wait(12.0);
      }

      FinaleScene& s = scene();
      EXPECT_EQ(effects_played("findclue.mp3"), 10);
      EXPECT_EQ(s.found[1], 3);
      EXPECT_FALSE(on_screen(s.evidence_panel));
      EXPECT_LE(s.picked_left + s.picked_right, 1);
      EXPECT_FALSE(on_screen(s.solved_title) && on_screen(s.failed_title));
      EXPECT_EQ(key_writes(n), writes_before) << "the sweep stores no verdict";
      if (screen == Screen::kFailed) {
        EXPECT_EQ(writes_before, 0);
        EXPECT_FALSE(on_screen(s.solved_title));
      }
      if (screen == Screen::kSolved) {
        EXPECT_EQ(writes_before, 1);
        EXPECT_FALSE(on_screen(s.failed_title));
      }
    }
  }
}

}  // namespace
}  // namespace dusk::test
