#pragma once

#include <cstdint>

#include "engine/scene/sprite.h"
#include "game/finale/evidence_task.h"
#include "game/level/numbered.h"

namespace dusk::game {

// A sealed envelope blinks beside the picked candidate; one tap opens it onto the record's page
// of alphabets with its three numbers (1, 3 and 6 in case 4), and the same touch shows the
// outcome label. The
// numbers are shown, not entered: the pick alone decides.
class EnvelopeTask final : public EvidenceTask {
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

  // 0 not opened, 1 opened on this touch, 2 outcome started (within the same touch).
  std::int32_t envelope_state = 0;

  Sprite* envelope = nullptr;
  Sprite* alphabet_page = nullptr;
  Numbered<Sprite*, 3> cipher_digits;  // the record's digits, invisible until opened
};

}  // namespace dusk::game
