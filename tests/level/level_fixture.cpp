/*
 * Drives search levels through a headless host. Starting a level wraps a scene factory in a launch
 * function, builds a new host around it and starts it; the other helpers then act on that host or
 * read its layer, audio and bridge. A start must therefore come before any of them. Taps are aimed
 * from the level's record, and time moves on only through the waits and frames that the tests or
 * helpers ask for.
 */
#include "tests/level/level_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "game/app/design.h"
#include "game/app/navigation.h"

namespace dusk::test {


void LevelTest::start_with(std::function<std::unique_ptr<Scene>(Director&)> first, headless::HostOptions options) {
  if (options.assets_dir.empty()) options.assets_dir = DUSK_ASSETS_DIR;
  // The closure keeps its own copy of the factory, as it is stored in the host's options. The
  // factory runs last, so the scene is built after the design resolution is set.
  options.launch = [first](Director& d, int w, int h) {
    d.attach_view();
    d.set_frame_size({static_cast<float>(w), static_cast<float>(h)});
    d.set_display_stats(false);
    d.set_design_resolution({game::kDesignWidth, game::kDesignHeight}, ResolutionPolicy::kExactFit);
    d.run_with_scene(first(d));
  };
  // Assigning destroys the previous host, so a level reference or node pointer taken before a
  // second start must not be used after it.
  host = std::make_unique<headless::HeadlessHost>(std::move(options));
  host->start();
}

void LevelTest::start_level(int case_number, int level, headless::HostOptions options) {
  start_with([case_number, level](Director& d) { return game::search_level_scene(d, case_number, level); },
             std::move(options));
}

SearchLevel& LevelTest::level() {
  // With no running layer the cast also gives null, so that case throws too.
  auto* l = dynamic_cast<SearchLevel*>(host->layer());
  // Thrown, so the test stops with a failure instead of touching a null scene.
  if (!l) throw std::runtime_error("the running scene is " + std::string(running_class()) + ", not a search level");
  return *l;
}

std::string_view LevelTest::running_class() const {
  Layer* l = host->layer();
  return l ? l->class_name() : "(none)";
}

void LevelTest::tap_object(int k) {
  const Vec2 p = autoplay::object_point(level().content(), k);
  host->tap(p.x, p.y);
}

void LevelTest::find_objects(int from, int to) {
  // Both ends are included. The gap follows the last tap as well, so object taps are open again on
  // return.
  for (int k = from; k <= to; ++k) {
    tap_object(k);
    wait(autoplay::kSolverTapGap);
  }
}

void LevelTest::play(const autoplay::PlayPlan& plan) {
  for (const autoplay::PlayStep& s : plan) {
    if (s.kind == autoplay::PlayStep::Kind::kWait)
      host->wait(s.seconds);
    else
      host->tap(s.point.x, s.point.y);
  }
}

// The layer keeps ownership of the nodes; with no layer the list is empty.
std::vector<const Node*> LevelTest::children_named(std::string_view prefix) const {
  std::vector<const Node*> out;
  if (Layer* l = host->layer())
    for (const auto& c : l->children())
      if (c->name().starts_with(prefix)) out.push_back(c.get());
  return out;
}

int LevelTest::effects_played(std::string_view file) const {
  const auto played = host->audio().effects_played();
  return static_cast<int>(std::count(played.begin(), played.end(), file));
}

int LevelTest::host_calls(std::string_view method) const {
  const auto called = host->host_bridge().methods_called();
  return static_cast<int>(std::count(called.begin(), called.end(), method));
}

}  // namespace dusk::test
