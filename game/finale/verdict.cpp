// The verdict that ends a finale: the arrest of the criminal and the solved result, or the
// failed result. arrest_come and case_failed are armed only by the task outcome.
#include "game/app/progress.h"
#include "game/finale/finale_files.h"
#include "game/finale/finale_scene.h"
#include "game/platform/host_services.h"

namespace dusk::game {

namespace {
constexpr double kSolveDelay = 2.0;  // from the arrest tap to the solved result
constexpr double kBlinkSeconds = 2.0;
constexpr int kBlinkTimes = 10;
constexpr double kSwingStep = 0.5;
}  // namespace

void FinaleScene::arrest_come() {
  HostServices::show_fullscreen_advert(director());
  for (Node* n : task_->arrest_park_list()) retire(n);
  // suspect_panel stays as the frame of the portrait.
  place(criminal_portrait, 300, 384);
  place(arrest_button, 300, 200);
  arrest_button->run_action(blink(kBlinkSeconds, kBlinkTimes));
  place(hand_pointer, 500, 200);
  // Swings beside the button with a half-second rest at x 520 in every round.
  hand_pointer->run_action(repeat_forever(sequence(move_to(kSwingStep, dp(520, 200)), move_to(kSwingStep, dp(470, 200)),
                                                   move_to(kSwingStep, dp(520, 200)))));
}

// No flag guards the arrest: the button is out of reach before arrest_come and this parks it.
void FinaleScene::arrest_step() {
  play_effect(record_.arrest_sound);
  play_effect(kSirenSound);
  play_effect(kLockUpSound);
  park(arrest_button);
  place(jail_bars, 300, 384);  // built after the portrait, so it draws over it
  place(officer, 700, 200);
  park(hand_pointer);
  hand_pointer->stop_all_actions();
  schedule_once(&FinaleScene::case_solve, kSolveDelay);
}

// Each verdict cancels the other on entry, so at most one result is ever started.
void FinaleScene::case_solve() {
  unschedule(&FinaleScene::case_failed);
  retire(suspect_panel);
  retire(jail_bars);
  retire(criminal_portrait);
  retire(officer);
  show_result(solved_title, ResultEntry::kSlide);  // the backdrop is already there
  // The word first, so case selection opens the next case at once; then the store.
  progress().case_word(record_.number) = 2;
  write_progress_key(director(), case_key(record_.number));
}

void FinaleScene::case_failed() {
  unschedule(&FinaleScene::case_solve);
  for (Node* n : task_->fail_park_list()) retire(n);
  show_result(failed_title, ResultEntry::kSlide);
}

}  // namespace dusk::game
