/*
 * Creates the evidence task that a case record names and gives the tasks their common steps:
 * building and showing the prompt, and moving the picked candidate into the left box.
 */
#include "game/finale/evidence_task.h"

#include "game/finale/envelope_task.h"
#include "game/finale/finale_scene.h"
#include "game/finale/magnifier_task.h"
#include "game/finale/puzzle_task.h"
#include "game/finale/sentence_task.h"

namespace dusk::game {

void EvidenceTask::build_prompt() {
  FinaleScene& s = scene();
  task_prompt = s.add_parked("task_prompt", s.record().task_prompt);
}

void EvidenceTask::show_prompt() { scene().place(task_prompt, 512, 620); }

Side EvidenceTask::put_pick_in_left_box() {
  FinaleScene& s = scene();
  // Needs a pick already made: pick_step sets its flag before it calls start, and with neither
  // flag set this would answer right.
  const Side picked = s.picked_left == 1 ? Side::kLeft : Side::kRight;
  s.place(s.left_box, 250, 384);
  s.place(s.right_box, 700, 384);
  s.place(s.candidate(picked), 250, 384);
  FinaleScene::park_node(s.candidate(other_side(picked)));
  return picked;
}

std::unique_ptr<EvidenceTask> make_evidence_task(FinaleScene& scene, const CaseRecord& record) {
  switch (record.task) {
    case TaskKind::kPuzzle:
      return std::make_unique<PuzzleTask>(scene);
    case TaskKind::kEnvelope:
      return std::make_unique<EnvelopeTask>(scene);
    case TaskKind::kSentence:
      return std::make_unique<SentenceTask>(scene);
    case TaskKind::kMagnifier:
      // Leaves the switch for the return below, which also covers a value outside the enum.
      break;
  }
  return std::make_unique<MagnifierTask>(scene);
}

}  // namespace dusk::game
