#include "game/finale/magnifier_task.h"

#include "game/finale/finale_scene.h"

namespace dusk::game {

namespace {
constexpr double kSweepStep = 1.0;
constexpr double kPulseStep = 0.5;
constexpr double kLabelDelay = 7.0;  // the label flies in when the scan has ended
constexpr double kLabelFlight = 0.5;
constexpr double kArrestDelay = 8.0;  // both count from the glass tap
constexpr double kFailDelay = 9.0;
constexpr std::string_view kMagnifierImage = "magnifying-glass.png";
}  // namespace

void MagnifierTask::add_assets(const CaseRecord& record, std::vector<std::string>& out) {
  out.emplace_back(kMagnifierImage);
  out.emplace_back(record.scan_image);
}

void MagnifierTask::build_nodes(TaskSite site) {
  FinaleScene& s = scene();
  if (site == TaskSite::kAfterCandidates) {
    scan_evidence = s.add_parked("scan_evidence", s.record().scan_image);
    build_prompt();
  } else if (site == TaskSite::kAfterChoosePrompt) {
    magnifier = s.add_parked("magnifier", kMagnifierImage);
  }
}

void MagnifierTask::start() {
  FinaleScene& s = scene();
  put_pick_in_left_box();
  s.place(scan_evidence, 700, 384);
  s.place(magnifier, 730, 350);
  show_prompt();
}

// No sound. The glass sweeps up and down at x 800 for six seconds, rests at (800, 400) and
// pulses once; it stays there until the verdict parks it.
void MagnifierTask::on_tap() {
  FinaleScene& s = scene();
  if (magnifier_used != 0 || !s.touched(magnifier)) return;
  magnifier_used = 1;
  magnifier->run_action(sequence(move_to(kSweepStep, s.design(800, 200)), move_to(kSweepStep, s.design(800, 500)),
                                 move_to(kSweepStep, s.design(800, 200)), move_to(kSweepStep, s.design(800, 500)),
                                 move_to(kSweepStep, s.design(800, 200)), move_to(kSweepStep, s.design(800, 400)),
                                 scale_to(kPulseStep, 1.2f), scale_to(kPulseStep, 1.0f)));
  for (Side side : {Side::kLeft, Side::kRight}) {
    if (!s.picked(side)) continue;
    s.outcome_label(side)->run_action(sequence(delay(kLabelDelay), move_to(kLabelFlight, s.design(700, 250))));
    s.arm_verdict(side, kArrestDelay, kFailDelay);
  }
}

std::optional<EvidenceTask::SolveTouch> MagnifierTask::next_solve_touch() const {
  if (magnifier_used != 0) return std::nullopt;
  return SolveTouch{magnifier->position(), {}};
}

double MagnifierTask::verdict_delay() const {
  const FinaleScene& s = scene();
  return s.picked(s.record().criminal) ? kArrestDelay : kFailDelay;
}

// The picked candidate is the one in the box: the criminal on arrest, the other on failure.
std::vector<Node*> MagnifierTask::arrest_park_list() const {
  const FinaleScene& s = scene();
  const Side criminal = s.record().criminal;
  return {s.left_box, s.right_box, s.candidate(criminal), magnifier, task_prompt, s.match_label, scan_evidence};
}

std::vector<Node*> MagnifierTask::fail_park_list() const {
  const FinaleScene& s = scene();
  return {s.suspect_panel, s.left_box,  s.right_box,      s.candidate(other_side(s.record().criminal)),
          magnifier,       task_prompt, s.no_match_label, scan_evidence};
}

}  // namespace dusk::game
