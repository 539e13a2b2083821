/*
 * Sends each touch to the shared piece code and completes the task once all five pieces are
 * placed; the park lists name what each verdict clears.
 */
#include "game/finale/puzzle_task.h"

namespace dusk::game {

void PuzzleTask::build_nodes(TaskSite site) {
  if (site == TaskSite::kAfterBoxes) build_picture([](int) {}, [](int) {});
}

void PuzzleTask::on_tap() {
  touch_pieces(scene(), picture());
  // Completion turns piece_state[1] into 3, which all_placed rejects, so later taps cannot
  // complete again.
  if (all_placed(piece_state)) complete(piece_state[1]);
}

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

}  // namespace dusk::game
