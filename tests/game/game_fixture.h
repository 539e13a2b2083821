#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/game.h"
#include "hosts/headless/host.h"

// The game on a headless host, as a fresh process sees it: every global word back at its start
// value, an empty store (or the folder given), a 1024 x 768 surface.
namespace dusk::test {

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes the host without starting the game, so a test can seed the store first.
  headless::HeadlessHost& make_host(headless::HostOptions options = {});
  // Makes the host if needed and calls native-init (the game's start).
  headless::HeadlessHost& start(headless::HostOptions options = {});
  // Drops host and game (and with it the progress): the next start is a new process.
  void restart_process();

  headless::HeadlessHost& host() { return *host_; }
  Director& director() { return host_->director(); }
  game::Progress& progress() { return game::progress(director()); }
  game::Game* game() { return host_ ? host_->session().game() : nullptr; }

  // The running screen, typed; null when another one runs.
  template <class T>
  T* screen() const {
    return dynamic_cast<T*>(host_->layer());
  }
  std::string scene_name() const;
  // Requests a new scene and runs the frame that swaps it in.
  void enter(std::unique_ptr<Scene> scene);

  // A tap at the centre of a node's bounding box, rounded to whole design points so the
  // touch log lines can be predicted exactly.
  void tap_node(const Node* node);
  Vec2 tap_point(const Node* node) const;

  // Forgets what was recorded so far (trace, audio, host calls, log).
  void clear_records();
  // Log lines the game wrote, without the engine's complaints about missing files (the
  // generated asset set may not exist while tests run).
  std::vector<std::string> game_log() const;
  std::vector<std::string> effects() const { return host_->audio().effects_played(); }
  std::vector<std::string> host_methods() const { return host_->host_bridge().methods_called(); }
  std::vector<std::string> trace(std::string_view kind) const { return host_->trace().texts(kind); }
  // The dump line of one child of the running layer, by member name; empty when absent.
  std::string dump_line(std::string_view name) const;

 private:
  std::unique_ptr<headless::HeadlessHost> host_;
};

// "x--->%f,y--->%f" of a scene point, as the screens log touch begin and end.
std::string touch_line(Vec2 p);

}  // namespace dusk::test
