#include "game/finale/sentence_task.h"

namespace dusk::game {

namespace {
constexpr std::uint8_t kFaint = 80;
}  // namespace

void SentenceTask::add_assets(const CaseRecord& record, std::vector<std::string>& out) {
  add_picture_assets(record, out);
  for (const PieceSpot& p : record.sentence) out.emplace_back(p.image);
}

// The task's build writes the traces "l5-2-2" to "l5-2-6" among its nodes (case 5's, the
// first case that played it).
void SentenceTask::build_nodes(TaskSite site) {
  FinaleScene& s = scene();
  switch (site) {
    case TaskSite::kAfterEvidencePanel:
      s.log_line("l5-2-2");
      break;
    case TaskSite::kAfterBoxes:
      build_picture(
          [&](int i) {
            if (i == 3) s.log_line("l5-2-3");
          },
          [&](int i) {
            if (i == 3) s.log_line("l5-2-4");
          });
      build_parked(s, sentence_slots, "sentence_slots", s.record().sentence, [&](int i) {
        sentence_slots[i]->set_visible(false);
        sentence_slots[i]->set_opacity(kFaint);
      });
      build_parked(s, sentence_pieces, "sentence_pieces", s.record().sentence, [&](int i) {
        if (i == 1) s.log_line("l5-2-5");
      });
      break;
    case TaskSite::kAfterCandidates:
      s.log_line("l5-2-6");
      break;
    case TaskSite::kAfterChoosePrompt:
      break;
  }
}

// The sentence pieces are on the screen from here on, but nothing tests them until the
// picture is whole.
void SentenceTask::start() {
  AssemblyTask::start();
  lay_out(scene(), sentence(), scene().record().sentence);
}

void SentenceTask::on_tap() {
  FinaleScene& s = scene();
  touch_pieces(s, picture());
  // From the touch that places the fifth picture piece on, which can already take a
  // sentence piece lying under the point.
  if (all_placed(piece_state)) {
    for (Sprite* slot : sentence_slots) slot->set_visible(true);
    touch_pieces(s, sentence());
  }
  if (all_placed(sentence_state)) complete(sentence_state[1]);
}

void SentenceTask::on_drag() {
  AssemblyTask::on_drag();
  drag_pieces(scene(), sentence());
}

void SentenceTask::on_release() {
  AssemblyTask::on_release();
  release_pieces(sentence());
}

std::vector<Node*> SentenceTask::arrest_park_list() const {
  std::vector<Node*> out(sentence_pieces.begin(), sentence_pieces.end());
  out.insert(out.end(), puzzle_slots.begin(), puzzle_slots.end());
  out.insert(out.end(), sentence_slots.begin(), sentence_slots.end());
  out.push_back(task_prompt);
  out.push_back(scene().match_label);
  return out;
}

std::vector<Node*> SentenceTask::fail_park_list() const {
  const FinaleScene& s = scene();
  std::vector<Node*> out(puzzle_slots.begin(), puzzle_slots.end());
  out.insert(out.end(), sentence_pieces.begin(), sentence_pieces.end());
  out.insert(out.end(), sentence_slots.begin(), sentence_slots.end());
  out.insert(out.end(), {s.suspect_panel, s.left_box, s.right_box, s.left_candidate, task_prompt, s.no_match_label});
  return out;
}

// The picture first; the sentence pieces come into reach once it is whole.
std::optional<EvidenceTask::SolveTouch> SentenceTask::next_solve_touch() const {
  if (auto t = AssemblyTask::next_solve_touch()) return t;
  return next_piece_touch(sentence_slots, sentence_pieces, sentence_state);
}

}  // namespace dusk::game
