#pragma once

#include <cstdint>

#include "engine/sprite.h"
#include "game/finale/evidence_task.h"
#include "game/level/numbered.h"

namespace dusk::game {

// Case 3: a picture cut into five loose pieces, dragged onto five invisible slots. When the
// fifth is placed the outcome label shows at once and the verdict follows 2.0 s later; the
// puzzle cannot be failed, the pick alone decides.
class PuzzleTask final : public EvidenceTask {
 public:
  using EvidenceTask::EvidenceTask;

  void build_nodes(TaskSite site) override;
  int result_label_z() const override { return 15; }
  void start() override;
  void on_tap() override;
  void on_drag() override;
  void on_release() override;
  std::vector<Node*> arrest_park_list() const override;
  std::vector<Node*> fail_park_list() const override;
  std::optional<SolveTouch> next_solve_touch() const override;
  double verdict_delay() const override;

  // 0 idle, 1 dragged, 2 placed; piece_state[1] becomes 3 when the puzzle is complete, so
  // the completion test passes once.
  Numbered<std::int32_t, 5> piece_state;

  Sprite* task_prompt = nullptr;
  Numbered<Sprite*, 5> puzzle_slots;  // invisible until their piece is placed
  Numbered<Sprite*, 5> puzzle_pieces;
};

}  // namespace dusk::game
