#include "tests/finale/finale_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "game/app/design.h"
#include "game/app/navigation.h"
#include "game/app/progress.h"
#include "game/finale/envelope_task.h"
#include "game/finale/magnifier_task.h"
#include "game/finale/puzzle_task.h"
#include "game/finale/sentence_task.h"
#include "game/level/solver.h"

namespace dusk::test {

void FinaleTest::SetUp() { game::reset_progress(); }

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

FinaleScene& FinaleTest::scene() const {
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
  for (const game::PlayStep& s : game::win_plan(scene().content())) {
    if (s.kind == game::PlayStep::Kind::kWait)
      host->wait(s.seconds);
    else
      tap(s.point);
  }
}

Vec2 FinaleTest::open_choice() {
  const Rect panel = scene().evidence_panel->bounding_box();
  const Vec2 p{centre(panel).x, panel.min_y() + 2};
  tap(p);
  return p;
}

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
  FinaleScene& s = scene();
  const bool criminal = s.picked(s.record().criminal);
  if (auto* m = dynamic_cast<game::MagnifierTask*>(&s.task())) {
    tap_node(m->magnifier);
    return criminal ? 8.0 : 9.0;
  }
  if (auto* e = dynamic_cast<game::EnvelopeTask*>(&s.task())) {
    tap_node(e->envelope);
    return 2.0;
  }
  if (auto* p = dynamic_cast<game::PuzzleTask*>(&s.task())) {
    for (int i = 1; i <= 5; ++i) place_piece(p->puzzle_pieces[i], p->puzzle_slots[i]);
    return 2.0;
  }
  auto& t = task<game::SentenceTask>();
  for (int i = 1; i <= 5; ++i) place_piece(t.puzzle_pieces[i], t.puzzle_slots[i]);
  for (int j = 1; j <= 4; ++j) place_piece(t.sentence_pieces[j], t.sentence_slots[j]);
  return 2.0;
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

Rect box_at(const Node* n, Vec2 p) {
  const Rect now = n->bounding_box();
  const Vec2 shift = p - n->position();
  return {now.origin + shift, now.size};
}

Vec2 middle_of_overlap(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.min_x(), b.min_x()), x1 = std::min(a.max_x(), b.max_x());
  const float y0 = std::max(a.min_y(), b.min_y()), y1 = std::min(a.max_y(), b.max_y());
  return {(x0 + x1) / 2, (y0 + y1) / 2};
}

}  // namespace dusk::test
