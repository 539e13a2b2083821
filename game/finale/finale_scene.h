#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/sprite.h"
#include "game/finale/case_records.h"
#include "game/finale/evidence_task.h"
#include "game/level/search_scene.h"

namespace dusk::game {

// Level 3 of a case: the ten-object search, then, where a search level would show its
// solved result, the evidence phase: the case's evidence panel, the choice between two
// candidates, the case's evidence task and the verdict. Everything case-specific comes from
// the case record and the task it names; the five finales are this class with their five
// records, each keeping its record's class name.
//
// The level button and the Back key lead to case selection, the page swap shows no advert
// and winning the search writes nothing: only solving the case does (case_solve).
class FinaleScene : public SearchScene {
 public:
  FinaleScene(Director& director, const CaseRecord& record);
  ~FinaleScene() override;
  void accept(ScreenVisitor& visitor) override { visitor.finale(*this); }

  std::string_view class_name() const override { return record_.class_name; }

  // ---- verdict timers, keyed by these member functions
  void arrest_come();  // the criminal was picked: portrait, blinking arrest button, hand
  void case_solve();   // 2.0 s after the arrest tap: solved result, progress stored
  void case_failed();  // the other candidate was picked: failed result, nothing stored

  const CaseRecord& record() const { return record_; }
  EvidenceTask& task() const { return *task_; }

  // ---- state words
  std::int32_t picked_left = 0;   // 1 once the left candidate has been picked
  std::int32_t picked_right = 0;  // 1 once the right candidate has been picked

  // ---- finale nodes, in building order at z-order 10 (task nodes sit among them; the six
  // result nodes shared with time-up are the base's)
  Sprite* evidence_panel = nullptr;
  Sprite* suspect_panel = nullptr;  // frame behind the candidates until the result
  Sprite* left_box = nullptr;
  Sprite* right_box = nullptr;
  Sprite* left_candidate = nullptr;
  Sprite* right_candidate = nullptr;
  Sprite* choose_prompt = nullptr;
  Sprite* no_match_label = nullptr;
  Sprite* match_label = nullptr;
  Sprite* arrest_button = nullptr;
  Sprite* hand_pointer = nullptr;
  Sprite* criminal_portrait = nullptr;
  Sprite* jail_bars = nullptr;
  Sprite* officer = nullptr;

  // ---- what the evidence tasks use
  // A sprite built parked at the design scale (times `k`) and added at `z` right away.
  Sprite* add_parked(std::string name, std::string_view file, int z = 10, float k = 1.0f);
  void place(Node* n, float x, float y) { n->set_position(dp(x, y)); }
  static void park_node(Node* n) { park(n); }
  bool touched(const Node* n) const { return hit(n); }
  Vec2 touch() const { return touch_point; }
  Vec2 design(float x, float y) const { return dp(x, y); }
  void log_line(const char* line) { log("%s", line); }
  Sprite* candidate(Side side) const { return side == Side::kLeft ? left_candidate : right_candidate; }
  bool picked(Side side) const { return (side == Side::kLeft ? picked_left : picked_right) == 1; }
  // The label that tells the outcome of a pick: match_label for the criminal.
  Sprite* outcome_label(Side picked_side) const;
  // The task outcome's one timer: arrest_come when `picked_side` is the criminal, after
  // `arrest_delay`; case_failed otherwise, after `fail_delay`.
  void arm_verdict(Side picked_side, double arrest_delay, double fail_delay);

 protected:
  std::unique_ptr<Scene> exit_scene() override;
  std::unique_ptr<Scene> replay_scene() override;
  void on_search_complete() override;
  void build_result_nodes() override;
  void extra_taps() override;
  void after_touch_moved() override;
  void before_completion_armed() override;

 private:
  void evidence_panel_step();
  void pick_step(Side side);
  void arrest_step();

  const CaseRecord& record_;
  std::unique_ptr<EvidenceTask> task_;
};

// The content of a finale's search phase, from its record.
SearchContent search_content(const CaseRecord& record);

}  // namespace dusk::game
