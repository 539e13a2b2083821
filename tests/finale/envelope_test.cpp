// The envelope of case 4: it blinks, one tap opens it onto the alphabet page with 1, 3 and
// 6, and the same touch shows the result.
#include "game/finale/envelope_task.h"
#include "tests/finale/finale_fixture.h"

namespace dusk::test {
namespace {

using game::EnvelopeTask;

// Each test calls start_finale(4) before envelope_task(): task() casts the running finale's
// evidence task and throws when it is of another type.
class EnvelopeTest : public FinaleTest {
 protected:
  // The reference belongs to the host that is running now. A later start_finale() replaces that
  // host, so the loops below fetch it again after every start.
  EnvelopeTask& envelope_task() { return task<EnvelopeTask>(); }
};

// Runs the whole path once for each side, because the picked candidate must end at the same place,
// (250, 384), whichever side it came from, while the other one is parked.
TEST_F(EnvelopeTest, TaskStartShowsTheCandidateTheBlinkingEnvelopeAndTheHand) {
  for (Side side : {Side::kLeft, Side::kRight}) {
    SCOPED_TRACE(side == Side::kLeft ? "left" : "right");
    start_finale(4);
    win_search();
    open_choice();
    EXPECT_EQ(scene().choose_prompt->image(), "set-this-alphabets-number.png");
    pick(side);
    FinaleScene& s = scene();
    EnvelopeTask& t = envelope_task();
    EXPECT_TRUE(at(s.left_box, 250, 384));
    EXPECT_TRUE(at(s.right_box, 700, 384));
    EXPECT_TRUE(at(s.candidate(side), 250, 384));
    EXPECT_TRUE(parked(s.candidate(game::other_side(side))));
    EXPECT_TRUE(at(t.envelope, 700, 480));
    EXPECT_TRUE(at(t.task_prompt, 512, 620));
    EXPECT_EQ(t.task_prompt->image(), "tap-and-open-this-envolope.png");
    EXPECT_TRUE(at(s.hand_pointer, 880, 485));
    EXPECT_TRUE(parked(t.alphabet_page));
    // These two arrays count from 0 and cipher_digits from 1, hence the i - 1: digit 2 is checked
    // against (695, 403) and "3.png". The digits already stand in place here and are only hidden,
    // so opening the envelope has just to show them.
    const Vec2 digit_places[] = {{627, 403}, {695, 403}, {767, 403}};
    const char* digit_images[] = {"1.png", "3.png", "6.png"};
    for (int i = 1; i <= 3; ++i) {
      EXPECT_TRUE(at(t.cipher_digits[i], digit_places[i - 1].x, digit_places[i - 1].y)) << i;
      EXPECT_FALSE(t.cipher_digits[i]->visible()) << i;
      EXPECT_EQ(t.cipher_digits[i]->image(), digit_images[i - 1]);
    }
    EXPECT_EQ(t.envelope_state, 0);

    // Ten blinks in 2.0 s, ending shown.
    int changes = 0;
    // Visibility is sampled once a frame, and 121 frames are one more than 2.0 s at 60 frames a
    // second, so the last sample falls after the blinking.
    bool was = t.envelope->visible();
    for (int f = 0; f < 121; ++f) {
      frames(1);
      if (t.envelope->visible() != was) ++changes, was = !was;
    }
    // Each hide and each show counts as a change, so ten full blinks could give up to 20. The
    // bound of 10 leaves room for changes that fall between two samples.
    EXPECT_GE(changes, 10);
    EXPECT_TRUE(t.envelope->visible());
    EXPECT_EQ(t.envelope_state, 0);
  }
}

// Runs the arrest with the right candidate first, then the failure with the left one. The touch
// must behave alike in both; only the label and the scheduled verdict differ.
TEST_F(EnvelopeTest, OneTapWhileItBlinksOpensItAndShowsTheResultOnTheSameTouch) {
  // In case 4 the right candidate is the criminal.
  for (const PickOutcome& o : pick_outcomes(Side::kRight)) {
    SCOPED_TRACE(o.label);
    start_finale(4);
    reach_task(o.pick);
    FinaleScene& s = scene();
    EnvelopeTask& t = envelope_task();
    // Half a second lies well inside the 2.0 s of blinking, so the tap meets an envelope whose
    // action still runs.
    wait(0.5);
    ASSERT_EQ(t.envelope->running_action_count(), 1u);  // still blinking
    const auto sounds = effects().size();
    // Saved before the tap, since opening parks the envelope and its position would then no longer
    // be the place to tap again.
    const Vec2 envelope_place = t.envelope->position();
    tap(envelope_place);
    EXPECT_EQ(effects().size(), sounds);
    EXPECT_TRUE(parked(t.envelope));
    EXPECT_TRUE(at(t.alphabet_page, 700, 450));
    EXPECT_TRUE(parked(s.hand_pointer));
    for (const Sprite* d : t.cipher_digits) EXPECT_TRUE(d->visible());
    // One touch takes the state from 0 to 2; no second tap is needed to reach the result.
    EXPECT_EQ(t.envelope_state, 2);
    const Sprite* label = s.outcome_label(o.pick);
    EXPECT_EQ(label->image(), o.label);
    EXPECT_TRUE(at(label, 512, 350));
    EXPECT_TRUE(parked(s.outcome_label(game::other_side(o.pick))));
    // Exactly one of the two verdict callbacks may be scheduled, and it is armed by the same touch
    // that opened the envelope.
    EXPECT_EQ(s.is_scheduled(&FinaleScene::arrest_come), o.arrest);
    EXPECT_EQ(s.is_scheduled(&FinaleScene::case_failed), !o.arrest);

    // Nothing after: the place is empty, the page and digits stay.
    tap(envelope_place);
    tap(t.alphabet_page->position());
    EXPECT_EQ(t.envelope_state, 2);
    // The verdict is due 2.0 s after the touch: at 1.9 s the page must still lie there, and the
    // 0.1 s that follows brings the change.
    wait(1.9);
    EXPECT_TRUE(at(t.alphabet_page, 700, 450));
    EXPECT_TRUE(parked(s.arrest_button));
    wait(0.1);
    for (const Sprite* d : t.cipher_digits) EXPECT_TRUE(parked(d));
    EXPECT_TRUE(parked(t.alphabet_page));
    if (o.arrest) {
      EXPECT_TRUE(at(s.arrest_button, 300, 200));
      EXPECT_TRUE(at(s.hand_pointer, 500, 200));
      EXPECT_TRUE(at(s.suspect_panel, 512, 384));
    } else {
      EXPECT_TRUE(parked(s.suspect_panel));
      EXPECT_EQ(s.failed_title->running_action_count(), 1u);
    }
  }
}

// Where the envelope will stand, (700, 480), lies on the evidence panel and, once the choice
// is up, beside the right candidate: a touch there opens the choice at most, and before a pick
// it never picks anyone or reaches the envelope.
TEST_F(EnvelopeTest, BeforeThePickTheEnvelopesPlaceIsDead) {
  // The flags build on each other: choice_open needs search_won, because the choice is reached by
  // tapping the evidence panel.
  struct Phase {
    const char* name;
    bool search_won;
    bool choice_open;
  };
  const Phase phases[] = {
      {"during the search", false, false}, {"on the evidence panel", true, false}, {"during the choice", true, true}};
  for (const Phase& p : phases) {
    SCOPED_TRACE(p.name);
    start_finale(4);
    if (p.search_won) win_search();
    if (p.choice_open) open_choice();
    FinaleScene& s = scene();
    EnvelopeTask& t = envelope_task();
    tap({700, 480});
    wait(1);
    EXPECT_EQ(s.picked_left, 0);
    EXPECT_EQ(s.picked_right, 0);
    EXPECT_EQ(t.envelope_state, 0);
    EXPECT_TRUE(parked(t.envelope));
    EXPECT_TRUE(parked(t.alphabet_page));
    EXPECT_TRUE(parked(s.hand_pointer));
    // Both later phases end alike: in one the tap at (700, 480) opened the choice itself, in the
    // other the choice was already up and the tap changed nothing.
    if (p.search_won) {
      // The choice is up and still waits for its pick.
      EXPECT_TRUE(parked(s.evidence_panel));
      EXPECT_TRUE(at(s.left_candidate, 300, 384));
      EXPECT_TRUE(at(s.right_candidate, 730, 384));
      EXPECT_TRUE(at(s.choose_prompt, 512, 620));
    }
  }
}

// The vectors are compared whole, so order counts as well as content. The arrest list leaves
// suspect_panel out, as that panel stays on screen behind the arrest button, and each list holds
// the label and the candidate of its own outcome.
TEST_F(EnvelopeTest, ParkLists) {
  start_finale(4);
  FinaleScene& s = scene();
  EnvelopeTask& t = envelope_task();
  std::vector<Node*> arrest(t.cipher_digits.begin(), t.cipher_digits.end());
  arrest.insert(arrest.end(),
                {t.alphabet_page, t.task_prompt, s.match_label, s.right_candidate, s.left_box, s.right_box});
  std::vector<Node*> fail(t.cipher_digits.begin(), t.cipher_digits.end());
  fail.insert(fail.end(), {t.alphabet_page, s.suspect_panel, s.left_box, s.right_box, s.left_candidate, t.task_prompt,
                           s.no_match_label});
  EXPECT_EQ(t.arrest_park_list(), arrest);
  EXPECT_EQ(t.fail_park_list(), fail);
}

}  // namespace
}  // namespace dusk::test
