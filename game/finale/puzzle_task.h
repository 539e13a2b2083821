#pragma once

#include "game/finale/assembly_task.h"

namespace dusk::game {

// Case 3: the picture alone; piece_state[1] becomes 3 when it is complete.
class PuzzleTask final : public AssemblyTask {
 public:
  explicit PuzzleTask(FinaleScene& scene) : AssemblyTask(scene, kCase3Picture) {}

  void build_nodes(TaskSite site) override;
  void on_tap() override;
  std::vector<Node*> arrest_park_list() const override;
  std::vector<Node*> fail_park_list() const override;
};

}  // namespace dusk::game
