#include "game/finale/evidence_task.h"

#include "game/finale/envelope_task.h"
#include "game/finale/magnifier_task.h"
#include "game/finale/puzzle_task.h"
#include "game/finale/sentence_task.h"

namespace dusk::game {

std::unique_ptr<EvidenceTask> make_evidence_task(FinaleScene& scene, const CaseRecord& record) {
  switch (record.task) {
    case TaskKind::kPuzzle:
      return std::make_unique<PuzzleTask>(scene);
    case TaskKind::kEnvelope:
      return std::make_unique<EnvelopeTask>(scene);
    case TaskKind::kSentence:
      return std::make_unique<SentenceTask>(scene);
    case TaskKind::kMagnifier:
      break;
  }
  return std::make_unique<MagnifierTask>(scene);
}

}  // namespace dusk::game
