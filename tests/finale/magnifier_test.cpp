// The magnifier scan of cases 1 (shoe print) and 2 (driving licence).
#include "game/finale/magnifier_task.h"
#include "tests/finale/finale_fixture.h"

namespace dusk::test {
namespace {

using game::MagnifierTask;

// Runs the magnifier scan for cases 1 and 2, where one tap on the glass starts a fixed time line
// and the tests look at positions at set moments along it. The finale is brought to the task by
// start_finale and then reach_task, and only then does the glass stand within reach. Sweep and
// pulse take 7.0 s and the label lands at 7.5 s. The verdict timer starts with the same tap and
// ends at 8.0 s for a right pick or 9.0 s for a left one.
class MagnifierTest : public FinaleTest, public ::testing::WithParamInterface<int> {
 protected:
  MagnifierTask& glass_task() { return task<MagnifierTask>(); }
};

TEST_P(MagnifierTest, TaskStartShowsThePickedCandidateBesideTheEvidence) {
  for (Side side : {Side::kLeft, Side::kRight}) {
    SCOPED_TRACE(side == Side::kLeft ? "left" : "right");
    start_finale(GetParam());
    reach_task(side);
    FinaleScene& s = scene();
    MagnifierTask& t = glass_task();
    // Whichever side was picked, that candidate stands at (250, 384), the place of the left box,
    // and the other one is gone.
    EXPECT_TRUE(at(s.candidate(side), 250, 384));
    EXPECT_TRUE(parked(s.candidate(game::other_side(side))));
    EXPECT_TRUE(at(s.left_box, 250, 384));
    EXPECT_TRUE(at(s.right_box, 700, 384));
    EXPECT_TRUE(at(t.scan_evidence, 700, 384));
    EXPECT_TRUE(at(t.magnifier, 730, 350));
    EXPECT_TRUE(at(t.task_prompt, 512, 620));
    EXPECT_TRUE(at(s.suspect_panel, 512, 384));
    EXPECT_TRUE(parked(s.choose_prompt));
    EXPECT_EQ(t.scan_evidence->image(), s.record().scan_image);
    EXPECT_EQ(t.task_prompt->image(), s.record().task_prompt);
    // Reaching the task must not count as a use of the glass.
    EXPECT_EQ(t.magnifier_used, 0);
  }
}

// One row per pick. The delay is in seconds from the glass tap, not from the end of the scan.
struct Outcome {
  Side pick;
  const char* label_image;
  double verdict_delay;
};

TEST_P(MagnifierTest, ScanSweepsThenTheLabelFliesInAndOneVerdictTimerFollows) {
  // Both cases: the right candidate is the criminal.
  const Outcome outcomes[] = {{Side::kRight, "match-found.png", 8.0}, {Side::kLeft, "no-match-found.png", 9.0}};
  for (const Outcome& o : outcomes) {
    SCOPED_TRACE(o.label_image);
    start_finale(GetParam());
    reach_task(o.pick);
    FinaleScene& s = scene();
    MagnifierTask& t = glass_task();
    const Sprite* label = s.outcome_label(o.pick);
    const Sprite* other_label = s.outcome_label(game::other_side(o.pick));
    EXPECT_EQ(label->image(), o.label_image);

    // Counted just before the tap, so that sounds made on the way to the task don't matter.
    const auto sounds = effects().size();
    tap_node(t.magnifier);
    EXPECT_EQ(effects().size(), sounds);  // the glass makes no sound
    EXPECT_EQ(t.magnifier_used, 1);
    // Exactly one verdict timer is set, at the tap itself, so it runs alongside the sweep.
    EXPECT_EQ(s.is_scheduled(&FinaleScene::arrest_come), o.pick == Side::kRight);
    EXPECT_EQ(s.is_scheduled(&FinaleScene::case_failed), o.pick == Side::kLeft);

    // The sweep: up and down at x 800, a rest at (800, 400), one pulse.
    const Vec2 sweep[] = {{800, 200}, {800, 500}, {800, 200}, {800, 500}, {800, 200}, {800, 400}};
    // Each stroke lasts 1.0 s, so these checks fall at 1.0 to 6.0 s, with the label still waiting.
    for (const Vec2& p : sweep) {
      wait(1.0);
      EXPECT_TRUE(at(t.magnifier, p.x, p.y)) << p.x << "," << p.y;
      EXPECT_TRUE(parked(label));
    }
    wait(0.5);
    EXPECT_NEAR(t.magnifier->scale_x(), 1.2f, 1e-4f);
    wait(0.5);  // 7.0 s: the pulse is over, the label starts to fly
    EXPECT_NEAR(t.magnifier->scale_x(), 1.0f, 1e-4f);
    EXPECT_TRUE(parked(label));
    // 7.25 s is halfway through the flight: the label has left its parking place but has not
    // landed, which rules out a jump.
    wait(0.25);
    EXPECT_FALSE(parked(label));
    EXPECT_FALSE(at(label, 700, 250));
    wait(0.25);
    EXPECT_TRUE(at(label, 700, 250));
    EXPECT_TRUE(parked(other_label));
    EXPECT_TRUE(at(t.magnifier, 800, 400));

    // The verdict comes at its own delay from the glass tap, not before.
    frames(static_cast<int>(std::lround((o.verdict_delay - 7.5) * 60)) - 1);
    // One frame short of the verdict: 29 frames after 7.5 s for the 8.0 s delay, 89 for the 9.0 s
    // delay.
    EXPECT_TRUE(parked(s.arrest_button));
    EXPECT_TRUE(at(s.failed_title, 512, 2000));
    frames(1);
    if (o.pick == Side::kRight) {
      EXPECT_TRUE(at(s.arrest_button, 300, 200));
    } else {
      EXPECT_TRUE(parked(s.suspect_panel));
      // The title has only begun its slide, so its running action is checked instead of a place.
      EXPECT_EQ(s.failed_title->running_action_count(), 1u);
      EXPECT_TRUE(parked(s.arrest_button));
    }
  }
}

TEST_P(MagnifierTest, ParkListsTakeTheTaskAwayAndKeepTheFrameOnlyForTheArrest) {
  start_finale(GetParam());
  reach_task(Side::kRight);
  FinaleScene& s = scene();
  MagnifierTask& t = glass_task();
  const std::vector<Node*> arrest = {s.left_box,    s.right_box,   s.right_candidate, t.magnifier,
                                     t.task_prompt, s.match_label, t.scan_evidence};
  const std::vector<Node*> fail = {s.suspect_panel, s.left_box,    s.right_box,      s.left_candidate,
                                   t.magnifier,     t.task_prompt, s.no_match_label, t.scan_evidence};
  // Vectors compare element by element, so the order counts too. Both lists are asked for after a
  // right pick, yet the fail list names the left candidate: it does not follow the pick.
  EXPECT_EQ(t.arrest_park_list(), arrest);
  EXPECT_EQ(t.fail_park_list(), fail);
}

TEST_P(MagnifierTest, ASecondGlassTapDuringOrAfterTheSweepDoesNothing) {
  start_finale(GetParam());
  reach_task(Side::kLeft);
  MagnifierTask& t = glass_task();
  tap_node(t.magnifier);
  // 2.5 s falls inside the third stroke. A tap that restarted the sweep would leave the glass in
  // mid-stroke at 6.0 s instead of at rest.
  wait(2.5);
  tap_node(t.magnifier);  // while it sweeps
  wait(3.5);              // 6.0 s from the first tap: at rest
  EXPECT_TRUE(at(t.magnifier, 800, 400));
  tap_node(t.magnifier);  // after the sweep
  wait(0.5);
  EXPECT_TRUE(at(t.magnifier, 800, 400));
  EXPECT_NEAR(t.magnifier->scale_x(), 1.2f, 1e-4f);
  // One verdict, at 9.0 s from the first tap, and nothing more afterwards.
  wait(2.5);
  FinaleScene& s = scene();
  // 6.0 + 0.5 + 2.5 makes 9.0 s from the first tap. Timers set by the later taps would be due at
  // 11.5 s and 15.0 s and would still show as pending here.
  EXPECT_TRUE(parked(s.suspect_panel));
  EXPECT_FALSE(s.is_scheduled(&FinaleScene::case_failed));
  EXPECT_FALSE(s.is_scheduled(&FinaleScene::arrest_come));
}

TEST_P(MagnifierTest, TheGlassIsOutOfReachBeforeThePick) {
  start_finale(GetParam());
  // Where the glass will stand, during the search: no scan.
  tap({730, 350});
  wait(0.7);
  EXPECT_EQ(glass_task().magnifier_used, 0);
  EXPECT_TRUE(parked(glass_task().magnifier));
}

TEST_P(MagnifierTest, OneTouchInsideBothBoxesPicksTheRightCandidateAndStartsTheScan) {
  start_finale(GetParam());
  win_search();
  open_choice();
  FinaleScene& s = scene();
  MagnifierTask& t = glass_task();
  const Rect candidate = s.right_candidate->bounding_box();
  // The glass is still parked before the pick, so its box is worked out for the place it will
  // take.
  const Rect glass = box_at(t.magnifier, {730, 350});
  ASSERT_TRUE(candidate.intersects(glass));
  // The pick has to be handled first, as it brings the glass under the finger; the same touch then
  // reaches the glass, and both counters become 1.
  tap(middle_of_overlap(candidate, glass));
  EXPECT_EQ(s.picked_right, 1);
  EXPECT_EQ(t.magnifier_used, 1);
  EXPECT_TRUE(s.is_scheduled(&FinaleScene::arrest_come));
  wait(8.0);
  EXPECT_TRUE(at(s.arrest_button, 300, 200));
}

// The parameter is the case number given to start_finale. The scan test's outcome table holds for
// both because the right candidate is the criminal in each.
INSTANTIATE_TEST_SUITE_P(Cases, MagnifierTest, ::testing::Values(1, 2),
                         [](const auto& info) { return "case" + std::to_string(info.param); });

}  // namespace
}  // namespace dusk::test
