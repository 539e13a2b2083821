#include "game/finale/sentence_task.h"

#include "game/finale/piece_drag.h"

namespace dusk::game {

namespace {
constexpr double kVerdictDelay = 2.0;  // from the touch that places the fourth sentence piece
constexpr std::int32_t kComplete = 3;
constexpr std::uint8_t kFaint = 80;
}  // namespace

// Case 5's initialisation writes the build traces "l5-2-2" to "l5-2-6" among its nodes.
void SentenceTask::build_nodes(TaskSite site) {
  FinaleScene& s = scene();
  switch (site) {
    case TaskSite::kAfterEvidencePanel:
      s.log_line("l5-2-2");
      break;
    case TaskSite::kAfterBoxes:
      task_prompt = s.add_parked("task_prompt", s.record().task_prompt);
      build_parked(s, puzzle_slots, "puzzle_slots", kCase5Picture, [&](int i) {
        puzzle_slots[i]->set_visible(false);
        if (i == 3) s.log_line("l5-2-3");
      });
      build_parked(s, puzzle_pieces, "puzzle_pieces", kCase5Picture, [&](int i) {
        if (i == 3) s.log_line("l5-2-4");
      });
      build_parked(s, sentence_slots, "sentence_slots", kCase5Sentence, [&](int i) {
        sentence_slots[i]->set_visible(false);
        sentence_slots[i]->set_opacity(kFaint);
      });
      build_parked(s, sentence_pieces, "sentence_pieces", kCase5Sentence, [&](int i) {
        if (i == 1) s.log_line("l5-2-5");
      });
      break;
    case TaskSite::kAfterCandidates:
      s.log_line("l5-2-6");
      break;
    case TaskSite::kAfterChoosePrompt:
      break;
  }
}

// The same for both picks. The sentence pieces are on the screen from here on, but nothing
// tests them until the picture is whole.
void SentenceTask::start() {
  FinaleScene& s = scene();
  FinaleScene::park_node(s.left_candidate);
  FinaleScene::park_node(s.right_candidate);
  s.place(task_prompt, 512, 620);
  lay_out(s, PieceSet<5>{puzzle_slots, puzzle_pieces, piece_state}, kCase5Picture);
  lay_out(s, PieceSet<4>{sentence_slots, sentence_pieces, sentence_state}, kCase5Sentence);
}

void SentenceTask::on_tap() {
  FinaleScene& s = scene();
  touch_pieces(s, PieceSet<5>{puzzle_slots, puzzle_pieces, piece_state});
  // From the touch that places the fifth picture piece on, which can already take a
  // sentence piece lying under the point.
  if (all_placed(piece_state)) {
    for (Sprite* slot : sentence_slots) slot->set_visible(true);
    touch_pieces(s, PieceSet<4>{sentence_slots, sentence_pieces, sentence_state});
  }
  if (!all_placed(sentence_state)) return;
  sentence_state[1] = kComplete;
  show_outcome(s, kVerdictDelay);
}

void SentenceTask::on_drag() {
  drag_pieces(scene(), PieceSet<5>{puzzle_slots, puzzle_pieces, piece_state});
  drag_pieces(scene(), PieceSet<4>{sentence_slots, sentence_pieces, sentence_state});
}

void SentenceTask::on_release() {
  release_pieces(PieceSet<5>{puzzle_slots, puzzle_pieces, piece_state});
  release_pieces(PieceSet<4>{sentence_slots, sentence_pieces, sentence_state});
}

std::vector<Node*> SentenceTask::arrest_park_list() const {
  std::vector<Node*> out(sentence_pieces.begin(), sentence_pieces.end());
  out.insert(out.end(), puzzle_slots.begin(), puzzle_slots.end());
  out.insert(out.end(), sentence_slots.begin(), sentence_slots.end());
  out.push_back(task_prompt);
  out.push_back(scene().match_label);
  return out;
}

std::vector<Node*> SentenceTask::fail_park_list() const {
  const FinaleScene& s = scene();
  std::vector<Node*> out(puzzle_slots.begin(), puzzle_slots.end());
  out.insert(out.end(), sentence_pieces.begin(), sentence_pieces.end());
  out.insert(out.end(), sentence_slots.begin(), sentence_slots.end());
  out.insert(out.end(), {s.suspect_panel, s.left_box, s.right_box, s.left_candidate, task_prompt, s.no_match_label});
  return out;
}

// The picture first; the sentence pieces come into reach once it is whole.
std::optional<EvidenceTask::SolveTouch> SentenceTask::next_solve_touch() const {
  if (auto t = next_piece_touch(puzzle_slots, puzzle_pieces, piece_state)) return t;
  return next_piece_touch(sentence_slots, sentence_pieces, sentence_state);
}

double SentenceTask::verdict_delay() const { return kVerdictDelay; }

}  // namespace dusk::game
