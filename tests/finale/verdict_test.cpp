// The verdict of every case: the arrest, the jail and the solved result with its store write,
// or the failed result; the two verdict timers cancelling each other; leaving early.
#include <algorithm>

#include "game/app/progress.h"
#include "game/finale/puzzle_task.h"
#include "tests/finale/finale_fixture.h"

namespace dusk::test {
namespace {

constexpr double kFrame = headless::HeadlessHost::kFrame;

bool all_parked(const std::vector<Node*>& nodes) {
  return std::all_of(nodes.begin(), nodes.end(), [](const Node* n) { return parked(n); });
}

class VerdictTest : public FinaleTest, public ::testing::WithParamInterface<int> {
 protected:
  // Plays the finale up to the touch that starts the verdict timer, picking `side`.
  double reach_outcome(Side side) {
    start_finale(GetParam());
    reach_task(side);
    return complete_task();
  }
  // Waits for a timer due `delay` after the last touch: one frame short, then that frame.
  void wait_until_just_before(double delay) { frames(static_cast<int>(std::lround(delay / kFrame)) - 1); }
};

TEST_P(VerdictTest, CriminalPickedArrestJailAndSolvedResult) {
  const int n = GetParam();
  const double delay = reach_outcome(game::case_record(n).criminal);
  FinaleScene& s = scene();
  const std::vector<Node*> arrest_list = s.task().arrest_park_list();
  const int adverts = host_calls("showFullAd");

  wait_until_just_before(delay);
  EXPECT_TRUE(parked(s.arrest_button));
  frames(1);
  // arrest_come: the advert, the park list, the portrait, the button blinking, the hand.
  EXPECT_EQ(host_calls("showFullAd"), adverts + 1);
  EXPECT_TRUE(all_parked(arrest_list));
  EXPECT_TRUE(at(s.suspect_panel, 512, 384));
  EXPECT_TRUE(at(s.criminal_portrait, 300, 384));
  EXPECT_EQ(s.criminal_portrait->image(), s.record().criminal_portrait);
  EXPECT_TRUE(at(s.arrest_button, 300, 200));
  EXPECT_TRUE(at(s.hand_pointer, 500, 200));

  // Ten blinks in 2.0 s: the button's visibility changes while the blink runs, ends shown,
  // and the button stays where it is.
  int changes = 0;
  bool was_visible = s.arrest_button->visible();
  for (int f = 0; f < 121; ++f) {
    frames(1);
    if (s.arrest_button->visible() != was_visible) ++changes, was_visible = !was_visible;
  }
  EXPECT_GE(changes, 10);
  EXPECT_TRUE(s.arrest_button->visible());
  EXPECT_TRUE(at(s.arrest_button, 300, 200));
  EXPECT_EQ(s.arrest_button->running_action_count(), 0u);
  // The hand swings between x 470 and 520 at y 200 for as long as it is there.
  EXPECT_GE(s.hand_pointer->position().x, 470.0f - 0.01f);
  EXPECT_LE(s.hand_pointer->position().x, 520.0f + 0.01f);
  EXPECT_FLOAT_EQ(s.hand_pointer->position().y, 200);
  EXPECT_EQ(s.hand_pointer->running_action_count(), 1u);

  // The arrest tap: three sounds in this order, jail over the portrait, officer, hand stopped.
  host->audio().clear();
  tap_node(s.arrest_button);
  EXPECT_EQ(effects(),
            (std::vector<std::string>{std::string(s.record().arrest_sound), "polic witsal.mp3", "lockupsound.mp3"}));
  EXPECT_TRUE(parked(s.arrest_button));
  EXPECT_TRUE(at(s.jail_bars, 300, 384));
  EXPECT_TRUE(at(s.officer, 700, 200));
  EXPECT_FLOAT_EQ(s.officer->scale_x(), s.record().officer_scale);
  EXPECT_TRUE(parked(s.hand_pointer));
  EXPECT_EQ(s.hand_pointer->running_action_count(), 0u);

  // case_solve 2.0 s later writes the progress at the start of the slide.
  wait_until_just_before(2.0);
  EXPECT_TRUE(host->store_lines().empty());
  EXPECT_EQ(game::case_word(n), 1);
  frames(1);
  EXPECT_EQ(host->store_lines(), (std::vector<std::string>{std::string(game::case_key(n)) + "=1"}));
  const auto store_trace = host->trace().texts("store");
  ASSERT_EQ(store_trace.size(), 2u);
  EXPECT_EQ(store_trace[0], "set " + std::string(game::case_key(n)) + " 1");
  EXPECT_EQ(store_trace[1], "flush");
  EXPECT_EQ(game::case_word(n), 2);
  EXPECT_EQ(game::check_lock, &host->director().store());
  for (const Node* gone : {s.suspect_panel, s.jail_bars, s.criminal_portrait, s.officer}) EXPECT_TRUE(parked(gone));
  // Sliding down from y 2000 in 1.0 s.
  wait(0.5);
  EXPECT_GT(s.solved_title->position().y, 440.0f);
  EXPECT_LT(s.solved_title->position().y, 2000.0f);
  wait(0.5);
  EXPECT_TRUE(at(s.verdict_panel, 512, 384));
  EXPECT_TRUE(at(s.solved_title, 512, 440));
  EXPECT_TRUE(at(s.level_button, 450, 320));
  EXPECT_TRUE(at(s.replay_button, 575, 320));
  EXPECT_TRUE(at(s.failed_title, 512, 2000));
  EXPECT_TRUE(at(s.suspects_backdrop, 512, 384));

  // Solved is final: nothing else happens, and failed never follows.
  wait(15);
  EXPECT_TRUE(at(s.failed_title, 512, 2000));
  EXPECT_EQ(host->store_lines().size(), 1u);
}

TEST_P(VerdictTest, OtherCandidatePickedFailsAndStoresNothing) {
  const int n = GetParam();
  const double delay = reach_outcome(game::other_side(game::case_record(n).criminal));
  FinaleScene& s = scene();
  const std::vector<Node*> fail_list = s.task().fail_park_list();
  const int adverts = host_calls("showFullAd");

  wait_until_just_before(delay);
  EXPECT_TRUE(at(s.failed_title, 512, 2000));
  frames(1);
  EXPECT_TRUE(all_parked(fail_list));
  EXPECT_TRUE(parked(s.suspect_panel));
  // The slide down from y 2000 takes 1.0 s.
  wait(0.5);
  EXPECT_GT(s.failed_title->position().y, 440.0f);
  EXPECT_LT(s.failed_title->position().y, 2000.0f);
  wait(0.5);
  EXPECT_TRUE(at(s.verdict_panel, 512, 384));
  EXPECT_TRUE(at(s.failed_title, 512, 440));
  EXPECT_TRUE(at(s.level_button, 450, 320));
  EXPECT_TRUE(at(s.replay_button, 575, 320));
  EXPECT_TRUE(at(s.solved_title, 512, 2000));
  EXPECT_TRUE(parked(s.arrest_button));
  EXPECT_TRUE(parked(s.criminal_portrait));

  wait(15);
  EXPECT_TRUE(host->store_lines().empty());
  EXPECT_EQ(game::case_word(n), 1);
  EXPECT_EQ(host_calls("showFullAd"), adverts);
  EXPECT_TRUE(at(s.solved_title, 512, 2000));
}

TEST_P(VerdictTest, ResultButtonsLeadToCaseSelectionAndToAFreshFinale) {
  const int n = GetParam();
  const double delay = reach_outcome(game::other_side(game::case_record(n).criminal));
  wait(delay + 1.5);
  const std::string class_name(running_class());
  const std::string sound(scene().record().button_sound);

  host->audio().clear();
  tap_node(scene().replay_button);
  EXPECT_EQ(effects(), std::vector<std::string>{sound});
  frames(1);
  EXPECT_EQ(running_class(), class_name);
  FinaleScene& fresh = scene();
  EXPECT_EQ(fresh.time_left, 120.0f);
  EXPECT_EQ(fresh.hints_left, 2);
  EXPECT_EQ(fresh.picked_left + fresh.picked_right, 0);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(fresh.found[k], 0);
  EXPECT_TRUE(parked(fresh.evidence_panel));
  EXPECT_TRUE(at(fresh.failed_title, 512, 2000));

  // Leaving from the fresh finale's time-up through the level button.
  wait(122);
  host->audio().clear();
  tap_node(fresh.level_button);
  EXPECT_EQ(effects(), std::vector<std::string>{sound});
  frames(1);
  EXPECT_EQ(running_class(), "Case_screen");
}

// The replay button of every result starts the finale from its search, with nothing kept.
enum class Result { kTimeUp, kSolved, kFailed };

class ReplayTest : public FinaleTest, public ::testing::WithParamInterface<Result> {};

TEST_P(ReplayTest, ReplayStartsAFreshFinale) {
  start_finale(3);
  switch (GetParam()) {
    case Result::kTimeUp:
      wait(122);
      break;
    case Result::kSolved:
      reach_task(Side::kLeft);
      wait(complete_task());
      tap_node(scene().arrest_button);
      wait(3.5);
      break;
    case Result::kFailed:
      reach_task(Side::kRight);
      wait(complete_task() + 1.5);
      break;
  }
  FinaleScene* old = &scene();
  ASSERT_TRUE(at(old->replay_button, 575, 320));
  tap_node(old->replay_button);
  frames(1);
  ASSERT_EQ(running_class(), "case3_level3");
  FinaleScene& fresh = scene();
  EXPECT_NE(&fresh, old);
  EXPECT_EQ(fresh.time_left, 120.0f);
  EXPECT_EQ(fresh.hints_left, 2);
  EXPECT_EQ(fresh.second_page, 0);
  EXPECT_EQ(fresh.picked_left + fresh.picked_right, 0);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(fresh.found[k], 0);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(task<game::PuzzleTask>().piece_state[i], 0);
  EXPECT_TRUE(at(fresh.silhouettes[1], 253, 722));
  EXPECT_TRUE(parked(fresh.suspects_backdrop));
  EXPECT_TRUE(at(fresh.level_button, 450, 2000));
  // The store keeps what a solve wrote; the fresh scene writes nothing of its own.
  EXPECT_EQ(host->store().get_int("case3"), GetParam() == Result::kSolved ? 1 : 0);
  // And it plays: its search runs its countdown again.
  wait(1.0);
  EXPECT_EQ(fresh.time_label->string(), "01:59");
}

INSTANTIATE_TEST_SUITE_P(Results, ReplayTest, ::testing::Values(Result::kTimeUp, Result::kSolved, Result::kFailed));

INSTANTIATE_TEST_SUITE_P(Cases, VerdictTest, ::testing::Range(1, 6),
                         [](const auto& info) { return "case" + std::to_string(info.param); });

// Back while a verdict timer is pending drops it with the scene: nothing is ever stored.
enum class Pending { kArrestCome, kCaseSolve, kCaseFailed };

class PendingVerdictTest : public FinaleTest, public ::testing::WithParamInterface<Pending> {};

TEST_P(PendingVerdictTest, BackLeavesAndNoTimerOfTheOldSceneFires) {
  start_finale(1);
  const Pending pending = GetParam();
  reach_task(pending == Pending::kCaseFailed ? Side::kLeft : Side::kRight);
  const double delay = complete_task();
  if (pending == Pending::kCaseSolve) {
    wait(delay);
    tap_node(scene().arrest_button);
    ASSERT_TRUE(scene().is_scheduled(&FinaleScene::case_solve));
    wait(1.0);
  } else {
    wait(delay / 2);
  }
  host->back();
  frames(1);
  EXPECT_EQ(running_class(), "Case_screen");
  wait(12);
  EXPECT_TRUE(host->store_lines().empty());
  EXPECT_EQ(game::case_word(1), 1);
  EXPECT_EQ(host->trace().texts("store").size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Timers, PendingVerdictTest,
                         ::testing::Values(Pending::kArrestCome, Pending::kCaseSolve, Pending::kCaseFailed));

// Whichever verdict runs first cancels the other, so the two results never both appear.
TEST_F(FinaleTest, SolvedCancelsAPendingFailedResult) {
  start_finale(1);
  reach_task(Side::kRight);
  wait(complete_task());
  FinaleScene& s = scene();
  tap_node(s.arrest_button);  // case_solve in 2.0 s
  s.schedule_once(&FinaleScene::case_failed, 3.0);
  wait(2.0);
  EXPECT_FALSE(s.is_scheduled(&FinaleScene::case_failed));
  wait(5.0);
  EXPECT_TRUE(at(s.solved_title, 512, 440));
  EXPECT_TRUE(at(s.failed_title, 512, 2000));
  EXPECT_TRUE(at(s.left_box, 2000, 2000));
}

TEST_F(FinaleTest, FailedCancelsAPendingSolvedResult) {
  start_finale(1);
  reach_task(Side::kLeft);
  complete_task();  // case_failed in 9.0 s
  FinaleScene& s = scene();
  s.schedule_once(&FinaleScene::case_solve, 10.0);
  wait(9.0);
  EXPECT_FALSE(s.is_scheduled(&FinaleScene::case_solve));
  wait(5.0);
  EXPECT_TRUE(at(s.failed_title, 512, 440));
  EXPECT_TRUE(at(s.solved_title, 512, 2000));
  EXPECT_TRUE(host->store_lines().empty());
  EXPECT_EQ(game::case_word(1), 1);
}

TEST_F(FinaleTest, TheHandSwingsWithARestAtTheRightEveryRound) {
  start_finale(2);
  reach_task(Side::kRight);
  wait(complete_task());
  const Sprite* hand = scene().hand_pointer;
  ASSERT_TRUE(at(hand, 500, 200));
  // Rounds of 1.5 s: to 520, to 470, to 520 (the rest), each 0.5 s.
  const float expected[] = {520, 470, 520, 520, 470, 520, 520, 470};
  for (float x : expected) {
    wait(0.5);
    EXPECT_NEAR(hand->position().x, x, 0.05f);
    EXPECT_FLOAT_EQ(hand->position().y, 200);
  }
}

// Solving a case lets case selection offer the next one at once; case 5 opens no case, it
// only clears the lock over the coming-soon sign.
TEST_F(FinaleTest, SolvingACaseOpensTheNextOnTheCaseScreen) {
  for (int n : {1, 4, 5}) {
    SCOPED_TRACE(n);
    game::reset_progress();
    start_finale(n);
    reach_task(game::case_record(n).criminal);
    wait(complete_task());
    tap_node(scene().arrest_button);
    wait(3.5);
    tap_node(scene().level_button);
    frames(2);
    ASSERT_EQ(running_class(), "Case_screen");
    for (int k = 1; k <= 5; ++k) {
      const Node* lock = child("lock" + std::to_string(k));
      ASSERT_NE(lock, nullptr);
      EXPECT_EQ(parked(lock) && !lock->visible(), k == n) << "lock" << k;
    }
  }
}

}  // namespace
}  // namespace dusk::test
