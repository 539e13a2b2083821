#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "game/app/screen.h"
#include "hosts/headless/host.h"

namespace dusk::autoplay {

using headless::HeadlessHost;

// What a soak has seen of the game: for every screen class, the states it was seen in.
// Menus count once visited; a search level when won and when lost; a finale at its evidence
// panel, with each candidate picked, with its task done, and at both verdicts.
class Reach {
 public:
  // Looks at the running screen and notes the states it is in.
  void observe(HeadlessHost& host);
  bool seen(const std::string& screen, const std::string& state) const;
  // "case2_level3: failed", in a stable order; empty when everything has been reached.
  std::vector<std::string> missing() const;
  std::size_t reached_count() const;
  std::size_t total_count() const;
  const std::map<std::string, std::set<std::string>>& states() const { return states_; }

 private:
  std::map<std::string, std::set<std::string>> states_;
};

// Plays solving moves from the running screen, the game's own solver's: the menus towards the
// least-reached case and level, a search won (or left to time out), a finale solved or
// failed, its evidence task done by the task's own solve touches. It aims at what `reach`
// still lacks, so mixed with random input a soak gets to every screen and outcome.
class Guide final : private game::ScreenVisitor {
 public:
  // `reach` is updated after every move, so states a routine passes through count too.
  Guide(HeadlessHost& host, std::mt19937& rng, Reach& reach) : host_(host), rng_(rng), reach_(reach) {}
  // One routine for the running screen: a few taps and waits, stopped early if the screen
  // changes under it.
  void act();

 private:
  // One routine per kind of screen; the help screen and anything else are left with Back.
  void main_menu(game::HelloWorld& menu) override;
  void case_selection(game::Case_screen& cases) override;
  void level_selection(game::LevelSelection& levels) override;
  void search(game::SearchScene& search) override;
  void finale(game::FinaleScene& finale) override;
  void other(game::Screen& screen) override;

  bool tap(Vec2 p);
  bool wait(double seconds);
  bool still_on(const Layer* layer) const { return host_.layer() == layer; }
  int pick_case(const Reach& reach);
  bool chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(rng_) < percent; }

  HeadlessHost& host_;
  std::mt19937& rng_;
  Reach& reach_;
  const Layer* layer_ = nullptr;  // the screen the running routine plays on
};

}  // namespace dusk::autoplay
