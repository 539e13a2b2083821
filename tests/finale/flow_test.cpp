// The finale flow around the evidence tasks: the nodes it builds, the search phase and how
// it differs from a search level, the evidence panel, the pick, and the ways out.
#include <algorithm>

#include "game/app/navigation.h"
#include "game/app/progress.h"
#include "game/cases/case_book.h"
#include "game/finale/magnifier_task.h"
#include "autoplay/solver.h"
#include "tests/finale/finale_fixture.h"

namespace dusk::test {
namespace {

using Names = std::vector<std::string>;

// The finale's nodes at one z-order, in drawing order (= building order).
Names names_at_z(const Layer& layer, int z) {
  // Filters without sorting, so the result keeps the order of children() and a comparison also
  // checks the building order.
  Names out;
  for (const auto& c : layer.children())
    if (c->z_order() == z) out.push_back(c->name());
  return out;
}

// Counts from 1 like the node names: numbered("cipher_digits", 3) gives "cipher_digits[1]" to
// "cipher_digits[3]".
Names numbered(const std::string& member, int count) {
  Names out;
  for (int i = 1; i <= count; ++i) out.push_back(member + "[" + std::to_string(i) + "]");
  return out;
}

Names join(std::initializer_list<Names> parts) {
  Names out;
  for (const Names& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// These pieces are shared by the rows of kBuildCases and must stay above it: they are built at
// start-up in the order they are written, and the table copies them.
const Names kHead = {"suspects_backdrop", "evidence_panel", "suspect_panel", "left_box", "right_box"};
const Names kCandidates = {"left_candidate", "right_candidate"};
const Names kLabels = {"no_match_label", "match_label"};
const Names kTail = {"arrest_button", "hand_pointer", "criminal_portrait", "jail_bars",    "officer",
                     "verdict_panel", "solved_title", "failed_title",      "level_button", "replay_button"};

// One row per case. The two name lists are kept apart because drawing order is decided by z-order
// first and only then by building order.
struct BuildCase {
  int number;
  const char* class_name;
  Names z10;  // building order at z-order 10
  Names z15;  // the result labels, above the pieces, in the puzzle tasks
};

// Cases 3 and 5 have their labels at z-order 15, so a placed piece can't cover the result. The
// other cases keep the labels at 10, between the task's nodes and the tail.
const BuildCase kBuildCases[] = {
    {1,
     "case1_level3",
     join({kHead, kCandidates, {"scan_evidence", "task_prompt", "choose_prompt", "magnifier"}, kLabels, kTail}),
     {}},
    {2,
     "case2_level3",
     join({kHead, kCandidates, {"scan_evidence", "task_prompt", "choose_prompt", "magnifier"}, kLabels, kTail}),
     {}},
    {3, "case3_level3",
     join({kHead,
           {"task_prompt"},
           numbered("puzzle_slots", 5),
           numbered("puzzle_pieces", 5),
           kCandidates,
           {"choose_prompt"},
           kTail}),
     kLabels},
    {4,
     "case4_level3",
     join({kHead,
           {"task_prompt", "envelope", "alphabet_page"},
           numbered("cipher_digits", 3),
           kCandidates,
           {"choose_prompt"},
           kLabels,
           kTail}),
     {}},
    {5, "case5_level3",
     join({kHead,
           {"task_prompt"},
           numbered("puzzle_slots", 5),
           numbered("puzzle_pieces", 5),
           numbered("sentence_slots", 4),
           numbered("sentence_pieces", 4),
           kCandidates,
           {"choose_prompt"},
           kTail}),
     kLabels},
};

class FinaleBuildTest : public FinaleTest, public ::testing::WithParamInterface<BuildCase> {};

// Checks a finale that has just started, before any frame is run by the test: names and order per
// z-order, resting places, images taken from the case record, and starting values.
TEST_P(FinaleBuildTest, BuildsItsNodesInOrderAndParksAllButTheWaitingResult) {
  const BuildCase& c = GetParam();
  start_finale(c.number);
  EXPECT_EQ(running_class(), c.class_name);
  FinaleScene& s = scene();
  EXPECT_EQ(names_at_z(s, 10), c.z10);
  EXPECT_EQ(names_at_z(s, 15), c.z15);

  // The finale's nodes come right after the silhouettes: the z-0 nodes are the search's.
  const Names z0 = names_at_z(s, 0);
  // Stops here on an empty list, since back() on the next line would be undefined.
  ASSERT_FALSE(z0.empty());
  EXPECT_EQ(z0.back(), "silhouettes[10]");

  // Nodes at z-order 0 belong to the search and may be on screen already, so only the finale's own
  // nodes are checked for being out of sight.
  for (const auto& child : s.children()) {
    if (child->z_order() == 0) continue;
    const std::string& n = child->name();
    if (n == "verdict_panel" || n == "solved_title" || n == "failed_title") {
      // The result's nodes wait straight above their final places instead of being parked: the
      // level button waits at (450, 2000) and later stands at (450, 320), so it slides in
      // vertically.
      EXPECT_TRUE(at(child.get(), 512, 2000)) << n;
    } else if (n == "level_button") {
      EXPECT_TRUE(at(child.get(), 450, 2000));
    } else if (n == "replay_button") {
      EXPECT_TRUE(at(child.get(), 575, 2000));
    } else {
      EXPECT_TRUE(parked(child.get())) << n;
    }
  }

  const game::CaseRecord& r = s.record();
  EXPECT_EQ(s.evidence_panel->image(), r.evidence_panel);
  EXPECT_EQ(s.left_candidate->image(), r.left_candidate);
  EXPECT_EQ(s.right_candidate->image(), r.right_candidate);
  EXPECT_EQ(s.criminal_portrait->image(), r.criminal_portrait);
  EXPECT_EQ(s.choose_prompt->image(),
            c.number == 4 ? "set-this-alphabets-number.png" : "guess-and-choose-the-criminal.png");
  EXPECT_FLOAT_EQ(s.officer->scale_x(), c.number == 1 ? 0.9f : 1.0f);
  EXPECT_FLOAT_EQ(s.officer->scale_y(), c.number == 1 ? 0.9f : 1.0f);
  EXPECT_EQ(s.time_left, 120.0f);
  EXPECT_EQ(s.hints_left, 2);
  EXPECT_EQ(s.picked_left, 0);
  EXPECT_EQ(s.picked_right, 0);

  // The decoys are counted after a frame has run. Their z-order of 0 keeps them beneath everything
  // the finale adds at 10 and 15.
  frames(1);
  int decoys = 0;
  for (const auto& child : s.children()) {
    if (!child->name().starts_with("decoys[")) continue;
    ++decoys;
    EXPECT_EQ(child->z_order(), 0);
  }
  EXPECT_EQ(decoys, r.decoy_count);
}

// The class name becomes the end of each test's name, so a failure shows its case. GoogleTest
// needs these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FinaleBuildTest, ::testing::ValuesIn(kBuildCases),
                         [](const auto& info) { return std::string(info.param.class_name); });

// The numbers cover zero, the first one past the last case, and a negative one. Each must give
// null and leave the running finale in place.
TEST_F(FinaleTest, AFinaleOfNoCaseIsRefusedWithALogLine) {
  start_finale(1);
  for (int n : {0, game::kCaseCount + 1, -3}) {
    // Cleared for each number, so that a line found below was written by this call.
    host->log().clear();
    EXPECT_EQ(game::finale_scene(host->director(), n), nullptr) << n;
    EXPECT_TRUE(host->log().contains("finale: there is no case " + std::to_string(n) + "; staying on this screen"));
  }
  frames(1);
  EXPECT_EQ(running_class(), "case1_level3");
}

// Other log lines are filtered out by the prefix, then the whole list is compared, which catches a
// missing, repeated or misplaced trace.
TEST_F(FinaleTest, CaseFiveWritesItsBuildTracesInOrder) {
  start_finale(5);
  std::vector<std::string> traces;
  for (const std::string& line : host->log().lines())
    if (line.starts_with("l5-2-")) traces.push_back(line);
  EXPECT_EQ(traces, (Names{"l5-2-2", "l5-2-3", "l5-2-4", "l5-2-5", "l5-2-6"}));
}

TEST_F(FinaleTest, WinningTheSearchOpensTheEvidencePanelWithoutAdvertOrStoreWrite) {
  start_finale(1);
  win_search();
  FinaleScene& s = scene();
  // found[1] doubles as the progress mark of the search: 3 means that the completion check has run
  // and the evidence phase has begun.
  EXPECT_EQ(s.found[1], 3);
  EXPECT_EQ(s.second_page, 1);
  EXPECT_TRUE(at(s.suspects_backdrop, 512, 384));
  EXPECT_TRUE(at(s.evidence_panel, 512, 384));
  EXPECT_TRUE(parked(s.panel));
  for (const Sprite* sil : s.silhouettes) EXPECT_TRUE(parked(sil));
  // The casts give labels, buttons and captions one common pointer type, which the braced list
  // needs.
  for (const Node* n : {static_cast<const Node*>(s.hint_count_label), static_cast<const Node*>(s.time_label),
                        static_cast<const Node*>(s.hint_button), static_cast<const Node*>(s.hint_caption),
                        static_cast<const Node*>(s.time_caption)})
    EXPECT_TRUE(parked(n));
  // No result slides in: the panel and its buttons still wait above the screen.
  EXPECT_TRUE(at(s.verdict_panel, 512, 2000));
  EXPECT_TRUE(at(s.solved_title, 512, 2000));
  // The page swap of a finale calls no advert, and nothing is stored.
  EXPECT_EQ(host_calls("SHOW_CHARTBOOST_FULLSCREEN"), 0);
  EXPECT_TRUE(host->store_lines().empty());
  EXPECT_EQ(game::case_word(1), 1);

  // The evidence phase has no time limit: waiting longer than the countdown fails nothing.
  const float left = s.time_left;
  // Time and label are saved first and compared after 130 s. That is longer than the whole 120 s
  // countdown, so one that still ran would have passed zero and brought the failed title in.
  const std::string shown = s.time_label->string();
  wait(130);
  EXPECT_EQ(s.time_left, left);
  EXPECT_EQ(s.time_label->string(), shown);
  EXPECT_TRUE(at(s.failed_title, 512, 2000));
  EXPECT_TRUE(at(s.evidence_panel, 512, 384));
}

// Looks twice: after 120 s the title still waits at its place above the screen, and one second
// later the time is below zero and the whole result already stands in place.
TEST_F(FinaleTest, TimeUpInTheSearchShowsTheFailedResultAtOnceAndLeadsToCaseSelection) {
  start_finale(1);
  wait(120);
  FinaleScene& s = scene();
  EXPECT_TRUE(at(s.failed_title, 512, 2000));
  wait(1);
  EXPECT_LT(s.time_left, 0);
  EXPECT_TRUE(at(s.suspects_backdrop, 512, 384));
  EXPECT_TRUE(at(s.verdict_panel, 512, 384));
  EXPECT_TRUE(at(s.failed_title, 512, 440));
  EXPECT_TRUE(at(s.level_button, 450, 320));
  EXPECT_TRUE(at(s.replay_button, 575, 320));
  for (const Sprite* o : s.objects) EXPECT_TRUE(parked(o));
  EXPECT_TRUE(parked(s.hint_button));
  EXPECT_TRUE(parked(s.evidence_panel));
  EXPECT_TRUE(host->store_lines().empty());

  // The button can be tapped only now that the result has slid in. The frame after the tap lets
  // the new scene take over before its class is read.
  tap_node(s.level_button);
  EXPECT_EQ(effects_played("buttontap.mp3"), 1);
  frames(1);
  EXPECT_EQ(running_class(), "Case_screen");
}

// Sets the completion check against the countdown. When the last find comes so late that time runs
// out first, the failure must stand and the evidence phase must not open.
TEST_F(FinaleTest, AllFoundJustBeforeTimeUpStillFailsByTime) {
  start_finale(2);
  const game::SearchContent& content = scene().content();
  for (int k = 1; k <= 9; ++k) {
    const Vec2 p = autoplay::object_point(content, k);
    tap(p);
    wait(k == 5 ? std::max(autoplay::kSolverTapGap, 1.1) : autoplay::kSolverTapGap);
  }
  // The tenth find 0.8 s before time-up, long after every earlier completion check ran: its
  // own check would come after time-up.
  wait(120.2 - host->now());
  // Tapped at about 120.2 s; the wait of 1.5 s further down then ends at about 121.7 s, when the
  // countdown has run out, as the assert on time_left confirms.
  tap(autoplay::object_point(content, 10));
  FinaleScene& s = scene();
  // These asserts prove the set-up: all ten objects are found, yet found[1] is 2 and not 3, so the
  // completion check has not accepted the search so far.
  for (int k = 2; k <= 10; ++k) ASSERT_EQ(s.found[k], 1) << k;
  ASSERT_EQ(s.found[1], 2);
  wait(1.5);
  ASSERT_LT(s.time_left, 0);
  EXPECT_TRUE(at(s.failed_title, 512, 440));
  // A touch on the failed result arms the completion check again; it does nothing.
  tap({100, 100});
  // Leaves time for the check that the touch armed. If it ignored the lost game, it would set
  // found[1] to 3 and bring up the evidence panel.
  wait(4);
  EXPECT_TRUE(at(s.failed_title, 512, 440));
  EXPECT_TRUE(parked(s.evidence_panel));
  EXPECT_NE(s.found[1], 3);
}

// Tries one case with the magnifier and one with the puzzle. Progress is reset inside the loop
// because SetUp() runs once per test, not once per case.
TEST_F(FinaleTest, EvidencePanelTapShowsTheChoiceAndTheAdvert) {
  for (int n : {1, 3}) {
    SCOPED_TRACE(n);
    game::reset_progress();
    start_finale(n);
    win_search();
    // Counted before the tap and compared as a difference, so that calls made earlier in the
    // search don't matter.
    const int adverts = host_calls("showFullAd");
    const Vec2 panel_point = open_choice();
    FinaleScene& s = scene();
    EXPECT_EQ(effects_played(s.record().pick_sound), 1);
    EXPECT_TRUE(parked(s.evidence_panel));
    EXPECT_TRUE(at(s.suspect_panel, 512, 384));
    EXPECT_TRUE(at(s.left_candidate, 300, 384));
    EXPECT_TRUE(at(s.right_candidate, 730, 384));
    EXPECT_TRUE(at(s.choose_prompt, 512, 620));
    EXPECT_EQ(host_calls("showFullAd"), adverts + 1);
    // The tap opened the choice without picking anyone, since open_choice() aims away from both
    // candidates.
    EXPECT_EQ(s.picked_left + s.picked_right, 0);

    // A second tap where the panel was reaches nothing: the panel is parked.
    tap(panel_point);
    EXPECT_EQ(effects_played(s.record().pick_sound), 1);
    EXPECT_EQ(host_calls("showFullAd"), adverts + 1);
  }
}

// The panel handles the touch first and moves the candidates in; the left one then receives the
// same touch at its new place. One tap therefore does the work of two and plays the sound twice.
TEST_F(FinaleTest, OneTouchOnThePanelWhereTheLeftCandidateWillStandAlsoPicksIt) {
  start_finale(1);
  win_search();
  FinaleScene& s = scene();
  // The candidate is still parked, so its box is worked out for (300, 384), where the panel will
  // put it. The point has to lie in that box and in the panel's present one.
  const Vec2 p = middle_of_overlap(s.evidence_panel->bounding_box(), box_at(s.left_candidate, {300, 384}));
  tap(p);
  EXPECT_EQ(s.picked_left, 1);
  EXPECT_EQ(s.picked_right, 0);
  EXPECT_EQ(effects_played("when tap any.mp3"), 2);  // the panel, then the candidate
  EXPECT_TRUE(parked(s.evidence_panel));
  EXPECT_TRUE(parked(s.choose_prompt));
  EXPECT_TRUE(at(s.left_candidate, 250, 384));
  EXPECT_TRUE(parked(s.right_candidate));
}

// After a pick, both the chosen candidate and the empty place of the other must ignore touches: no
// sound, no move, no second pick.
TEST_F(FinaleTest, APickedCandidateAnswersNoSecondTapAndTheOtherIsOutOfReach) {
  start_finale(1);
  win_search();
  open_choice();
  FinaleScene& s = scene();
  // Inside the right candidate's place, outside where the task puts the glass.
  const Rect right_box = s.right_candidate->bounding_box();
  // A point 2 below the upper edge of the box. It is computed before the pick, because the right
  // candidate is parked afterwards and its box goes with it.
  const Vec2 right_place{centre(right_box).x, right_box.max_y() - 2};
  // The glass will stand at (730, 350), close to the candidate's (730, 384). Without this guard
  // the tap could land on the glass and the test would no longer check the empty place.
  ASSERT_FALSE(box_at(task<game::MagnifierTask>().magnifier, {730, 350}).contains(right_place));
  pick(Side::kLeft);
  ASSERT_EQ(s.picked_left, 1);
  const auto sounds = effects().size();
  // pick() reads the box again, so this tap lands on the candidate where it stands now, around
  // (250, 384).
  pick(Side::kLeft);
  tap(right_place);
  EXPECT_EQ(effects().size(), sounds);
  EXPECT_EQ(s.picked_right, 0);
  EXPECT_TRUE(at(s.left_candidate, 250, 384));
  EXPECT_EQ(task<game::MagnifierTask>().magnifier_used, 0);
}

// The stages from which leaving is tested, in the order of play, except that kTimeUp branches off
// from the search.
enum class Phase { kSearch, kEvidencePanel, kChoice, kTask, kTimeUp };

class FinaleExitTest : public FinaleTest, public ::testing::WithParamInterface<Phase> {
 protected:
  // Each stage starts from a new finale of case 2, so no stage depends on another.
  void reach(Phase phase) {
    start_finale(2);
    switch (phase) {
      case Phase::kSearch:
        wait(5);
        break;
      case Phase::kEvidencePanel:
        win_search();
        break;
      case Phase::kChoice:
        win_search(), open_choice();
        break;
      case Phase::kTask:
        reach_task(Side::kRight);
        break;
      case Phase::kTimeUp:
        // Nobody plays here, so 122 s take the countdown past its end and leave the failed result
        // standing.
        wait(122);
        break;
    }
  }
};

// The way back must work the same from every stage: straight to case selection, with no button
// sound and nothing written to the store.
TEST_P(FinaleExitTest, BackLeadsToCaseSelectionSilently) {
  reach(GetParam());
  // Taken after reach(), because playing up to the stage makes sounds of its own.
  const auto sounds = effects().size();
  host->back();
  frames(1);
  EXPECT_EQ(running_class(), "Case_screen");
  EXPECT_EQ(effects().size(), sounds);
  EXPECT_TRUE(host->store_lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Phases, FinaleExitTest,
                         ::testing::Values(Phase::kSearch, Phase::kEvidencePanel, Phase::kChoice, Phase::kTask,
                                           Phase::kTimeUp));

}  // namespace
}  // namespace dusk::test
