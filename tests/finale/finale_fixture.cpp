/*
 * Starts a finale on a headless host and drives it with touches, so that a test can reach a given
 * phase in one or two calls. The steps build on each other: a start creates the host, winning the
 * search brings up the evidence panel, a tap there opens the choice, and a pick starts the task.
 * Tap points are worked out from the nodes' current boxes, so each step has to run while its
 * target is on screen.
 */
#include "tests/finale/finale_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "game/app/design.h"
#include "game/app/navigation.h"
#include "game/app/progress.h"
#include "autoplay/solver.h"
#include "tests/support/play_task.h"

namespace dusk::test {

void FinaleTest::SetUp() { game::reset_progress(); }

// Any launch function in the caller's options is overwritten, while an assets folder is kept if
// one is set. Starting again replaces the host, so references into the earlier scene must not be
// used afterwards.
void FinaleTest::start_finale(int case_number, headless::HostOptions options) {
  if (options.assets_dir.empty()) options.assets_dir = DUSK_ASSETS_DIR;
  options.launch = [case_number](Director& d, int w, int h) {
    d.attach_view();
    d.set_frame_size({static_cast<float>(w), static_cast<float>(h)});
    d.set_display_stats(false);
    d.set_design_resolution({game::kDesignWidth, game::kDesignHeight}, ResolutionPolicy::kExactFit);
    d.run_with_scene(game::finale_scene(d, case_number));
  };
  host = std::make_unique<headless::HeadlessHost>(std::move(options));
  host->start();
}

void FinaleTest::start_finale(const game::CaseRecord& record) {
  headless::HostOptions options;
  options.assets_dir = DUSK_ASSETS_DIR;
  // The record is captured by reference and handed to the scene, not copied here.
  options.launch = [&record](Director& d, int w, int h) {
    d.attach_view();
    d.set_frame_size({static_cast<float>(w), static_cast<float>(h)});
    d.set_display_stats(false);
    d.set_design_resolution({game::kDesignWidth, game::kDesignHeight}, ResolutionPolicy::kExactFit);
    d.run_with_scene(game::make_scene<FinaleScene>(d, record));
  };
  host = std::make_unique<headless::HeadlessHost>(std::move(options));
  host->start();
}

FinaleScene& FinaleTest::scene() const {
  // With no running layer the cast yields null too, so that case also ends in the exception, with
  // "(none)" as the class name.
  auto* f = dynamic_cast<FinaleScene*>(host->layer());
  if (!f) throw std::runtime_error("the running scene is " + std::string(running_class()) + ", not a finale");
  return *f;
}

std::string_view FinaleTest::running_class() const {
  Layer* l = host->layer();
  return l ? l->class_name() : "(none)";
}

void FinaleTest::drag(Vec2 from, Vec2 to) {
  host->down(from.x, from.y);
  host->move(to.x, to.y);
  host->up(to.x, to.y);
}

void FinaleTest::win_search() {
  for (const autoplay::PlayStep& s : autoplay::win_plan(scene().content())) {
    if (s.kind == autoplay::PlayStep::Kind::kWait)
      host->wait(s.seconds);
    else
      tap(s.point);
  }
}

// The box is read before the tap, because the tap parks the panel. Aiming 2 points inside the
// lower edge keeps the touch on the panel.
Vec2 FinaleTest::open_choice() {
  const Rect panel = scene().evidence_panel->bounding_box();
  const Vec2 p{centre(panel).x, panel.min_y() + 2};
  tap(p);
  return p;
}

// Needs the choice to be open. The box is read afresh on each call, so a second pick() follows a
// candidate that has moved.
void FinaleTest::pick(Side side) {
  const Rect box = scene().candidate(side)->bounding_box();
  tap({centre(box).x, box.min_y() + 2});
}

void FinaleTest::reach_task(Side side) {
  win_search();
  open_choice();
  pick(side);
}

void FinaleTest::place_piece(Sprite* piece, const Sprite* slot) {
  drag(piece->position(), slot->position());
  tap(slot->position());
}

double FinaleTest::complete_task() {
  const auto delay = play_task(
      scene().task(), [this](Vec2 p) { tap(p); }, [this](Vec2 from, Vec2 to) { drag(from, to); });
  if (!delay) throw std::runtime_error("the task did not reach its outcome");
  return *delay;
}

int FinaleTest::effects_played(std::string_view file) const {
  const auto played = host->audio().effects_played();
  return static_cast<int>(std::count(played.begin(), played.end(), file));
}

int FinaleTest::host_calls(std::string_view method) const {
  const auto called = host->host_bridge().methods_called();
  return static_cast<int>(std::count(called.begin(), called.end(), method));
}

std::vector<std::string> FinaleTest::child_names() const {
  std::vector<std::string> out;
  if (Layer* l = host->layer())
    for (const auto& c : l->children()) out.push_back(c->name());
  return out;
}

const Node* FinaleTest::child(std::string_view name) const {
  if (Layer* l = host->layer())
    for (const auto& c : l->children())
      if (c->name() == name) return c.get();
  return nullptr;
}

// Box and position move by the same shift, so the anchor doesn't matter. A node at (100, 100) with
// its box origin at (80, 90), asked for (300, 384), shifts by (200, 284) and gets the origin (280,
// 374).
Rect box_at(const Node* n, Vec2 p) {
  const Rect now = n->bounding_box();
  const Vec2 shift = p - n->position();
  return {now.origin + shift, now.size};
}

// The overlap runs from the larger minimum to the smaller maximum: spans 0 to 10 and 6 to 20 share
// 6 to 10, middle 8. Boxes that don't meet are not detected and give a point outside the overlap.
Vec2 middle_of_overlap(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.min_x(), b.min_x()), x1 = std::min(a.max_x(), b.max_x());
  const float y0 = std::max(a.min_y(), b.min_y()), y1 = std::min(a.max_y(), b.max_y());
  return {(x0 + x1) / 2, (y0 + y1) / 2};
}

}  // namespace dusk::test
