/*
 * Runs the headless host from end to end: taps, frame timing, trace output, stored settings and
 * memory use over a long run. Several tests go through start(), which launches a one-sprite scene
 * with a recording layer and returns the host together with a pointer to that layer. A test then
 * drives the host directly or through a parsed script and compares what the layer, the trace or
 * the store holds. The virtual clock moves by whole frames, so the expected times are exact.
 */
#include "hosts/headless/host.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "autoplay/monkey.h"
#include "engine/ports/file_settings_store.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "hosts/headless/script.h"

namespace dusk::headless {
namespace {

// A screen that records where touches land, in scene coordinates.
class Probe final : public Layer {
 public:
  using Layer::Layer;
  std::string_view class_name() const override { return "Probe"; }
  void on_touches_began(const std::vector<Touch>& t) override { began.push_back(scene_point(t.front())); }
  void on_back_key() override { ++backs; }
  std::vector<Vec2> began;
  int backs = 0;
};

struct Started {
  std::unique_ptr<HeadlessHost> host;
  Probe* probe = nullptr;
};

// The launch callback fills in s.probe while it builds the scene, so the pointer is ready only
// once the host has started. It captures s by reference and therefore has to run before this
// function returns.
Started start(int w, int h, std::ostream* out = nullptr) {
  Started s;
  HostOptions o;
  o.assets_dir = DUSK_TEST_ASSETS_DIR;
  o.width = w;
  o.height = h;
  o.trace_out = out;
  o.launch = [&s](Director& d, int width, int height) {
    d.set_frame_size({static_cast<float>(width), static_cast<float>(height)});
    d.set_design_resolution({1024, 768}, ResolutionPolicy::kExactFit);
    auto layer = std::make_unique<Probe>(d);
    layer->set_touch_enabled(true);
    layer->set_keypad_enabled(true);
    auto sprite = Sprite::create(d, "lock.png");
    sprite->set_name("lock");
    sprite->set_position(100, 200);
    layer->add_child(std::move(sprite), 3);
    // The raw pointer is taken before the layer is moved into the scene, which owns it from then
    // on. The probe is valid only while that scene lives.
    s.probe = layer.get();
    d.run_with_scene(Scene::with_layer(std::move(layer)));
  };
  s.host = std::make_unique<HeadlessHost>(o);
  s.host->start();
  return s;
}

TEST(HeadlessHost, TapsInDesignPointsLandThereOnEverySurface) {
  // The shapes differ from the 4:3 design on purpose. With an exact fit, 1280 x 720 scales x by
  // 1.25 and y by 0.9375, so a conversion that used one factor for both axes would miss (300,
  // 500).
  for (auto [w, h] : {std::pair{1024, 768}, {2048, 1536}, {1280, 720}, {800, 1280}}) {
    Started s = start(w, h);
    s.host->tap(300, 500);
    ASSERT_EQ(s.probe->began.size(), 1u);
    EXPECT_NEAR(s.probe->began[0].x, 300, 0.01) << w << "x" << h;
    EXPECT_NEAR(s.probe->began[0].y, 500, 0.01) << w << "x" << h;
  }
}

TEST(HeadlessHost, WaitRoundsToWholeFramesOfOneSixtieth) {
  Started s = start(1024, 768);
  s.host->wait(1.0);
  EXPECT_EQ(s.host->frame_count(), 60);
  // The 1.56 frames round up to 2, which makes 62 in total. The clock then reads 62/60, about
  // 1.033 s, and not the 1.026 s that was asked for.
  s.host->wait(0.026);  // 1.56 frames
  EXPECT_EQ(s.host->frame_count(), 62);
  EXPECT_NEAR(s.host->now(), 62.0 / 60.0, 1e-12);
}

TEST(HeadlessHost, TraceLinesAreStampedAndDumpListsNodes) {
  std::ostringstream out;
  Started s = start(1024, 768, &out);
  std::istringstream script("wait 0.5\nback\ndump\n");
  ScriptError e;
  auto commands = parse_script(script, &e);
  ASSERT_TRUE(commands);
  // Written before the script runs, so its stamp is 0.000. The dump comes after the half-second
  // wait and is stamped 0.500.
  s.host->director().logger().write("hello");
  run_script(*s.host, *commands);
  EXPECT_EQ(s.probe->backs, 1);
  const std::string text = out.str();
  EXPECT_NE(text.find("0.000 scene: Probe\n"), std::string::npos) << text;
  EXPECT_NE(text.find("0.000 log: hello\n"), std::string::npos) << text;
  EXPECT_NE(text.find("0.500 node: lock image=lock.png pos=(100.00,200.00) scale=(1.00,1.00) rot=0.00 opacity=255 "
                      "visible=1 z=3\n"),
            std::string::npos)
      << text;
}

// The host keeps progress in the game's own file store, so the folder a phone or the desktop
// wrote replays here, and what a replay wrote opens there.
TEST(HeadlessHost, StoresInTheGamesFileStoreThatSurvivesReopeningTheFolder) {
  // The process id keeps test runs that overlap out of each other's folder. The folder is still
  // removed first, because an id can come round again and leave old keys behind.
  const auto dir = std::filesystem::temp_directory_path() / ("dusk-headless-store-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  HostOptions options;
  options.data_dir = dir.string();
  {
    // The inner block destroys this host before the folder is opened again, so the values read
    // below come from the file and not from a live store.
    HeadlessHost host(options);
    host.store().set_int("level1", 1);
    host.store().set_int("odd", 7);
    ASSERT_TRUE(host.store().flush());
    EXPECT_EQ(host.trace().texts("store"), (std::vector<std::string>{"set level1 1", "set odd 7", "flush"}));
  }
  EXPECT_TRUE(std::filesystem::exists(dir / FileSettingsStore::kDefaultFileName));
  kit::Trace trace([] { return 0.0; });
  kit::RecordingLog log(trace);
  // Reads the folder through the file store alone, with no host around it, to show that the file
  // itself holds the value.
  FileSettingsStore file(dir.string(), log);
  EXPECT_EQ(file.get_int("level1"), 1);
  HeadlessHost again(options);
  EXPECT_EQ(again.store().get_int("level1"), 1);
  EXPECT_EQ(again.store().get_int("odd"), 7);
  // A key that was never set reads as 0.
  EXPECT_EQ(again.store().get_int("case1"), 0);
  std::filesystem::remove_all(dir);
}

// Hours of soak must not grow the host: what the report counts is read and let go each step,
// and nothing nobody reads (host calls, log lines, trace lines) is kept at all.
TEST(HeadlessHost, ASoakKeepsNoRecordsThatGrowWithIt) {
  HostOptions o;
  o.assets_dir = DUSK_TEST_ASSETS_DIR;
  o.record_quads = false;
  HeadlessHost host(o);
  host.start();
  // What the start recorded is the caller's; the soak adds nothing to it.
  const std::size_t calls = host.host_bridge().calls().size(), logs = host.log().lines().size(),
                    lines = host.trace().lines().size();
  const autoplay::MonkeyReport report = autoplay::run_monkey(host, 600, 3, true);
  // Without a find, the checks below could pass on a run that did nothing.
  ASSERT_GT(report.finds, 0) << "the soak played";
  EXPECT_EQ(host.host_bridge().calls().size(), calls);
  EXPECT_EQ(host.log().lines().size(), logs);
  EXPECT_EQ(host.trace().lines().size(), lines);
  // These two are compared with empty and not with a count taken before the soak, so records left
  // from the start would fail here too.
  EXPECT_TRUE(host.audio().events().empty());
  EXPECT_TRUE(host.store_writes().empty());
}

}  // namespace
}  // namespace dusk::headless
