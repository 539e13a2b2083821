/*
 * Runs the picture stage shared by the assembly tasks: start clears the candidates away and lays
 * out the pieces, and the drag and release handlers pass them with their slots and states to the
 * piece helpers. The nodes must exist before start, so build_picture comes first.
 */
#include "game/finale/assembly_task.h"

namespace dusk::game {

namespace {
constexpr double kVerdictDelay = 2.0;  // from the touch that places the last piece
constexpr std::int32_t kComplete = 3;
}  // namespace

// picture_ refers into the scene's record, which must outlive this task.
AssemblyTask::AssemblyTask(FinaleScene& scene) : EvidenceTask(scene), picture_(scene.record().picture) {}

void AssemblyTask::add_picture_assets(const CaseRecord& record, std::vector<std::string>& out) {
  for (const PieceSpot& p : record.picture) out.emplace_back(p.image);
}

void AssemblyTask::start() {
  FinaleScene& s = scene();
  FinaleScene::park_node(s.left_candidate);
  FinaleScene::park_node(s.right_candidate);
  show_prompt();
  lay_out(s, picture(), picture_);
}

void AssemblyTask::on_drag() { drag_pieces(scene(), picture()); }

void AssemblyTask::on_release() { release_pieces(picture()); }

std::optional<EvidenceTask::SolveTouch> AssemblyTask::next_solve_touch() const {
  return next_piece_touch(puzzle_slots, puzzle_pieces, piece_state);
}

double AssemblyTask::verdict_delay() const { return kVerdictDelay; }

void AssemblyTask::complete(std::int32_t& done_word) {
  // Piece states end at 2, so 3 stands apart from them.
  done_word = kComplete;
  show_outcome(scene(), kVerdictDelay);
}

}  // namespace dusk::game
