#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <limits>

#include "engine/scene/notification_center.h"
#include "engine/scene/sprite.h"
#include "tests/engine/engine_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer brings its own allocator, which the C library's statistics do not describe, so
// its byte counter is declared here and used instead.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace dusk::test {
namespace {

// Bytes the program has allocated and not freed.
std::size_t live_heap_bytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = mallinfo2();
  // Large blocks that malloc maps directly are counted in hblkhd and not in uordblks, so leaving
  // out either would hide part of a growth.
  return m.uordblks + m.hblkhd;
#endif
}

struct TouchCase {
  Size surface;
  Vec2 view;   // pixels, origin top left
  Vec2 scene;  // design units, origin bottom left
};
void PrintTo(const TouchCase& c, std::ostream* os) {
  *os << c.surface.width << "x" << c.surface.height << " (" << c.view.x << "," << c.view.y << ")";
}

// Each axis is stretched on its own, with no bars, and y is flipped. For the 1280 x 720 surface,
// (640, 180) gives x = 640 / 1280 * 1024 = 512 and y = 768 - 180 / 720 * 768 = 576.
constexpr TouchCase kTouchCases[] = {
    {{1024, 768}, {0, 0}, {0, 768}},         {{1024, 768}, {100, 700}, {100, 68}},
    {{2048, 1536}, {0, 0}, {0, 768}},        {{2048, 1536}, {2048, 1536}, {1024, 0}},
    {{2048, 1536}, {1024, 768}, {512, 384}}, {{1280, 720}, {0, 0}, {0, 768}},
    {{1280, 720}, {1280, 720}, {1024, 0}},   {{1280, 720}, {640, 180}, {512, 576}},
    {{800, 1280}, {0, 0}, {0, 768}},         {{800, 1280}, {400, 640}, {512, 384}},
    {{800, 1280}, {200, 320}, {256, 576}},   {{800, 1280}, {800, 1280}, {1024, 0}},
};
static_assert(std::size(kTouchCases) == 12);

class TouchConversion : public ::testing::TestWithParam<TouchCase> {};

TEST_P(TouchConversion, MapsViewPixelsToDesignPointsOnAnySurface) {
  const TouchCase c = GetParam();
  World world(false, c.surface);
  Director& d = world.director();
  EXPECT_EQ(d.win_size(), (Size{1024, 768}));
  EXPECT_EQ(world.renderer.viewport, c.surface);

  const Vec2 p = d.convert_to_gl(c.view);
  EXPECT_NEAR(p.x, c.scene.x, 1e-3f);
  EXPECT_NEAR(p.y, c.scene.y, 1e-3f);
  const Vec2 back = d.convert_to_view(c.scene);
  EXPECT_NEAR(back.x, c.view.x, 1e-3f);
  EXPECT_NEAR(back.y, c.view.y, 1e-3f);

  // Through the input path: the layer gets view pixels and converts them itself.
  TestLayer* layer = run_test_scene(d);
  // No case expects a negative coordinate, so these values make the checks fail if the handler is
  // never called.
  Vec2 seen{-1, -1};
  layer->on_began = [&](const std::vector<Touch>& t) { seen = layer->scene_point(t.front()); };
  d.touches_began({Touch{1, c.view}});
  EXPECT_NEAR(seen.x, c.scene.x, 1e-3f);
  EXPECT_NEAR(seen.y, c.scene.y, 1e-3f);

  // The renderer is always asked for the design space, whatever the surface.
  world.frames(1);
  EXPECT_EQ(world.renderer.frame_design_size, (Size{1024, 768}));
}

INSTANTIATE_TEST_SUITE_P(Surfaces, TouchConversion, ::testing::ValuesIn(kTouchCases));

TEST(DesignResolution, WindowSizeStaysTheDesignSizeWhenTheSurfaceChanges) {
  World world(false, {2048, 1536});
  Director& d = world.director();
  // The conversion must pick up the new surface at once, without a frame in between: the top-right
  // pixel corner (800, 0) has to become the design corner (1024, 768).
  d.set_frame_size({800, 1280});
  EXPECT_EQ(d.win_size(), (Size{1024, 768}));
  const Vec2 p = d.convert_to_gl({800, 0});
  EXPECT_NEAR(p.x, 1024, 1e-3f);
  EXPECT_NEAR(p.y, 768, 1e-3f);
}

// A host may pass any int (JNI's nativeInit takes Java ints): the surface is held to what a
// screen can be, with a log line, and the viewport gets that size.
TEST(DesignResolution, AWildSurfaceSizeIsClampedWithALogLine) {
  World world;
  Director& d = world.director();
  const struct {
    Size given, kept;
  } cases[] = {
      {{2147483647.0f, 768}, {16384, 768}},
      {{1024, 1e30f}, {1024, 16384}},
      {{-5, 768}, {0, 768}},
      {{std::numeric_limits<float>::quiet_NaN(), 768}, {0, 768}},
  };
  for (const auto& c : cases) {
    world.log.lines.clear();
    d.set_frame_size(c.given);
    EXPECT_EQ(d.frame_size(), c.kept);
    EXPECT_EQ(world.renderer.viewport, c.kept);
    EXPECT_EQ(world.log.count_containing("surface is outside 0 to 16384 pixels a side"), 1);
  }
  world.log.lines.clear();
  d.set_frame_size({16384, 16384});
  EXPECT_EQ(d.frame_size(), (Size{16384, 16384}));
  EXPECT_TRUE(world.log.lines.empty()) << "the largest surface is a surface";
}

class SceneReplacement : public ::testing::Test {
 protected:
  // Before the world: a layer still running when the test ends writes its flag as the world
  // goes, after the test body's own locals are gone.
  bool first_gone = false, second_gone = false, third_gone = false;
  World world;
  Director& director = world.director();
  TestLayer* first = run_test_scene(director, &first_gone);
};

TEST_F(SceneReplacement, TheLastRequestInAHandlerWinsAndTheOldSceneLivesUntilTheSwap) {
  TestLayer* third = nullptr;
  std::vector<std::string> changes;
  director.on_scene_changed = [&](Scene& s) { changes.emplace_back(s.layer()->class_name()); };
  Node* button = first->add_child(std::make_unique<Node>(director));
  button->set_content_size({50, 50});
  button->set_position(100, 100);
  bool hit_after_replace = false;

  first->on_began = [&](const std::vector<Touch>& t) {
    director.replace_scene(make_scene(director, &second_gone).scene);
    MadeScene made = make_scene(director, &third_gone);
    third = made.layer;
    director.replace_scene(std::move(made.scene));
    // Still running: the handler goes on testing its own nodes.
    hit_after_replace = button->bounding_box().contains(first->scene_point(t.front()));
  };
  director.touches_began({Touch{1, director.convert_to_view({100, 100})}});

  EXPECT_TRUE(hit_after_replace);
  EXPECT_TRUE(second_gone) << "a superseded request never runs";
  EXPECT_FALSE(first_gone) << "the old scene must live until the swap";
  EXPECT_EQ(director.running_scene()->layer(), first);
  EXPECT_TRUE(changes.empty());

  world.frames(1);
  EXPECT_TRUE(first_gone);
  EXPECT_FALSE(third_gone);
  EXPECT_EQ(director.running_scene()->layer(), third);
  EXPECT_EQ(director.pending_scene(), nullptr);
  EXPECT_EQ(changes, std::vector<std::string>{"TestLayer"});
}

TEST_F(SceneReplacement, TouchesGoToTheRunningSceneOnly) {
  int first_touches = 0;
  first->on_began = [&](const std::vector<Touch>&) { ++first_touches; };
  MadeScene next = make_scene(director);
  int next_touches = 0;
  next.layer->on_began = [&](const std::vector<Touch>&) { ++next_touches; };
  director.replace_scene(std::move(next.scene));
  director.touches_began({Touch{1, {10, 10}}});
  EXPECT_EQ(first_touches, 1);
  EXPECT_EQ(next_touches, 0);
  world.frames(1);
  director.touches_began({Touch{1, {10, 10}}});
  EXPECT_EQ(next_touches, 1);
  // A layer that has not enabled touches gets none.
  next.layer->set_touch_enabled(false);
  director.touches_began({Touch{1, {10, 10}}});
  EXPECT_EQ(next_touches, 1);
}

TEST_F(SceneReplacement, FrameOrderIsActionsThenTimersThenSwapThenDraw) {
  Node* mover = first->add_child(std::make_unique<Node>(director));
  // Three frames for 30 units make 10 units a frame, the steps the timer is expected to see.
  mover->run_action(move_to(3.0 / 60.0, {30, 0}));
  std::vector<float> seen_by_timer;
  first->hook[0] = [&] { seen_by_timer.push_back(mover->position().x); };
  first->schedule(&TestLayer::tick_a);

  // The next screen has a sprite with an action of its own.
  MadeScene next = make_scene(director);
  Sprite* sprite = next.layer->add_child(Sprite::create(director, "b.png"));
  sprite->set_position(200, 200);
  sprite->run_action(move_to(1.0, {800, 200}));
  TestLayer* next_layer = next.layer;
  std::unique_ptr<Scene> pending = std::move(next.scene);
  // The scene can be handed over only once, since the move empties pending; schedule_once keeps
  // the hook from running again with a null pointer.
  first->hook[1] = [&] { director.replace_scene(std::move(pending)); };
  first->schedule_once(&TestLayer::tick_b, 3.0 / 60.0);

  world.frames(3);
  // Each frame's timer saw that frame's action step.
  ASSERT_EQ(seen_by_timer.size(), 3u);
  EXPECT_NEAR(seen_by_timer[0], 10, 1e-3f);
  EXPECT_NEAR(seen_by_timer[1], 20, 1e-3f);
  // Compared exactly, unlike the steps before: a finished action must land on its target without
  // leftover rounding error.
  EXPECT_EQ(seen_by_timer[2], 30);
  // The swap came before the draw: frame 3 already shows the new screen, not yet advanced.
  ASSERT_EQ(director.running_scene()->layer(), next_layer);
  // A draw before the swap would have shown the old layer, which has no sprites, and a swap before
  // the actions would have moved this sprite off x = 200.
  ASSERT_EQ(world.renderer.quads.size(), 1u);
  EXPECT_EQ(world.renderer.quads[0].texture, sprite->texture().id);
  const Vec2 c = quad_centre(world.renderer.quads[0]);
  EXPECT_NEAR(c.x, 200, 1e-3f);
  EXPECT_NEAR(c.y, 200, 1e-3f);
}

TEST_F(SceneReplacement, AStoppedAnimationLoopRunsNoFramesTimersOrActions) {
  Node* mover = first->add_child(std::make_unique<Node>(director));
  mover->run_action(move_to(1.0, {60, 0}));
  first->schedule(&TestLayer::tick_a);
  world.frames(30);
  const int drawn = world.renderer.frames_begun;
  director.stop_animation();
  // These 300 steps must leave no trace, and no time may be caught up later: the mover stands at
  // 30 of 60 units after half its second, and 30 more frames after the restart bring it exactly to
  // 60.
  world.frames(300);
  EXPECT_EQ(first->calls[0], 30);
  EXPECT_NEAR(mover->position().x, 30, 1e-3f);
  EXPECT_EQ(world.renderer.frames_begun, drawn);
  director.start_animation();
  world.frames(30);
  EXPECT_EQ(first->calls[0], 60);
  EXPECT_EQ(mover->position().x, 60);
}

TEST_F(SceneReplacement, BackKeyReachesOnlyALayerThatEnabledIt) {
  struct BackLayer : TestLayer {
    using TestLayer::TestLayer;
    void on_back_key() override { ++backs; }
    int backs = 0;
  };
  auto layer = std::make_unique<BackLayer>(director);
  BackLayer* raw = layer.get();
  // The scene takes the layer, so raw was taken beforehand; it stays usable while this scene is
  // running. The TestLayer constructor has already enabled the keypad, which is why the first key
  // press counts.
  director.replace_scene(Scene::with_layer(std::move(layer)));
  world.frames(1);
  director.back_key();
  EXPECT_EQ(raw->backs, 1);
  raw->set_keypad_enabled(false);
  director.back_key();
  EXPECT_EQ(raw->backs, 1);
}

TEST(Notifications, ReachTheirObserversUntilRemoved) {
  World world;
  NotificationCenter& n = world.director().notifications();
  int foreground = 0, other = 0;
  const auto id = n.add_observer("event_come_to_foreground", [&] { ++foreground; });
  n.add_observer("something_else", [&] { ++other; });
  n.post("event_come_to_foreground");
  n.post("event_come_to_foreground");
  // The observer saw two posts by now; the third must not reach it, so the count stays at 2.
  n.remove_observer(id);
  n.post("event_come_to_foreground");
  EXPECT_EQ(foreground, 2);
  EXPECT_EQ(other, 0);
}

TEST(Notifications, APostIsNotKept) {
  // The game posts on every surface re-creation, for as long as the process lives.
  World world;
  NotificationCenter& n = world.director().notifications();
  int seen = 0;
  n.add_observer("event_come_to_foreground", [&] { ++seen; });
  n.post("event_come_to_foreground");  // anything a first post sets up once
  const std::size_t before = live_heap_bytes();
  for (int i = 0; i < 100000; ++i) n.post("event_come_to_foreground");
  const std::size_t after = live_heap_bytes();
  EXPECT_EQ(seen, 100001);
  // Keeping each name would take some 3 MB here.
  EXPECT_LT(after - std::min(after, before), 64u * 1024u) << "the heap grew by " << after - before << " bytes";
}

}  // namespace
}  // namespace dusk::test
