#include "game/finale/finale_scene.h"

#include "engine/ports/log.h"
#include "game/app/navigation.h"
#include "game/cases/case_book.h"
#include "game/finale/finale_files.h"
#include "game/platform/host_services.h"

namespace dusk::game {

namespace {
constexpr int kFinaleZ = 10;
}  // namespace

SearchContent search_content(const CaseRecord& record) {
  return {.background = record.background,
          .image_family = record.image_family,
          .objects = record.objects,
          .button_sound = record.button_sound,
          .decoy_count = record.decoy_count,
          .page_swap_advert = false,
          .decoys_with_countdown = true};
}

FinaleScene::FinaleScene(Director& director, const CaseRecord& record)
    : SearchScene(director, search_content(record)), record_(record), task_(make_evidence_task(*this, record)) {}

FinaleScene::~FinaleScene() = default;

Sprite* FinaleScene::add_parked(std::string name, std::string_view file, int z, float k) {
  Sprite* s = add_sprite(std::move(name), file, {0, 0}, k, z);
  park(s);
  return s;
}

// The finale's own nodes replace a search level's six result nodes; the task puts its nodes
// at its sites. Everything waits parked except the result panel and its buttons, which
// wait straight above their final places so that they can slide down.
void FinaleScene::build_result_nodes() {
  suspects_backdrop = add_parked("suspects_backdrop", kBackdropImage);
  evidence_panel = add_parked("evidence_panel", record_.evidence_panel);
  task_->build_nodes(TaskSite::kAfterEvidencePanel);
  suspect_panel = add_parked("suspect_panel", kSuspectPanelImage);
  left_box = add_parked("left_box", kLeftBoxImage);
  right_box = add_parked("right_box", kRightBoxImage);
  task_->build_nodes(TaskSite::kAfterBoxes);
  left_candidate = add_parked("left_candidate", record_.left_candidate);
  right_candidate = add_parked("right_candidate", record_.right_candidate);
  task_->build_nodes(TaskSite::kAfterCandidates);
  choose_prompt = add_parked("choose_prompt", record_.choice_title);
  task_->build_nodes(TaskSite::kAfterChoosePrompt);
  no_match_label = add_parked("no_match_label", kNoMatchImage, task_->result_label_z());
  match_label = add_parked("match_label", kMatchImage, task_->result_label_z());
  arrest_button = add_parked("arrest_button", kArrestImage);
  hand_pointer = add_parked("hand_pointer", kHandImage);
  criminal_portrait = add_parked("criminal_portrait", record_.criminal_portrait);
  jail_bars = add_parked("jail_bars", kJailImage);
  officer = add_parked("officer", kOfficerImage, kFinaleZ, record_.officer_scale);
  verdict_panel = add_sprite("verdict_panel", kVerdictPanelImage, {512, 2000}, 1.0f, kFinaleZ);
  solved_title = add_sprite("solved_title", kSolvedTitleImage, {512, 2000}, 1.0f, kFinaleZ);
  failed_title = add_sprite("failed_title", kFailedTitleImage, {512, 2000}, 1.0f, kFinaleZ);
  level_button = add_sprite("level_button", kLevelButtonImage, {450, 2000}, 1.0f, kFinaleZ);
  replay_button = add_sprite("replay_button", kReplayButtonImage, {575, 2000}, 1.0f, kFinaleZ);
}

std::unique_ptr<Scene> FinaleScene::exit_scene() { return case_selection_scene(director()); }

std::unique_ptr<Scene> FinaleScene::replay_scene() { return finale_scene(director(), record_.number); }

// Winning the search only opens the evidence phase: no result, no store write, and the
// evidence phase has no time limit.
void FinaleScene::on_search_complete() {
  found[1] = 3;
  unschedule(&SearchScene::tick);
  place(suspects_backdrop, 512, 384);
  place(evidence_panel, 512, 384);
  park_search_displays();
}

// Steps 5 to 9 of the tap dispatcher. Every test sees what the earlier ones moved, so one
// touch can tap the evidence panel, pick the candidate that now stands under the point and
// start the task's first tap.
void FinaleScene::extra_taps() {
  if (hit(evidence_panel)) evidence_panel_step();
  if (picked_left == 0 && hit(left_candidate)) pick_step(Side::kLeft);
  if (picked_right == 0 && hit(right_candidate)) pick_step(Side::kRight);
  task_->on_tap();
  if (hit(arrest_button)) arrest_step();
}

void FinaleScene::after_touch_moved() { task_->on_drag(); }

void FinaleScene::before_completion_armed() { task_->on_release(); }

void FinaleScene::evidence_panel_step() {
  play_effect(record_.pick_sound);
  park(evidence_panel);
  place(suspect_panel, 512, 384);
  place(left_candidate, 300, 384);
  place(right_candidate, 730, 384);
  place(choose_prompt, 512, 620);
  HostServices::show_fullscreen_advert(director());
}

// The common part of a pick; the task start takes the other candidate out of reach, so one
// pick is made per finale.
void FinaleScene::pick_step(Side side) {
  play_effect(record_.pick_sound);
  (side == Side::kLeft ? picked_left : picked_right) = 1;
  park(choose_prompt);
  task_->start();
}

Sprite* FinaleScene::outcome_label(Side picked_side) const {
  return picked_side == record_.criminal ? match_label : no_match_label;
}

void FinaleScene::arm_verdict(Side picked_side, double arrest_delay, double fail_delay) {
  if (picked_side == record_.criminal) {
    schedule_once(&FinaleScene::arrest_come, arrest_delay);
  } else {
    schedule_once(&FinaleScene::case_failed, fail_delay);
  }
}

std::unique_ptr<Scene> finale_scene(Director& director, int case_number) {
  if (is_case(case_number)) return make_scene<FinaleScene>(director, case_record(case_number));
  log_format(director.logger(), "finale: there is no case %d; staying on this screen", case_number);
  return nullptr;
}

}  // namespace dusk::game
