#pragma once

#include <cstdint>

#include "engine/scene/sprite.h"
#include "game/finale/evidence_task.h"

namespace dusk::game {

// The picked candidate beside the record's scanned evidence (a shoe print, a driving licence),
// and one tap on the magnifying glass that scans for seven seconds. The pick alone
// decides the match: the criminal always matches, the other candidate never does.
class MagnifierTask final : public EvidenceTask {
 public:
  using EvidenceTask::EvidenceTask;

  void build_nodes(TaskSite site) override;
  void start() override;
  void on_tap() override;
  std::vector<Node*> arrest_park_list() const override;
  std::vector<Node*> fail_park_list() const override;
  std::optional<SolveTouch> next_solve_touch() const override;
  double verdict_delay() const override;
  static void add_assets(const CaseRecord& record, std::vector<std::string>& out);

  std::int32_t magnifier_used = 0;  // 1 once the glass has been tapped: one scan per finale

  Sprite* scan_evidence = nullptr;
  Sprite* magnifier = nullptr;  // the only tappable node of the task
};

}  // namespace dusk::game
