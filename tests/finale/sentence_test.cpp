// Case 5: the evidence picture in five pieces, then the four-piece sentence.
#include "game/app/progress.h"
#include "game/finale/puzzle_geometry.h"
#include "game/finale/sentence_task.h"
#include "tests/finale/finale_fixture.h"

namespace dusk::test {
namespace {

// Plays case 5's two stages by touch: five picture pieces, tracked in piece_state, and then four
// words, tracked in sentence_state with the same 0 loose, 1 held and 2 placed. The words ignore
// touches until the fifth picture piece is placed; that touch shows their faint slots and can take
// a word as well. So start() comes first, then place_picture(5), then the words. The fourth word
// sets sentence_state[1] to 3, shows the label and sets one verdict timer.
const game::PicturePieces& kCase5Picture = game::case_record(5).picture;
const game::SentencePieces& kCase5Sentence = game::case_record(5).sentence;
using game::SentenceTask;

class SentenceTest : public FinaleTest {
 protected:
  SentenceTask& sentence() { return task<SentenceTask>(); }
  void start(Side side = Side::kRight) {
    start_finale(5);
    reach_task(side);
  }
  void place_picture(int up_to) {
    // Places the pieces in order from 1. With 4 the picture is one piece short and the words stay
    // dead; with 5 they come alive.
    for (int i = 1; i <= up_to; ++i) place_piece(sentence().puzzle_pieces[i], sentence().puzzle_slots[i]);
  }
  Sprite* word(int j) { return sentence().sentence_pieces[j]; }
  Sprite* word_slot(int j) { return sentence().sentence_slots[j]; }
};

TEST_F(SentenceTest, TaskStartLaysOutBothSetsAndKeepsTheSentenceSlotsHidden) {
  for (Side side : {Side::kLeft, Side::kRight}) {
    SCOPED_TRACE(side == Side::kLeft ? "left" : "right");
    game::reset_progress();
    start(side);
    FinaleScene& s = scene();
    SentenceTask& t = sentence();
    EXPECT_TRUE(parked(s.left_candidate));
    EXPECT_TRUE(parked(s.right_candidate));
    EXPECT_TRUE(at(s.suspect_panel, 512, 384));
    EXPECT_TRUE(at(t.task_prompt, 512, 620));
    EXPECT_EQ(t.task_prompt->image(), "set-this-sentence-correctly.png");
    for (int i = 1; i <= 5; ++i) {
      const game::PieceSpot& spot = kCase5Picture[static_cast<std::size_t>(i - 1)];
      EXPECT_TRUE(at(t.puzzle_slots[i], spot.slot.x, spot.slot.y)) << i;
      EXPECT_FALSE(t.puzzle_slots[i]->visible()) << i;
      EXPECT_TRUE(at(t.puzzle_pieces[i], spot.start.x, spot.start.y)) << i;
      EXPECT_EQ(t.puzzle_pieces[i]->image(), "evidence-part-" + std::to_string(i) + ".png");
      EXPECT_FALSE(t.puzzle_pieces[i]->bounding_box().intersects(t.puzzle_slots[i]->bounding_box())) << i;
    }
    // A word's number is its place in the record, not the number in its image name: word 1 shows
    // part 3, and word 3 shows part 1.
    const char* words[] = {"sentence-part-3.png", "sentence-part-4.png", "sentence-part-1.png", "sentence-part-2.png"};
    for (int j = 1; j <= 4; ++j) {
      const game::PieceSpot& spot = kCase5Sentence[static_cast<std::size_t>(j - 1)];
      EXPECT_TRUE(at(word_slot(j), spot.slot.x, spot.slot.y)) << j;
      // The four slots form one row.
      EXPECT_FLOAT_EQ(word_slot(j)->position().y, 230);
      EXPECT_FALSE(word_slot(j)->visible()) << j;
      // The slots are faint, 80 of 255, even while hidden, so making them visible is enough to
      // show them as outlines.
      EXPECT_EQ(word_slot(j)->opacity(), 80);
      EXPECT_TRUE(at(word(j), spot.start.x, spot.start.y)) << j;
      EXPECT_TRUE(word(j)->visible()) << j;
      EXPECT_EQ(word(j)->image(), words[j - 1]);
      EXPECT_EQ(word_slot(j)->image(), words[j - 1]);
      // A word that began on its own slot could be placed by the first touch meant to take it.
      EXPECT_FALSE(word(j)->bounding_box().intersects(word_slot(j)->bounding_box())) << j;
    }
    EXPECT_EQ(s.match_label->z_order(), 15);
  }
}

TEST_F(SentenceTest, SentencePiecesAreDeadBeforeThePictureIsWhole) {
  start();
  place_picture(4);
  const Vec2 start = word(1)->position();
  // Tries the whole sequence that would place a live word: drag, then a touch on the slot. The
  // last tap tries to take the word where it still lies.
  drag(start, word_slot(1)->position());
  tap(word_slot(1)->position());
  tap(start);
  EXPECT_TRUE(at(word(1), start.x, start.y));
  for (int j = 1; j <= 4; ++j) {
    EXPECT_EQ(sentence().sentence_state[j], 0) << j;
    EXPECT_FALSE(word_slot(j)->visible()) << j;
  }
}

TEST_F(SentenceTest, TheTouchThatCompletesThePictureShowsTheFaintSlotsAndCanTakeAWord) {
  start();
  place_picture(4);
  SentenceTask& t = sentence();
  // The fifth piece is dropped but not yet placed, so the next touch is the one that completes the
  // picture.
  drag(t.puzzle_pieces[5]->position(), t.puzzle_slots[5]->position());
  // A word lying under the same point, away from its own slot.
  const Vec2 point = t.puzzle_slots[5]->position();
  // Set directly, because a drag cannot move a word at this stage.
  word(2)->set_position(point);
  ASSERT_FALSE(word(2)->bounding_box().intersects(word_slot(2)->bounding_box()));

  // Only the press, without a release, so that the held state can be seen. In this one touch the
  // piece is placed, the slots appear and word 2 is taken, which needs the picture to be finished
  // before the words are tested.
  host->down(point.x, point.y);
  EXPECT_EQ(t.piece_state[5], 2);
  for (int j = 1; j <= 4; ++j) {
    EXPECT_TRUE(word_slot(j)->visible()) << j;
    EXPECT_EQ(word_slot(j)->opacity(), 80) << j;
  }
  EXPECT_EQ(t.sentence_state[2], 1);
  const Vec2 drop{900, 120};
  host->move(drop.x, drop.y);
  host->up(drop.x, drop.y);
  // The release leaves the word loose at the drop point, as with a word taken by a touch of its
  // own.
  EXPECT_EQ(t.sentence_state[2], 0);
  EXPECT_TRUE(at(word(2), drop.x, drop.y));
}

TEST_F(SentenceTest, WordsArePlacedOnlyOnTheirOwnSlotAndOnlyByTheNextTouch) {
  start();
  place_picture(5);
  SentenceTask& t = sentence();

  // Dropped exactly on its slot: loose until the next tap, which makes the slot opaque.
  drag(word(1)->position(), word_slot(1)->position());
  EXPECT_EQ(t.sentence_state[1], 0);
  EXPECT_EQ(word_slot(1)->opacity(), 80);
  tap(word_slot(1)->position());
  EXPECT_EQ(t.sentence_state[1], 2);
  // A placed word is told from an empty slot by opacity alone, 255 against 80, since the slots are
  // all visible by now.
  EXPECT_EQ(word_slot(1)->opacity(), 255);
  EXPECT_TRUE(parked(word(1)));
  for (int j = 2; j <= 4; ++j) EXPECT_EQ(word_slot(j)->opacity(), 80) << j;

  // On another word's slot (clear of its own): not placed, and it can be taken again.
  int mover = 0, other = 0;
  // Starts at 2 because word 1 is already placed. The pair must keep the moved word clear of its
  // own slot, or the tap would rightly place it.
  for (int j = 2; j <= 4 && !mover; ++j)
    for (int k = 2; k <= 4 && !mover; ++k)
      if (j != k && !box_at(word(j), word_slot(k)->position()).intersects(word_slot(j)->bounding_box()))
        mover = j, other = k;
  ASSERT_NE(mover, 0);
  drag(word(mover)->position(), word_slot(other)->position());
  tap(word_slot(other)->position());
  EXPECT_EQ(t.sentence_state[mover], 0);
  // The slot's own word is untouched too: a foreign word on the slot does not count for it.
  EXPECT_EQ(t.sentence_state[other], 0);
  EXPECT_EQ(word_slot(other)->opacity(), 80);
  EXPECT_FALSE(parked(word(mover)));
  place_piece(word(mover), word_slot(mover));
  EXPECT_EQ(t.sentence_state[mover], 2);
  EXPECT_EQ(word_slot(mover)->opacity(), 255);
  // Two words still loose: no result yet.
  EXPECT_EQ(t.sentence_state[1], 2);
  EXPECT_FALSE(scene().is_scheduled(&FinaleScene::arrest_come));
}

TEST_F(SentenceTest, TheFourthWordShowsTheResultAtOnceAndLaterTouchesChangeNothing) {
  // In case 5 the right candidate is the criminal.
  for (const PickOutcome& o : pick_outcomes(Side::kRight)) {
    SCOPED_TRACE(o.label);
    game::reset_progress();
    start(o.pick);
    place_picture(5);
    FinaleScene& s = scene();
    SentenceTask& t = sentence();
    for (int j = 1; j <= 3; ++j) place_piece(word(j), word_slot(j));
    // Three words are not enough for a verdict, even with the picture whole.
    EXPECT_FALSE(s.is_scheduled(&FinaleScene::arrest_come));
    EXPECT_FALSE(s.is_scheduled(&FinaleScene::case_failed));
    place_piece(word(4), word_slot(4));
    const Sprite* label = s.outcome_label(o.pick);
    EXPECT_EQ(label->image(), o.label);
    EXPECT_TRUE(at(label, 512, 384));
    EXPECT_EQ(t.sentence_state[1], 3);
    // The finish is marked in sentence_state[1] only; the picture's states all stay at 2, where
    // the puzzle of case 3 turns piece_state[1] to 3.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(t.piece_state[i], 2) << i;
    EXPECT_EQ(s.is_scheduled(&FinaleScene::arrest_come), o.arrest);
    EXPECT_EQ(s.is_scheduled(&FinaleScene::case_failed), !o.arrest);

    // Touches after the finish, on a filled slot and on the label, must not change the finished
    // mark.
    tap(word_slot(2)->position());
    tap({512, 384});
    EXPECT_EQ(t.sentence_state[1], 3);
    wait(2.0);
    // Either verdict clears both sets of slots, the prompt and the label; only the panel differs
    // between the two.
    for (const Sprite* n : t.sentence_slots) EXPECT_TRUE(parked(n));
    for (const Sprite* n : t.puzzle_slots) EXPECT_TRUE(parked(n));
    EXPECT_TRUE(parked(t.task_prompt));
    EXPECT_TRUE(parked(label));
    if (o.arrest) {
      EXPECT_TRUE(at(s.arrest_button, 300, 200));
      EXPECT_TRUE(at(s.suspect_panel, 512, 384));
    } else {
      EXPECT_TRUE(parked(s.suspect_panel));
      EXPECT_EQ(s.failed_title->running_action_count(), 1u);
    }
  }
}

TEST_F(SentenceTest, ParkLists) {
  start();
  FinaleScene& s = scene();
  SentenceTask& t = sentence();
  // The arrest list begins with the words and the fail list with the picture slots. The comparison
  // is by order, so the two are built separately. The picture pieces are in neither, as each was
  // parked when it was placed.
  std::vector<Node*> arrest(t.sentence_pieces.begin(), t.sentence_pieces.end());
  arrest.insert(arrest.end(), t.puzzle_slots.begin(), t.puzzle_slots.end());
  arrest.insert(arrest.end(), t.sentence_slots.begin(), t.sentence_slots.end());
  arrest.insert(arrest.end(), {t.task_prompt, s.match_label});
  std::vector<Node*> fail(t.puzzle_slots.begin(), t.puzzle_slots.end());
  fail.insert(fail.end(), t.sentence_pieces.begin(), t.sentence_pieces.end());
  fail.insert(fail.end(), t.sentence_slots.begin(), t.sentence_slots.end());
  fail.insert(fail.end(),
              {s.suspect_panel, s.left_box, s.right_box, s.left_candidate, t.task_prompt, s.no_match_label});
  EXPECT_EQ(t.arrest_park_list(), arrest);
  EXPECT_EQ(t.fail_park_list(), fail);
}

}  // namespace
}  // namespace dusk::test
