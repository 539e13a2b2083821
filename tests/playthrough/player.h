#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/finale/finale_scene.h"
#include "game/level/search_scene.h"
#include "hosts/headless/host.h"

namespace dusk::test {

// Plays the real game on a headless host the way a person would, reading where to tap from
// the running screen's nodes, and writes every command down as a replay-script line, so the
// same run can be saved and replayed by `duskledger --headless`. Tap points are rounded to
// the script's two decimals before they are delivered, so the run and its script agree.
class Player {
 public:
  explicit Player(headless::HeadlessHost& host) : host_(host) {}

  void comment(const std::string& text) { script_.push_back("# " + text); }
  void wait(double seconds);
  void tap(Vec2 p);
  void down(Vec2 p);
  void move(Vec2 p);
  void up(Vec2 p);
  void back();
  // A tap on the middle of the running screen's child of this member name.
  void tap_child(std::string_view name);
  // Down on `from`, one move and up on `to`.
  void drag(Vec2 from, Vec2 to);

  // The ten finds of the running search (level or finale), up to its result or evidence panel.
  void win_search();
  // The running finale from its search to the solved result: the criminal picked, the task
  // done, the arrest tapped.
  void solve_finale();
  // The running finale from its search to the failed result: the other candidate picked.
  void fail_finale();

  Layer* layer() const { return host_.layer(); }
  std::string_view running_class() const;
  const Node* child(std::string_view name) const;
  const std::vector<std::string>& script() const { return script_; }

 private:
  Vec2 rounded(Vec2 p) const;
  double complete_task(game::FinaleScene& finale);
  // Search, evidence panel and a pick; returns the finale.
  game::FinaleScene& reach_task(game::Side side);

  headless::HeadlessHost& host_;
  std::vector<std::string> script_;
};

}  // namespace dusk::test
