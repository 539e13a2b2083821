#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/level/level_records.h"
#include "game/level/search_level.h"
#include "autoplay/solver.h"
#include "hosts/headless/host.h"
#include "tests/support/nodes.h"
#include "tests/support/temp_dir.h"

namespace dusk::test {

using game::LevelRecord;
using game::SearchLevel;

// A headless host whose first scene is a chosen screen, with the game's launch settings
// (1024 x 768 design space, exact fit). Each host runs its own game, so every test starts
// with fresh progress.
class LevelTest : public ::testing::Test {
 protected:
  game::Progress& progress() { return game::progress(host->director()); }

  // Starts a host running level `level` of case `case_number`.
  void start_level(int case_number, int level, headless::HostOptions options = {});
  void start_level(const LevelRecord& r, headless::HostOptions options = {}) {
    const game::LevelPlace p = game::place_of(r);
    start_level(p.case_number, p.level, std::move(options));
  }
  // Starts a host whose first scene is made by `first`.
  void start_with(std::function<std::unique_ptr<Scene>(Director&)> first, headless::HostOptions options = {});

  // The running level (fails the test when the running scene is not a search level).
  SearchLevel& level();
  std::string_view running_class() const;

  // A tap on the middle of object k, where the record puts it.
  void tap_object(int k);
  // Finds objects from..to with the solver's gap between taps (the find shown blocks taps).
  void find_objects(int from, int to);
  void play(const autoplay::PlayPlan& plan);
  void wait(double seconds) { host->wait(seconds); }
  void frames(int n) { host->frames(n); }

  // Children of the running layer whose name starts with `prefix` ("decoys[", "sparkle").
  std::vector<const Node*> children_named(std::string_view prefix) const;
  int effects_played(std::string_view file) const;
  int host_calls(std::string_view method) const;

  std::unique_ptr<headless::HeadlessHost> host;
};

}  // namespace dusk::test
