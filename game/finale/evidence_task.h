#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "game/finale/case_records.h"

namespace dusk::game {

class FinaleScene;

// Where in the finale's node creation order a task puts its own nodes; nodes of the flow
// itself come between these places.
enum class TaskSite {
  kAfterEvidencePanel,  // right after evidence_panel
  kAfterBoxes,          // after left_box and right_box, before the candidates
  kAfterCandidates,     // after right_candidate, before choose_prompt
  kAfterChoosePrompt,   // after choose_prompt, before the result labels
};

// A case's evidence task: what happens between the candidate pick and the verdict. It plugs
// into the finale flow at four points:
//   1. task nodes    build_nodes() at each site, all created parked; result_label_z();
//   2. task start    start(), after the common pick step (sound, pick flag, title parked);
//   3. task taps     on_tap() in the tap dispatcher after both candidate tests and before the
//                    arrest button; on_drag() on touch move, on_release() on touch end;
//   4. task outcome  the task shows its result label and arms exactly one verdict timer
//                    through FinaleScene::arm_verdict, and names what the verdict parks.
// The task's state words live in the task; the scene owns it and its nodes.
class EvidenceTask {
 public:
  explicit EvidenceTask(FinaleScene& scene) : scene_(scene) {}
  virtual ~EvidenceTask() = default;
  EvidenceTask(const EvidenceTask&) = delete;
  EvidenceTask& operator=(const EvidenceTask&) = delete;

  virtual void build_nodes(TaskSite site) = 0;
  // z-order of match_label and no_match_label: above the pieces in the puzzle tasks.
  virtual int result_label_z() const { return 10; }

  virtual void start() = 0;

  virtual void on_tap() = 0;
  virtual void on_drag() {}
  virtual void on_release() {}

  // Parked by arrest_come (the criminal was picked) and by case_failed (the other one).
  virtual std::vector<Node*> arrest_park_list() const = 0;
  virtual std::vector<Node*> fail_park_list() const = 0;

  // The task plays itself, for the solver and the tests: the next touch towards its outcome,
  // read from its own state (a tap at `at`, or a drag from `at` to `drag_to`: down, one move,
  // up), or nothing once the outcome is armed.
  struct SolveTouch {
    Vec2 at;
    std::optional<Vec2> drag_to;
  };
  virtual std::optional<SolveTouch> next_solve_touch() const = 0;
  // How long after the touch that completes the task its verdict timer runs.
  virtual double verdict_delay() const = 0;

  Sprite* task_prompt = nullptr;  // every task has one, at (512, 620) from the task start

 protected:
  FinaleScene& scene() const { return scene_; }
  void build_prompt();
  void show_prompt();
  // The picked candidate goes into the left box, the other one is parked; the right box is
  // left for the task's evidence. Returns the picked side.
  Side put_pick_in_left_box();

 private:
  FinaleScene& scene_;
};

// The task a case record names, bound to its scene.
std::unique_ptr<EvidenceTask> make_evidence_task(FinaleScene& scene, const CaseRecord& record);
// The files the task of `record` loads: its own and those the record gives it.
void add_evidence_task_assets(const CaseRecord& record, std::vector<std::string>& out);

}  // namespace dusk::game
