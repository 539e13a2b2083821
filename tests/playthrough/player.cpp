/*
 * Turns a test's intentions into input on a headless host while recording each input as a line of
 * replay script. Taps, drags and waits all pass through a few primitives that append the line and
 * then drive the host with the same values. The higher steps find their targets in the running
 * layer, so they depend on its current state and throw when it is the wrong kind of screen. A
 * finale goes through its search, evidence panel, candidate pick and task, in that order, before
 * the verdict.
 */
#include "tests/playthrough/player.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "autoplay/solver.h"
#include "tests/support/play_task.h"

namespace dusk::test {

namespace {
// A format with one placeholder leaves `b` unused, which printf permits.
std::string format(const char* fmt, double a, double b = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, a, b);
  return buf;
}
}  // namespace

Vec2 Player::rounded(Vec2 p) const {
  return {static_cast<float>(std::round(p.x * 100.0) / 100.0), static_cast<float>(std::round(p.y * 100.0) / 100.0)};
}

void Player::wait(double seconds) {
  // Whole frames, as the script's wait rounds them.
  const double frames = std::round(seconds * 60.0);
  // Three decimals are enough to get the frame count back: one frame is written as 0.017, and
  // 0.017 * 60 = 1.02 rounds to 1.
  script_.push_back(format("wait %.3f", frames / 60.0));
  host_.frames(static_cast<int>(frames));
}

void Player::tap(Vec2 p) {
  p = rounded(p);
  script_.push_back(format("tap %.2f %.2f", p.x, p.y));
  host_.tap(p.x, p.y);
}

void Player::down(Vec2 p) {
  p = rounded(p);
  script_.push_back(format("down %.2f %.2f", p.x, p.y));
  host_.down(p.x, p.y);
}

void Player::move(Vec2 p) {
  p = rounded(p);
  script_.push_back(format("move %.2f %.2f", p.x, p.y));
  host_.move(p.x, p.y);
}

void Player::up(Vec2 p) {
  p = rounded(p);
  script_.push_back(format("up %.2f %.2f", p.x, p.y));
  host_.up(p.x, p.y);
}

void Player::back() {
  script_.push_back("back");
  host_.back();
}

std::string_view Player::running_class() const {
  Layer* l = layer();
  return l ? l->class_name() : "(none)";
}

// Looks at direct children only and returns the first match, or null when there is no layer or no
// such name. The layer keeps ownership.
const Node* Player::child(std::string_view name) const {
  if (Layer* l = layer())
    for (const auto& c : l->children())
      if (c->name() == name) return c.get();
  return nullptr;
}

// The position is read at the moment of the call, so a node that slides in must have landed first.
void Player::tap_child(std::string_view name) {
  const Node* n = child(name);
  if (!n) throw std::runtime_error(std::string(running_class()) + " has no " + std::string(name));
  tap(n->position());
}

void Player::drag(Vec2 from, Vec2 to) {
  down(from);
  move(to);
  up(to);
}

void Player::win_search() {
  auto* search = dynamic_cast<game::SearchScene*>(layer());
  // The cast also gives null when no layer is running, and the message then says "(none)".
  if (!search) throw std::runtime_error(std::string(running_class()) + " is no search");
  for (const autoplay::PlayStep& s : autoplay::win_plan(search->content())) {
    if (s.kind == autoplay::PlayStep::Kind::kWait)
      wait(s.seconds);
    else
      tap(s.point);
  }
}

double Player::complete_task(game::FinaleScene& f) {
  const auto delay = play_task(
      f.task(), [this](Vec2 p) { tap(p); }, [this](Vec2 from, Vec2 to) { drag(from, to); });
  if (!delay) throw std::runtime_error(std::string(running_class()) + ": the task did not reach its outcome");
  return *delay;
}

game::FinaleScene& Player::reach_task(game::Side side) {
  auto* f = dynamic_cast<game::FinaleScene*>(layer());
  if (!f) throw std::runtime_error(std::string(running_class()) + " is no finale");
  win_search();
  // The evidence panel at its bottom edge, away from where the candidates will stand.
  const Rect panel = f->evidence_panel->bounding_box();
  tap({panel.origin.x + panel.size.width / 2, panel.min_y() + 2});
  // The candidate near the bottom of its picture, away from every task node.
  const Rect c = f->candidate(side)->bounding_box();
  tap({c.origin.x + c.size.width / 2, c.min_y() + 2});
  return *f;
}

void Player::solve_finale() {
  auto* f = dynamic_cast<game::FinaleScene*>(layer());
  if (!f) throw std::runtime_error(std::string(running_class()) + " is no finale");
  reach_task(f->record().criminal);
  // The task is played while the argument is evaluated, so the wait starts after its last input.
  wait(complete_task(*f) + 0.1);
  tap(f->arrest_button->position());
  wait(3.5);  // case_solve after 2.0 s, then the 1.0 s slide
}

void Player::fail_finale() {
  auto* f = dynamic_cast<game::FinaleScene*>(layer());
  if (!f) throw std::runtime_error(std::string(running_class()) + " is no finale");
  reach_task(game::other_side(f->record().criminal));
  wait(complete_task(*f) + 1.5);  // case_failed, then the 1.0 s slide
}

}  // namespace dusk::test
