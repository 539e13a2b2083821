/*
 * Holds the steps that the evidence tasks share and the table that turns a record's task kind into
 * a task object and its file list. Creation and asset listing both look up the row through
 * task_type(), so they agree on the task even for a kind outside the table.
 */
#include "game/finale/evidence_task.h"

#include <iterator>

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
  // Without a left pick this answers right, so the pick flag must be set first; pick_step() does
  // so before start().
  const Side picked = s.picked_left == 1 ? Side::kLeft : Side::kRight;
  s.place(s.left_box, 250, 384);
  s.place(s.right_box, 700, 384);
  s.place(s.candidate(picked), 250, 384);
  // This makes the pick final: the dispatcher still tests the unpicked candidate, even later in
  // the same touch.
  FinaleScene::park_node(s.candidate(other_side(picked)));
  return picked;
}

namespace {

// Every task kind: how to make it and which files it loads.
struct TaskType {
  TaskKind kind;
  std::unique_ptr<EvidenceTask> (*make)(FinaleScene& scene);
  void (*add_assets)(const CaseRecord& record, std::vector<std::string>& out);
};

template <class Task>
std::unique_ptr<EvidenceTask> make_task(FinaleScene& scene) {
  return std::make_unique<Task>(scene);
}

constexpr TaskType kTaskTypes[] = {
    {TaskKind::kMagnifier, make_task<MagnifierTask>, MagnifierTask::add_assets},
    {TaskKind::kPuzzle, make_task<PuzzleTask>, PuzzleTask::add_assets},
    {TaskKind::kEnvelope, make_task<EnvelopeTask>, EnvelopeTask::add_assets},
    {TaskKind::kSentence, make_task<SentenceTask>, SentenceTask::add_assets},
};
// task_type() uses the kind as an index, so order matters as well as length: kEnvelope has value 2
// and must be the third row.
constexpr bool one_row_per_kind() {
  if (std::size(kTaskTypes) != static_cast<std::size_t>(kTaskKindCount)) return false;
  for (std::size_t i = 0; i < std::size(kTaskTypes); ++i)
    if (kTaskTypes[i].kind != static_cast<TaskKind>(i)) return false;
  return true;
}
static_assert(one_row_per_kind(), "kTaskTypes has the row of each task kind at its place");

// A kind outside the table (a corrupt record) plays the magnifier, the first task.
const TaskType& task_type(TaskKind kind) {
  // A negative kind becomes a huge unsigned value, so the one upper bound check catches it too.
  const auto i = static_cast<std::size_t>(kind);
  return i < std::size(kTaskTypes) ? kTaskTypes[i] : kTaskTypes[0];
}

}  // namespace

// FinaleScene calls this while it is being constructed, when its node pointers are still null; a
// task's constructor may only keep the reference.
std::unique_ptr<EvidenceTask> make_evidence_task(FinaleScene& scene, const CaseRecord& record) {
  return task_type(record.task).make(scene);
}

void add_evidence_task_assets(const CaseRecord& record, std::vector<std::string>& out) {
  task_type(record.task).add_assets(record, out);
}

}  // namespace dusk::game
