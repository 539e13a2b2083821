#pragma once

#include <cstdint>

#include "game/finale/assembly_task.h"

namespace dusk::game {

// In two stages: the record's five-piece evidence picture, then, once it is whole, its four
// sentence pieces dragged onto four faint slots in a row; the fourth one completes the task.
class SentenceTask final : public AssemblyTask {
 public:
  using AssemblyTask::AssemblyTask;
  static void add_assets(const CaseRecord& record, std::vector<std::string>& out);

  void build_nodes(TaskSite site) override;
  void start() override;
  void on_tap() override;
  void on_drag() override;
  void on_release() override;
  std::vector<Node*> arrest_park_list() const override;
  std::vector<Node*> fail_park_list() const override;
  std::optional<SolveTouch> next_solve_touch() const override;

  // Sentence pieces, as the picture's; sentence_state[1] becomes 3 when the sentence is complete.
  Numbered<std::int32_t, kSentencePieceCount> sentence_state;

  Numbered<Sprite*, kSentencePieceCount> sentence_slots;  // opacity 80, shown once the picture is whole
  Numbered<Sprite*, kSentencePieceCount> sentence_pieces;

 private:
  PieceSet<kSentencePieceCount> sentence() { return {sentence_slots, sentence_pieces, sentence_state}; }
};

}  // namespace dusk::game
