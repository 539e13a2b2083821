#pragma once

#include "game/finale/assembly_task.h"

namespace dusk::game {

// The picture alone; piece_state[1] becomes 3 when it is complete.
class PuzzleTask final : public AssemblyTask {
 public:
  using AssemblyTask::AssemblyTask;
  static void add_assets(const CaseRecord& record, std::vector<std::string>& out) { add_picture_assets(record, out); }

  void build_nodes(TaskSite site) override;
  void on_tap() override;
  std::vector<Node*> arrest_park_list() const override;
  std::vector<Node*> fail_park_list() const override;
};

}  // namespace dusk::game
