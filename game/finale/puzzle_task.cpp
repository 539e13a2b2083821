#include "game/finale/puzzle_task.h"

#include "game/finale/piece_drag.h"

namespace dusk::game {

namespace {
constexpr double kVerdictDelay = 2.0;  // from the touch that places the fifth piece
constexpr std::int32_t kComplete = 3;
}  // namespace

void PuzzleTask::build_nodes(TaskSite site) {
  if (site != TaskSite::kAfterBoxes) return;
  FinaleScene& s = scene();
  task_prompt = s.add_parked("task_prompt", s.record().task_prompt);
  build_parked(s, puzzle_slots, "puzzle_slots", kCase3Picture, [this](int i) { puzzle_slots[i]->set_visible(false); });
  build_parked(s, puzzle_pieces, "puzzle_pieces", kCase3Picture, [](int) {});
}

// The same for both picks: no candidate stays on the screen, suspect_panel stays behind.
void PuzzleTask::start() {
  FinaleScene& s = scene();
  FinaleScene::park_node(s.left_candidate);
  FinaleScene::park_node(s.right_candidate);
  s.place(task_prompt, 512, 620);
  lay_out(s, PieceSet<5>{puzzle_slots, puzzle_pieces, piece_state}, kCase3Picture);
}

void PuzzleTask::on_tap() {
  FinaleScene& s = scene();
  touch_pieces(s, PieceSet<5>{puzzle_slots, puzzle_pieces, piece_state});
  if (!all_placed(piece_state)) return;
  piece_state[1] = kComplete;
  show_outcome(s, kVerdictDelay);
}

void PuzzleTask::on_drag() { drag_pieces(scene(), PieceSet<5>{puzzle_slots, puzzle_pieces, piece_state}); }

void PuzzleTask::on_release() { release_pieces(PieceSet<5>{puzzle_slots, puzzle_pieces, piece_state}); }

std::vector<Node*> PuzzleTask::arrest_park_list() const {
  std::vector<Node*> out(puzzle_slots.begin(), puzzle_slots.end());
  out.push_back(task_prompt);
  out.push_back(scene().match_label);
  return out;
}

std::vector<Node*> PuzzleTask::fail_park_list() const {
  const FinaleScene& s = scene();
  std::vector<Node*> out(puzzle_slots.begin(), puzzle_slots.end());
  out.insert(out.end(), {s.suspect_panel, s.left_box, s.right_box, s.left_candidate, task_prompt, s.no_match_label});
  return out;
}

std::optional<EvidenceTask::SolveTouch> PuzzleTask::next_solve_touch() const {
  return next_piece_touch(puzzle_slots, puzzle_pieces, piece_state);
}

double PuzzleTask::verdict_delay() const { return kVerdictDelay; }

}  // namespace dusk::game
