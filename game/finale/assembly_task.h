#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/sprite.h"
#include "game/finale/evidence_task.h"
#include "game/finale/piece_drag.h"
#include "game/finale/puzzle_geometry.h"
#include "game/level/numbered.h"

namespace dusk::game {

// What the puzzle and the two-stage sentence task share: both park the two candidates and open
// on the record's five-piece picture dragged onto five invisible slots. When the
// last piece of the task is placed the outcome label shows at once and the verdict follows
// 2.0 s later; the assembly cannot be failed, the pick alone decides.
class AssemblyTask : public EvidenceTask {
 public:
  explicit AssemblyTask(FinaleScene& scene);

  int result_label_z() const override { return 15; }
  // The same for both picks: no candidate stays on the screen, suspect_panel stays behind.
  void start() override;
  void on_drag() override;
  void on_release() override;
  std::optional<SolveTouch> next_solve_touch() const override;
  double verdict_delay() const override;
  // The picture's pieces (the puzzle's whole task).
  static void add_picture_assets(const CaseRecord& record, std::vector<std::string>& out);

  Numbered<std::int32_t, kPicturePieceCount> piece_state;  // picture pieces: 0 idle, 1 dragged, 2 placed

  Numbered<Sprite*, kPicturePieceCount> puzzle_slots;  // invisible until their piece is placed
  Numbered<Sprite*, kPicturePieceCount> puzzle_pieces;

 protected:
  PieceSet<kPicturePieceCount> picture() { return {puzzle_slots, puzzle_pieces, piece_state}; }
  // The prompt, then the picture's slots and pieces, all parked; `after_slot` and
  // `after_piece` run after each is added (the sentence task's build traces).
  template <class AfterSlot, class AfterPiece>
  void build_picture(AfterSlot after_slot, AfterPiece after_piece) {
    FinaleScene& s = scene();
    build_prompt();
    build_parked(s, puzzle_slots, "puzzle_slots", picture_, [&](int i) {
      puzzle_slots[i]->set_visible(false);
      after_slot(i);
    });
    build_parked(s, puzzle_pieces, "puzzle_pieces", picture_, after_piece);
  }
  // The touch that places the task's last piece: `done_word` becomes 3, so the completion
  // test passes once, and the outcome starts.
  void complete(std::int32_t& done_word);

 private:
  const PicturePieces& picture_;  // the record's
};

}  // namespace dusk::game
