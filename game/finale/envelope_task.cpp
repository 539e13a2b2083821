/*
 * Plays the envelope task: the nodes are built parked, start() sets out the envelope and the still
 * hidden digits, and the opening tap swaps the envelope for the page. envelope_state lets that
 * happen once, and its last step shows the label and arms the verdict. The scene's pick flags
 * choose both; the digits are never read back.
 */
#include "game/finale/envelope_task.h"

#include <array>
#include <string>

#include "game/finale/finale_scene.h"

namespace dusk::game {

namespace {
constexpr double kVerdictDelay = 2.0;  // from the envelope tap
constexpr double kBlinkSeconds = 2.0;
constexpr int kBlinkTimes = 10;

// Side by side on the page: 1, 3 and 6.
constexpr std::array<Vec2, 3> kDigitPlaces = {{{627, 403}, {695, 403}, {767, 403}}};
constexpr std::string_view kEnvelopeImage = "envolope.png";
}  // namespace

void EnvelopeTask::add_assets(const CaseRecord& record, std::vector<std::string>& out) {
  out.emplace_back(kEnvelopeImage);
  out.emplace_back(record.cipher_page);
  for (std::string_view d : record.cipher_digits) out.emplace_back(d);
}

void EnvelopeTask::build_nodes(TaskSite site) {
  // The scene calls this at four sites; without the test each node would be created four times.
  if (site != TaskSite::kAfterBoxes) return;
  FinaleScene& s = scene();
  build_prompt();
  envelope = s.add_parked("envelope", kEnvelopeImage);
  alphabet_page = s.add_parked("alphabet_page", s.record().cipher_page);
  for (int i = 1; i <= 3; ++i) {
    cipher_digits[i] = s.add_parked("cipher_digits[" + std::to_string(i) + "]",
                                    s.record().cipher_digits[static_cast<std::size_t>(i - 1)]);
    // start() puts the digits in their places before the envelope is opened, so until then only
    // this flag hides them.
    cipher_digits[i]->set_visible(false);
  }
}

void EnvelopeTask::start() {
  FinaleScene& s = scene();
  put_pick_in_left_box();
  s.place(envelope, 700, 480);
  show_prompt();
  for (int i = 1; i <= 3; ++i) {
    const Vec2 p = kDigitPlaces[static_cast<std::size_t>(i - 1)];
    s.place(cipher_digits[i], p.x, p.y);
  }
  s.place(s.hand_pointer, 880, 485);
  envelope->run_action(blink(kBlinkSeconds, kBlinkTimes));
}

// The envelope test, then the outcome test. Parked before the task start and after opening,
// the envelope is out of reach then; it can be opened while it still blinks.
void EnvelopeTask::on_tap() {
  FinaleScene& s = scene();
  if (s.touched(envelope)) {
    FinaleScene::park_node(envelope);
    s.place(alphabet_page, 700, 450);
    FinaleScene::park_node(s.hand_pointer);
    for (Sprite* d : cipher_digits) d->set_visible(true);
    envelope_state = 1;
  }
  if (envelope_state == 1) {
    // Leaving state 1 before arming keeps later touches, which also reach this method, from
    // starting a second timer.
    envelope_state = 2;
    for (Side side : {Side::kLeft, Side::kRight}) {
      if (!s.picked(side)) continue;
      s.place(s.outcome_label(side), 512, 350);
      // With the criminal on the right, a left pick shows no_match_label and runs case_failed 2.0
      // s later; a right pick runs arrest_come after the same delay.
      s.arm_verdict(side, kVerdictDelay, kVerdictDelay);
    }
  }
}

// The criminal is the pick in the left box here; the other candidate has been parked since start()
// and needs no entry.
std::vector<Node*> EnvelopeTask::arrest_park_list() const {
  const FinaleScene& s = scene();
  std::vector<Node*> out(cipher_digits.begin(), cipher_digits.end());
  out.insert(out.end(),
             {alphabet_page, task_prompt, s.match_label, s.candidate(s.record().criminal), s.left_box, s.right_box});
  return out;
}

std::vector<Node*> EnvelopeTask::fail_park_list() const {
  const FinaleScene& s = scene();
  std::vector<Node*> out(cipher_digits.begin(), cipher_digits.end());
  out.insert(out.end(), {alphabet_page, s.suspect_panel, s.left_box, s.right_box,
                         s.candidate(other_side(s.record().criminal)), task_prompt, s.no_match_label});
  return out;
}

// Useful only after start(): before it the state is 0 as well, but the position is the parked one.
std::optional<EvidenceTask::SolveTouch> EnvelopeTask::next_solve_touch() const {
  if (envelope_state != 0) return std::nullopt;
  return SolveTouch{envelope->position(), {}};
}

double EnvelopeTask::verdict_delay() const { return kVerdictDelay; }

}  // namespace dusk::game
