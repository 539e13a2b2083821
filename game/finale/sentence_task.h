#pragma once

#include <cstdint>

#include "engine/sprite.h"
#include "game/finale/evidence_task.h"
#include "game/level/numbered.h"

namespace dusk::game {

// Case 5, in two stages: the five-piece evidence picture as in case 3, then, once it is
// whole, four sentence pieces dragged onto four faint slots in a row. When the fourth is
// placed the outcome label shows at once and the verdict follows 2.0 s later; the pick alone
// decides.
class SentenceTask final : public EvidenceTask {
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

  Numbered<std::int32_t, 5> piece_state;  // picture pieces: 0 idle, 1 dragged, 2 placed
  // Sentence pieces, the same; sentence_state[1] becomes 3 when the sentence is complete.
  Numbered<std::int32_t, 4> sentence_state;

  Sprite* task_prompt = nullptr;
  Numbered<Sprite*, 5> puzzle_slots;  // invisible until their piece is placed
  Numbered<Sprite*, 5> puzzle_pieces;
  Numbered<Sprite*, 4> sentence_slots;  // opacity 80, shown once the picture is whole
  Numbered<Sprite*, 4> sentence_pieces;
};

}  // namespace dusk::game
