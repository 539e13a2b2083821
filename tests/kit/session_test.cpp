// The host kit as any host sees it: the session's entries and the one replay dispatch.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "hosts/headless/host.h"
#include "hosts/kit/recorders.h"
#include "hosts/kit/game_session.h"
#include "hosts/kit/replay.h"

namespace dusk::kit {
namespace {

// A screen that records what reaches it, touches in scene coordinates.
class Probe final : public Layer {
 public:
  using Layer::Layer;
  std::string_view class_name() const override { return "Probe"; }
  void on_touches_began(const std::vector<Touch>& t) override { events.push_back("began " + at(t)); }
  void on_touches_moved(const std::vector<Touch>& t) override { events.push_back("moved " + at(t)); }
  void on_touches_ended(const std::vector<Touch>& t) override { events.push_back("ended " + at(t)); }
  void on_back_key() override { events.push_back("back"); }
  // Formats the first touch with two decimals, so a test can compare positions as plain strings
  // without a tolerance.
  std::string at(const std::vector<Touch>& t) const {
    const Vec2 p = scene_point(t.front());
    char b[64];
    std::snprintf(b, sizeof b, "%.2f,%.2f", static_cast<double>(p.x), static_cast<double>(p.y));
    return b;
  }
  std::vector<std::string> events;
};

class StringLog final : public Log {
 public:
  void write(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

// A host of the simplest kind: a virtual clock and a surface whose size the script picks.
class FakeHost final : public ReplayHost {
 public:
  // The launch lambda is only stored here. It runs when a surface is reported, which is why tests
  // call surface_created before they use probe.
  FakeHost()
      : session_(Services{renderer_, audio_, store_, bridge_, log_, random_, DUSK_TEST_ASSETS_DIR},
                 [this](Director& d, int w, int h) {
                   d.set_frame_size({static_cast<float>(w), static_cast<float>(h)});
                   d.set_design_resolution({1024, 768}, ResolutionPolicy::kExactFit);
                   auto layer = std::make_unique<Probe>(d);
                   layer->set_touch_enabled(true);
                   layer->set_keypad_enabled(true);
                   auto sprite = Sprite::create(d, "lock.png");
                   sprite->set_name("lock");
                   layer->add_child(std::move(sprite));
                   // Taken before the move, since the scene owns the layer afterwards.
                   probe = layer.get();
                   d.run_with_scene(Scene::with_layer(std::move(layer)));
                 }) {
    // Gives the script's store command one known key to print.
    store_.set_int("level1", 1);
  }
  GameSession& session() override { return session_; }
  // Records the size of the request before stepping, so tests can see how the replay splits its
  // waits as well as how many frames ran.
  void advance_frames(int n) override {
    steps.push_back(n);
    for (int i = 0; i < n; ++i) session_.step(GameSession::kFrame);
    // Raises the stop only after the frames have run, so the replay sees it between two commands.
    if (stop_after_frames) stop = true;
  }
  // Changes the frame size in place. The session, scene and probe live on, so touches from before
  // and after the change end up in one list.
  void recreate_surface(int w, int h) override {
    surfaces.emplace_back(w, h);
    session_.director().set_frame_size({static_cast<float>(w), static_cast<float>(h)});
  }
  void print(std::string_view kind, std::string_view text) override {
    printed.push_back(std::string(kind) + ": " + std::string(text));
  }
  bool stopped() const override { return stop; }

  NullRenderer renderer_;
  NullAudio audio_;
  MemorySettingsStore store_;
  NullHostBridge bridge_;
  StringLog log_;
  Mt19937Random random_{1};
  // Declared after the services it is given, so it is built after them and destroyed before them.
  // Moving it above them would break both.
  GameSession session_;
  Probe* probe = nullptr;
  std::vector<int> steps;
  std::vector<std::pair<int, int>> surfaces;
  std::vector<std::string> printed;
  bool stop = false, stop_after_frames = false;
};

// A script that does not parse fails the test but still returns an empty list, so the caller never
// dereferences a missing result.
std::vector<Command> script(const std::string& text) {
  std::istringstream in(text);
  ScriptError e;
  auto c = parse_script(in, &e);
  EXPECT_TRUE(c) << e.message;
  return c ? *c : std::vector<Command>{};
}

TEST(ReplayDispatch, EveryCommandReachesTheSessionOrTheHost) {
  FakeHost host;
  // Starts the game on a surface twice the design size, so a touch that skipped the conversion
  // would show up with the wrong numbers.
  host.session().surface_created(2048, 1536);
  const bool finished = play_replay(host, script("wait 0.51\nframes 3\ntap 100 200\nsurface 800 1280\n"
                                                 "down 10.5 20.25\nmove 11 21\nup 12 22\nback\ndump\nstore\n"
                                                 "quit\nwait 9\n"));
  EXPECT_FALSE(finished) << "quit ends the run early";
  // 0.51 s is 30.6 frames, which rounds to 31. The wait after quit would have added a third entry.
  EXPECT_EQ(host.steps, (std::vector<int>{31, 3})) << "wait rounds to whole frames; nothing after quit";
  EXPECT_EQ(host.surfaces, (std::vector<std::pair<int, int>>{{800, 1280}}));
  // Design points arrive as the same design points on both surfaces: the conversion follows
  // the surface the host has now.
  EXPECT_EQ(host.probe->events,
            (std::vector<std::string>{"began 100.00,200.00", "ended 100.00,200.00", "began 10.50,20.25",
                                      "moved 11.00,21.00", "ended 12.00,22.00", "back"}));
  // One line comes from dump and one from store. The sprite was never given a position, so the
  // dump shows it at (0.00,0.00).
  ASSERT_EQ(host.printed.size(), 2u);
  EXPECT_TRUE(host.printed[0].starts_with("node: lock image=lock.png pos=(0.00,0.00)")) << host.printed[0];
  EXPECT_EQ(host.printed[1], "key: level1=1");
}

TEST(ReplayDispatch, AHostThatStopsEndsTheRunBeforeTheNextCommand) {
  FakeHost host;
  host.session().surface_created(1024, 768);
  host.stop_after_frames = true;
  EXPECT_FALSE(play_replay(host, script("frames 2\nback\nframes 2\n")));
  EXPECT_EQ(host.steps, (std::vector<int>{2}));
  // The back command follows the stop, so it must not reach the probe.
  EXPECT_TRUE(host.probe->events.empty());
}

TEST(ReplayDispatch, APlayerInSlicesAdvancesTheSameFramesAsOneRun) {
  const std::string text = "wait 0.5\ntap 10 20\nframes 7\nback\nwait 0.2\n";
  // The same script runs on two separate hosts, once in a single call and once in slices, and the
  // two results are compared at the end.
  FakeHost whole, sliced;
  whole.session().surface_created(1024, 768);
  sliced.session().surface_created(1024, 768);
  ASSERT_TRUE(play_replay(whole, script(text)));
  // The script has 30 + 7 + 12 = 49 frames. Slices of 4 run on across command borders: twelve
  // calls cover 48 frames and return true, and the thirteenth runs the last frame and returns
  // false. Slices cut short at each command would give a different count.
  ReplayPlayer player(sliced, script(text));
  int slices = 0;
  while (player.play(4)) ++slices;
  EXPECT_TRUE(player.done());
  EXPECT_FALSE(player.ended_early());
  EXPECT_EQ(slices, (30 + 7 + 12) / 4);
  long frames = 0;
  // A step may be shorter than 4 where a command ends inside a slice, so the steps are capped and
  // summed, not compared one by one.
  for (int n : sliced.steps) {
    EXPECT_LE(n, 4);
    frames += n;
  }
  EXPECT_EQ(frames, 49);
  EXPECT_EQ(sliced.session().director().frames(), whole.session().director().frames());
  // Equal frame totals alone would not show that the tap and the back key still arrived in order,
  // so the events are compared too.
  EXPECT_EQ(sliced.probe->events, whole.probe->events);
}

TEST(GameSession, RepeatedLifeCycleReportsChangeNothingAndNoFrameRunsInTheBackground) {
  headless::HostOptions options;
  options.assets_dir = DUSK_TEST_ASSETS_DIR;
  headless::HeadlessHost host(options);
  host.start();
  ASSERT_NE(host.session().game(), nullptr);
  EXPECT_TRUE(host.session().step(GameSession::kFrame));
  // Drops what the start-up played, so that only the sounds of the pause and resume calls are left
  // to compare.
  host.audio().clear();

  host.pause();
  host.pause();
  EXPECT_TRUE(host.session().backgrounded());
  EXPECT_FALSE(host.session().step(GameSession::kFrame)) << "a backgrounded game draws nothing";
  host.resume();
  host.resume();
  EXPECT_TRUE(host.session().step(GameSession::kFrame));
  std::vector<std::string> what;
  for (const auto& e : host.audio().events()) what.push_back(e.what);
  // Two calls of each leave one event of each, so the repeated reports never reached the audio.
  EXPECT_EQ(what, (std::vector<std::string>{"pause", "resume"}));
}

TEST(GameSession, ASurfaceOfNoSizeIsRefusedAndTheGameWaitsForARealOne) {
  headless::HostOptions options;
  options.assets_dir = DUSK_TEST_ASSETS_DIR;
  headless::HeadlessHost host(options);
  // With a width of 0 the game must not launch at all. The host has no layer yet, and the refusal
  // is logged with the size.
  host.surface(0, 768);
  EXPECT_FALSE(host.session().started());
  EXPECT_TRUE(host.log().contains("host: a 0x768 surface; ignored"));
  EXPECT_EQ(host.layer(), nullptr);
  host.surface(1280, 720);
  ASSERT_NE(host.layer(), nullptr);
  // No launch was set in the options, so the host starts its default game, whose first layer is
  // this one. The refused surface did not use up the start.
  EXPECT_EQ(host.layer()->class_name(), "HelloWorld");
  EXPECT_EQ(host.director().frame_size(), (Size{1280, 720}));
}

}  // namespace
}  // namespace dusk::kit
