// The five-piece puzzle of case 3: drag, release, placement by the next touch, the result.
#include <cmath>

#include "game/app/progress.h"
#include "game/finale/envelope_task.h"
#include "game/finale/puzzle_geometry.h"
#include "game/finale/puzzle_task.h"
#include "tests/finale/finale_fixture.h"

namespace dusk::test {
namespace {

// Plays the puzzle through touches and follows each piece's state: 0 loose, 1 held, 2 placed,
// while piece_state[1] turns 3 once the result is out. A release only drops a piece; it is the
// next touch on it that compares its box with its own slot, shows the hidden slot and parks the
// piece. start() has to run before the pieces and slots are used. Placing the fifth piece shows
// the label and sets one verdict timer. One test leaves the case 3 setup and runs tasks from
// records mixed out of two cases.
const game::PicturePieces& kCase3Picture = game::case_record(3).picture;
using game::PuzzleTask;

class PuzzleTest : public FinaleTest {
 protected:
  PuzzleTask& puzzle() { return task<PuzzleTask>(); }
  void start(Side side = Side::kLeft) {
    start_finale(3);
    reach_task(side);
  }
  // Pieces and slots are numbered from 1 to 5, while the record's picture counts from 0, hence the
  // i - 1 where the two meet. The task is looked up on each call, so after another start() this
  // gives the new scene's piece.
  Sprite* piece(int i) { return puzzle().puzzle_pieces[i]; }
  Sprite* slot(int i) { return puzzle().puzzle_slots[i]; }
  // Boxes that share only an edge count as overlapping here, as they do when a touch places a
  // piece.
  bool overlaps_own_slot(int i) { return piece(i)->bounding_box().intersects(slot(i)->bounding_box()); }
};

TEST_F(PuzzleTest, TaskStartLaysOutThePiecesForEitherPick) {
  for (Side side : {Side::kLeft, Side::kRight}) {
    SCOPED_TRACE(side == Side::kLeft ? "left" : "right");
    game::reset_progress();
    start(side);
    FinaleScene& s = scene();
    // Unlike the magnifier scan, the puzzle clears away both candidates and both boxes, whoever
    // was picked.
    EXPECT_TRUE(parked(s.left_candidate));
    EXPECT_TRUE(parked(s.right_candidate));
    EXPECT_TRUE(parked(s.left_box));
    EXPECT_TRUE(parked(s.right_box));
    EXPECT_TRUE(at(s.suspect_panel, 512, 384));
    EXPECT_TRUE(at(puzzle().task_prompt, 512, 620));
    EXPECT_EQ(puzzle().task_prompt->image(), "solve-the-puzzle.png");
    for (int i = 1; i <= 5; ++i) {
      const game::PieceSpot& spot = kCase3Picture[static_cast<std::size_t>(i - 1)];
      EXPECT_TRUE(at(slot(i), spot.slot.x, spot.slot.y)) << i;
      EXPECT_FALSE(slot(i)->visible()) << i;
      EXPECT_TRUE(at(piece(i), spot.start.x, spot.start.y)) << i;
      EXPECT_TRUE(piece(i)->visible()) << i;
      EXPECT_EQ(piece(i)->image(), "part-" + std::to_string(i) + ".png");
      // The slot carries the same picture as its piece, so showing the slot and parking the piece
      // looks like the piece settling in.
      EXPECT_EQ(slot(i)->image(), piece(i)->image());
      EXPECT_EQ(puzzle().piece_state[i], 0);
      // A loose piece never starts on its own slot, or the first touch would place it.
      EXPECT_FALSE(overlaps_own_slot(i)) << i;
    }
    // The label appears while the slots are still shown, so its drawing order matters.
    EXPECT_EQ(s.match_label->z_order(), 15);
    EXPECT_EQ(s.no_match_label->z_order(), 15);
  }
}

// A task reads what it shows from the record it is given: case 1's finale with a puzzle of
// case 5's evidence pieces and case 4's envelope digits plays exactly those.
TEST_F(FinaleTest, ATaskShowsWhatItsRecordGivesWhateverTheCase) {
  // Static, so the record outlives the scene started from it. It is a copy of case 1 with only the
  // task kind and the picture exchanged.
  static const game::CaseRecord puzzle_record = [] {
    game::CaseRecord r = game::case_record(1);
    r.task = game::TaskKind::kPuzzle;
    r.picture = game::case_record(5).picture;
    return r;
  }();
  game::reset_progress();
  start_finale(puzzle_record);
  reach_task(puzzle_record.criminal);
  auto& t = task<PuzzleTask>();
  for (int i = 1; i <= game::kPicturePieceCount; ++i) {
    const game::PieceSpot& spot = puzzle_record.picture[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(t.puzzle_pieces[i]->image(), "evidence-part-" + std::to_string(i) + ".png");
    EXPECT_TRUE(at(t.puzzle_pieces[i], spot.start.x, spot.start.y)) << i;
    EXPECT_TRUE(at(t.puzzle_slots[i], spot.slot.x, spot.slot.y)) << i;
  }
  // The scene is still case 1's: the record changed the task, not the class that runs.
  EXPECT_EQ(running_class(), "case1_level3");

  static const game::CaseRecord envelope_record = [] {
    game::CaseRecord r = game::case_record(2);
    r.task = game::TaskKind::kEnvelope;
    r.cipher_page = game::case_record(4).cipher_page;
    r.cipher_digits = {"6.png", "1.png", "3.png"};
    return r;
  }();
  start_finale(envelope_record);
  reach_task(envelope_record.criminal);
  auto& e = task<game::EnvelopeTask>();
  EXPECT_EQ(e.alphabet_page->image(), "alphabets-page.png");
  // The task counts its digits from 1 and the record from 0, so digit 1 is the record's first
  // entry, 6.png, and digit 3 its last, 3.png.
  EXPECT_EQ(e.cipher_digits[1]->image(), "6.png");
  EXPECT_EQ(e.cipher_digits[3]->image(), "3.png");
}

TEST_F(PuzzleTest, ATouchOnALoosePieceTakesItAndTheReleaseLeavesItWhereItWasDropped) {
  start();
  const Vec2 from = piece(3)->position();
  const Vec2 to{from.x + 40, from.y - 30};
  host->down(from.x, from.y);
  // The touch alone takes the piece, before any move.
  EXPECT_EQ(puzzle().piece_state[3], 1);
  host->move(to.x, to.y);
  EXPECT_NEAR(piece(3)->position().x, to.x, 0.01f);
  EXPECT_NEAR(piece(3)->position().y, to.y, 0.01f);
  host->up(to.x, to.y);
  EXPECT_EQ(puzzle().piece_state[3], 0);
  // A move with nothing held moves nothing.
  host->move(100, 100);
  EXPECT_NEAR(piece(3)->position().x, to.x, 0.01f);
  for (int i = 1; i <= 5; ++i) {
    // Piece 3 was checked above; the others must not have been caught by the same touch.
    if (i == 3) continue;
    EXPECT_EQ(puzzle().piece_state[i], 0) << i;
  }
}

TEST_F(PuzzleTest, APieceDroppedOnItsSlotStaysLooseUntilTheNextTouchPlacesIt) {
  start();
  const auto sounds = effects().size();
  // The drag ends with a release right on the slot, where the boxes overlap fully, and even that
  // does not place the piece.
  drag(piece(1)->position(), slot(1)->position());
  EXPECT_EQ(puzzle().piece_state[1], 0);
  EXPECT_TRUE(at(piece(1), slot(1)->position().x, slot(1)->position().y));
  EXPECT_FALSE(slot(1)->visible());
  // Half a second of frames passes without a touch: time alone does not place it either.
  frames(30);
  EXPECT_EQ(puzzle().piece_state[1], 0);

  tap(slot(1)->position());
  EXPECT_EQ(puzzle().piece_state[1], 2);
  EXPECT_TRUE(slot(1)->visible());
  EXPECT_TRUE(parked(piece(1)));
  EXPECT_EQ(effects().size(), sounds);  // no sound in the puzzle
  EXPECT_TRUE(parked(scene().match_label));
}

// Finds the x at which a box whose left edge is `left_of(x)` starts exactly at `edge`.
float x_touching(float guess, float edge, const std::function<float(float)>& left_of) {
  float x = guess;
  // Rounding can put the computed left edge a little off the wanted value, so x moves one float
  // step at a time, first down, then up. The 64 steps keep the loops finite, and the caller
  // asserts that the edge was really met.
  for (int i = 0; i < 64 && left_of(x) > edge; ++i) x = std::nextafter(x, -1e9f);
  for (int i = 0; i < 64 && left_of(x) < edge; ++i) x = std::nextafter(x, 1e9f);
  return x;
}

TEST_F(PuzzleTest, BoxesThatOnlyTouchAlongAnEdgeCountAsOverlapping) {
  start();
  Sprite* p = piece(2);
  const Rect s = slot(2)->bounding_box();
  const float half = p->bounding_box().size.width / 2;
  const float y = slot(2)->position().y;
  // Taps go to the lower half of the moved piece, clear of piece 1 lying above it.
  const float tap_y = y - p->bounding_box().size.height / 4;
  // This measures by moving the real sprite, so the piece stays at the last x tried and has to be
  // set again before each tap.
  const auto left_of = [&](float x) {
    p->set_position({x, y});
    return p->bounding_box().min_x();
  };
  // With the centre half a width right of the slot's right edge, the piece's left edge should lie
  // on that edge; the search then removes the rounding error.
  const float touching = x_touching(s.max_x() + half, s.max_x(), left_of);
  ASSERT_EQ(left_of(touching), s.max_x());
  const float apart = std::nextafter(touching, 1e9f);
  // One float step in x could be lost when the edge is computed, so the gap is checked before it
  // is relied on.
  ASSERT_GT(left_of(apart), s.max_x());

  // One step apart: the touch only takes the piece.
  p->set_position({apart, y});
  // Half of the half-width right of the centre is inside the piece and on the side away from the
  // slot. The tap takes and releases the piece, which brings its state back to 0.
  tap({apart + half / 2, tap_y});
  EXPECT_EQ(puzzle().piece_state[2], 0);
  EXPECT_FALSE(parked(p));

  // Edge on edge: placed.
  p->set_position({touching, y});
  tap({touching + half / 2, tap_y});
  EXPECT_EQ(puzzle().piece_state[2], 2);
  EXPECT_TRUE(parked(p));
  EXPECT_TRUE(slot(2)->visible());
}

TEST_F(PuzzleTest, APieceOnAnotherPiecesSlotIsNotPlacedAndCanBeTakenAgain) {
  start();
  // A piece and a foreign slot where the piece does not reach its own slot.
  int mover = 0, host_slot = 0;
  // Takes the first pair that fits. box_at gives the box the piece would have on the other slot
  // without moving it, and since numbers start at 1, a mover of 0 means that no pair was found.
  for (int i = 1; i <= 5 && !mover; ++i)
    for (int j = 1; j <= 5 && !mover; ++j)
      if (i != j && !box_at(piece(i), slot(j)->position()).intersects(slot(i)->bounding_box()))
        mover = i, host_slot = j;
  ASSERT_NE(mover, 0);

  drag(piece(mover)->position(), slot(host_slot)->position());
  tap(slot(host_slot)->position());
  EXPECT_EQ(puzzle().piece_state[mover], 0);
  EXPECT_EQ(puzzle().piece_state[host_slot], 0);
  EXPECT_FALSE(slot(host_slot)->visible());
  EXPECT_FALSE(slot(mover)->visible());
  EXPECT_FALSE(parked(piece(mover)));

  // The failed try has left the piece usable: the same drag and touch on its own slot place it.
  place_piece(piece(mover), slot(mover));
  EXPECT_EQ(puzzle().piece_state[mover], 2);
  EXPECT_TRUE(slot(mover)->visible());
}

TEST_F(PuzzleTest, ATouchWhereTwoLoosePiecesOverlapDragsBothTogether) {
  start();
  // Piece 2 laid partly over piece 1, away from both slots.
  const Vec2 p1 = piece(1)->position();
  drag(piece(2)->position(), {p1.x + 30, p1.y - 25});
  // These must hold before the grip: without an overlap no point lies on both pieces, and a piece
  // on its own slot would be placed by the touch instead of held.
  ASSERT_TRUE(piece(1)->bounding_box().intersects(piece(2)->bounding_box()));
  ASSERT_FALSE(overlaps_own_slot(1));
  ASSERT_FALSE(overlaps_own_slot(2));

  const Vec2 grip = middle_of_overlap(piece(1)->bounding_box(), piece(2)->bounding_box());
  const Vec2 drop{880, 150};
  host->down(grip.x, grip.y);
  // The touch does not stop at the upper piece; it takes each loose one under the point.
  EXPECT_EQ(puzzle().piece_state[1], 1);
  EXPECT_EQ(puzzle().piece_state[2], 1);
  host->move(drop.x, drop.y);
  host->up(drop.x, drop.y);
  // Both centres end on the drop point. The offset of (30, -25) between them is gone, because a
  // held piece takes the touch's position and keeps no distance from it.
  for (int i : {1, 2}) {
    EXPECT_EQ(puzzle().piece_state[i], 0) << i;
    EXPECT_NEAR(piece(i)->position().x, drop.x, 0.01f) << i;
    EXPECT_NEAR(piece(i)->position().y, drop.y, 0.01f) << i;
  }
}

TEST_F(PuzzleTest, TheTouchThatPlacesTheFifthPieceShowsTheResultAndLaterTouchesChangeNothing) {
  // In case 3 the left candidate is the criminal.
  for (const PickOutcome& o : pick_outcomes(Side::kLeft)) {
    SCOPED_TRACE(o.label);
    game::reset_progress();
    start(o.pick);
    FinaleScene& s = scene();
    for (int i = 1; i <= 4; ++i) place_piece(piece(i), slot(i));
    drag(piece(5)->position(), slot(5)->position());
    // All five lie on their slots now, but the fifth is only dropped, so no verdict may be pending
    // yet.
    EXPECT_FALSE(s.is_scheduled(&FinaleScene::arrest_come));
    EXPECT_FALSE(s.is_scheduled(&FinaleScene::case_failed));
    tap(slot(5)->position());
    const Sprite* label = s.outcome_label(o.pick);
    EXPECT_EQ(label->image(), o.label);
    EXPECT_TRUE(at(label, 512, 384));  // at once, no flight
    EXPECT_TRUE(parked(s.outcome_label(game::other_side(o.pick))));
    // The 3 in element 1 marks the whole puzzle as finished, so it replaces that piece's own 2.
    EXPECT_EQ(puzzle().piece_state[1], 3);
    EXPECT_EQ(s.is_scheduled(&FinaleScene::arrest_come), o.arrest);
    EXPECT_EQ(s.is_scheduled(&FinaleScene::case_failed), !o.arrest);
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(slot(i)->visible()) << i;

    tap({512, 384});
    tap(slot(2)->position());
    EXPECT_EQ(puzzle().piece_state[1], 3);
    wait(2.0);
    if (o.arrest) {
      EXPECT_TRUE(at(s.arrest_button, 300, 200));
      EXPECT_TRUE(parked(label));
      // The arrest clears the puzzle away but keeps the panel, which the failed result parks.
      for (int i = 1; i <= 5; ++i) EXPECT_TRUE(parked(slot(i))) << i;
      EXPECT_TRUE(at(s.suspect_panel, 512, 384));
    } else {
      EXPECT_TRUE(parked(label));
      EXPECT_TRUE(parked(s.suspect_panel));
      EXPECT_EQ(s.failed_title->running_action_count(), 1u);
    }
  }
}

TEST_F(PuzzleTest, ParkLists) {
  start();
  FinaleScene& s = scene();
  PuzzleTask& t = puzzle();
  // The slots come first and in order, since the comparison below depends on it. The loose pieces
  // are in neither list: placing has parked them before a verdict can come.
  std::vector<Node*> arrest(t.puzzle_slots.begin(), t.puzzle_slots.end());
  arrest.insert(arrest.end(), {t.task_prompt, s.match_label});
  std::vector<Node*> fail(t.puzzle_slots.begin(), t.puzzle_slots.end());
  fail.insert(fail.end(),
              {s.suspect_panel, s.left_box, s.right_box, s.left_candidate, t.task_prompt, s.no_match_label});
  EXPECT_EQ(t.arrest_park_list(), arrest);
  EXPECT_EQ(t.fail_park_list(), fail);
}

}  // namespace
}  // namespace dusk::test
