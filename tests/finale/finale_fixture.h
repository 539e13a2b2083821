#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/finale/finale_scene.h"
#include "hosts/headless/host.h"
#include "tests/support/nodes.h"
#include "tests/support/temp_dir.h"

namespace dusk::test {

using game::FinaleScene;
using game::Side;

// A headless host whose first scene is a case's finale, with the game's launch settings
// (1024 x 768 design space, exact fit). Progress globals are reset for every test.
class FinaleTest : public ::testing::Test {
 protected:
  void SetUp() override;

  void start_finale(int case_number, headless::HostOptions options = {});
  // A finale bound to a record of the test's own; the record must outlive the test.
  void start_finale(const game::CaseRecord& record);

  // The running finale; throws (failing the test) when another screen runs.
  FinaleScene& scene() const;
  template <class Task>
  Task& task() const {
    auto* t = dynamic_cast<Task*>(&scene().task());
    if (!t) throw std::runtime_error("the running finale has another evidence task");
    return *t;
  }
  std::string_view running_class() const;

  void wait(double seconds) { host->wait(seconds); }
  void frames(int n) { host->frames(n); }
  void tap(Vec2 p) { host->tap(p.x, p.y); }
  // A tap on the middle of a node.
  void tap_node(const Node* n) { tap(n->position()); }
  // Down at `from`, one move to `to`, up at `to`.
  void drag(Vec2 from, Vec2 to);

  // Plays the search to its end: the evidence panel is up afterwards.
  void win_search();
  // Taps the evidence panel away from where the candidates will stand: the choice is up.
  // Returns the point tapped.
  Vec2 open_choice();
  // Picks a candidate with a tap near the bottom of its box, away from where any task node
  // is put, so that the pick alone happens.
  void pick(Side side);
  // From the start of the finale to the task: search, evidence panel, pick.
  void reach_task(Side side);
  // Plays the running task to its outcome, whatever the case: the glass, every piece onto
  // its slot (dropped, then tapped), or the envelope. Returns the delay of the verdict timer
  // that the last touch armed.
  double complete_task();
  // Drags a loose piece from where it lies onto its slot and taps it there to place it.
  void place_piece(Sprite* piece, const Sprite* slot);

  int effects_played(std::string_view file) const;
  int host_calls(std::string_view method) const;
  std::vector<std::string> effects() const { return host->audio().effects_played(); }
  // Names of the children of the running layer, in drawing order.
  std::vector<std::string> child_names() const;
  const Node* child(std::string_view name) const;

  std::unique_ptr<headless::HeadlessHost> host;
};

// The two picks of a case, the criminal's first: the label each shows and whether it leads
// to the arrest.
struct PickOutcome {
  Side pick;
  const char* label;
  bool arrest;
};
inline std::array<PickOutcome, 2> pick_outcomes(Side criminal) {
  return {{{criminal, "match-found.png", true}, {game::other_side(criminal), "no-match-found.png", false}}};
}

// The box `n` would have with its centre at design point `p`.
Rect box_at(const Node* n, Vec2 p);
// The middle of the overlap of two boxes (they must overlap).
Vec2 middle_of_overlap(const Rect& a, const Rect& b);
inline Vec2 centre(const Rect& r) { return {r.min_x() + r.size.width / 2, r.min_y() + r.size.height / 2}; }

}  // namespace dusk::test
