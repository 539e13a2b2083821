#include <gtest/gtest.h>

#include "tests/engine/engine_fixture.h"

namespace dusk::test {
namespace {

class SchedulerTest : public ::testing::Test {
 protected:
  World world;
  Director& director = world.director();
  TestLayer* layer = run_test_scene(director);
};

TEST_F(SchedulerTest, OneShotArmedAgainWhilePendingKeepsItsFirstDueTime) {
  layer->schedule_once(&TestLayer::tick_a, 1.0);
  // Armed again between frames, as a touch handler would, twice before it is due.
  for (int rearm_at : {20, 59}) {
    world.frames(rearm_at - static_cast<int>(director.frames()));
    layer->schedule_once(&TestLayer::tick_a, 1.0);
  }
  world.frames(60 - static_cast<int>(director.frames()));
  EXPECT_EQ(layer->call_frames[0], std::vector<long>{60});
  world.frames(200);
  EXPECT_EQ(layer->calls[0], 1);
  EXPECT_FALSE(layer->is_scheduled(&TestLayer::tick_a));
}

TEST_F(SchedulerTest, OneShotArmedEveryFrameFromAPerFramePassFiresOncePerDelay) {
  // tick_b runs every frame and keeps asking for tick_a in 0.5 s. The first request is made
  // during frame 1's pass, so tick_a counts from frame 2 and is due at frame 31; the next
  // request after that comes in frame 32 and is due at frame 62.
  layer->hook[1] = [&] { layer->schedule_once(&TestLayer::tick_a, 0.5); };
  layer->schedule(&TestLayer::tick_b);
  world.frames(100);
  EXPECT_EQ(layer->call_frames[0], (std::vector<long>{31, 62, 93}));
}

TEST_F(SchedulerTest, TimersArmedInsideACallbackFirstFireOnALaterFrame) {
  // At frame 30 tick_a arms a per-frame timer and a one-shot of one frame.
  layer->hook[0] = [&] {
    layer->schedule(&TestLayer::tick_b);
    layer->schedule_once(&TestLayer::tick_c, 1.0 / 60.0);
  };
  layer->schedule_once(&TestLayer::tick_a, 0.5);
  world.frames(30);
  ASSERT_EQ(layer->calls[0], 1);
  EXPECT_EQ(layer->calls[1], 0);
  EXPECT_EQ(layer->calls[2], 0);
  world.frames(1);
  EXPECT_EQ(layer->call_frames[1], std::vector<long>{31});
  EXPECT_EQ(layer->call_frames[2], std::vector<long>{31});
}

TEST_F(SchedulerTest, PerFrameTimerArmingAnotherDoesNotRunItInTheSameFrame) {
  layer->hook[0] = [&] { layer->schedule(&TestLayer::tick_b); };
  layer->schedule(&TestLayer::tick_a);
  world.frames(5);
  EXPECT_EQ(layer->calls[0], 5);
  EXPECT_EQ(layer->calls[1], 4);
  EXPECT_EQ(layer->call_frames[1].front(), 2);
}

struct DriftCase {
  double interval;
  int frames_per_call;
};
void PrintTo(const DriftCase& c, std::ostream* os) { *os << c.interval << " s"; }

class RepeatingTimerDrift : public SchedulerTest, public ::testing::WithParamInterface<DriftCase> {};

TEST_P(RepeatingTimerDrift, FiresExactlyOnItsFrameForTenMinutes) {
  const DriftCase c = GetParam();
  layer->schedule(&TestLayer::tick_a, c.interval);
  constexpr int kFrames = 60 * 60 * 10;
  world.frames(kFrames);
  ASSERT_EQ(layer->calls[0], kFrames / c.frames_per_call);
  for (std::size_t i = 0; i < layer->call_frames[0].size(); ++i) {
    ASSERT_EQ(layer->call_frames[0][i], static_cast<long>((i + 1) * static_cast<std::size_t>(c.frames_per_call)))
        << "call " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Intervals, RepeatingTimerDrift,
                         ::testing::Values(DriftCase{1.0, 60}, DriftCase{0.5, 30}, DriftCase{0.1, 6},
                                           DriftCase{2.0, 120}, DriftCase{0.6, 36}, DriftCase{0.0, 1}));

TEST_F(SchedulerTest, CancelStopsFurtherCalls) {
  layer->schedule(&TestLayer::tick_a, 0.5);
  layer->schedule_once(&TestLayer::tick_b, 1.0);
  world.frames(30);
  ASSERT_EQ(layer->calls[0], 1);
  layer->unschedule(&TestLayer::tick_a);
  layer->unschedule(&TestLayer::tick_b);
  EXPECT_FALSE(layer->is_scheduled(&TestLayer::tick_a));
  EXPECT_FALSE(layer->is_scheduled(&TestLayer::tick_b));
  world.frames(300);
  EXPECT_EQ(layer->calls[0], 1);
  EXPECT_EQ(layer->calls[1], 0);
}

TEST_F(SchedulerTest, CancelFromAnotherCallbackInTheSameFrame) {
  // All three are due at frame 30, in the order armed: tick_c runs, then tick_a cancels
  // tick_c (already run this frame) and tick_b (not yet run): tick_b never runs.
  layer->hook[0] = [&] {
    layer->unschedule(&TestLayer::tick_b);
    layer->unschedule(&TestLayer::tick_c);
  };
  layer->schedule(&TestLayer::tick_c, 0.5);
  layer->schedule(&TestLayer::tick_a, 0.5);
  layer->schedule(&TestLayer::tick_b, 0.5);
  world.frames(30);
  EXPECT_EQ(layer->calls[0], 1);
  EXPECT_EQ(layer->calls[1], 0);
  EXPECT_EQ(layer->calls[2], 1);
  world.frames(60);
  EXPECT_EQ(layer->calls[0], 3);
  EXPECT_EQ(layer->calls[1], 0);
  EXPECT_EQ(layer->calls[2], 1);
}

TEST_F(SchedulerTest, TimerThatCancelsItselfInALongFrameRunsOnce) {
  // A 3 s frame owes a 1 s timer three calls; cancelling itself in the first ends the rest.
  layer->hook[0] = [&] { layer->unschedule(&TestLayer::tick_a); };
  layer->schedule(&TestLayer::tick_a, 1.0);
  world.frames(1, 3.0);
  EXPECT_EQ(layer->calls[0], 1);
  // Without cancelling, the owed calls are all made.
  layer->schedule(&TestLayer::tick_b, 1.0);
  world.frames(1, 3.0);
  EXPECT_EQ(layer->calls[1], 3);
}

TEST_F(SchedulerTest, TimersOfASceneNotYetRunningDoNotAdvance) {
  MadeScene next = make_scene(director);
  next.layer->schedule_once(&TestLayer::tick_a, 0.5);
  world.frames(100);  // built but not handed over: nothing counts
  EXPECT_EQ(next.layer->calls[0], 0);
  director.replace_scene(std::move(next.scene));
  world.frames(1);  // pending during this frame's timer pass, running after it
  ASSERT_EQ(director.running_scene()->layer(), next.layer);
  world.frames(29);
  EXPECT_EQ(next.layer->calls[0], 0);
  world.frames(1);
  EXPECT_EQ(next.layer->call_frames[0], std::vector<long>{131});
}

TEST_F(SchedulerTest, TimersOfAReplacedSceneNeverFireAfterTheSwap) {
  bool old_gone = false;
  TestLayer* old_layer = nullptr;
  {
    MadeScene first = make_scene(director, &old_gone);
    old_layer = first.layer;
    director.replace_scene(std::move(first.scene));
    world.frames(1);
  }
  int per_frame_calls = 0;
  int one_shot_calls = 0;
  old_layer->hook[0] = [&] { ++per_frame_calls; };
  old_layer->hook[1] = [&] { ++one_shot_calls; };
  old_layer->schedule(&TestLayer::tick_a);
  old_layer->schedule_once(&TestLayer::tick_b, 10.0 / 60.0);
  old_layer->hook[2] = [&] { director.replace_scene(make_scene(director).scene); };
  old_layer->schedule_once(&TestLayer::tick_c, 5.0 / 60.0);

  world.frames(5);
  // The per-frame timer still ran in the swap frame: timers come before the swap.
  EXPECT_TRUE(old_gone);
  EXPECT_EQ(per_frame_calls, 5);
  world.frames(60);
  EXPECT_EQ(per_frame_calls, 5);
  EXPECT_EQ(one_shot_calls, 0);
  EXPECT_EQ(director.scheduler().size(), 0u);
}

// A host method that calls straight back into the frame runs a pass inside a pass. Here the
// due one-shot tick_a (dead once it fires) cancels tick_b, arms tick_c, then runs the nested pass; the
// outer pass must still hold live entries afterwards (a freed one is a use-after-free under
// ASan) and tick_c must wait for a later frame, as any timer armed during a pass does.
TEST_F(SchedulerTest, NestedPassFreesNothingTheOuterPassHolds) {
  Scheduler& scheduler = director.scheduler();
  int nested_passes = 0;
  layer->hook[0] = [&] {
    layer->unschedule(&TestLayer::tick_b);
    layer->schedule_once(&TestLayer::tick_c, 1.0 / 60.0);
    ++nested_passes;
    scheduler.update(1.0 / 60.0, [](const Node*) { return true; });
  };
  layer->schedule_once(&TestLayer::tick_a, 0.5);
  layer->schedule(&TestLayer::tick_b, 0.5);
  world.frames(30);
  EXPECT_EQ(layer->calls[0], 1);
  EXPECT_EQ(nested_passes, 1);
  EXPECT_EQ(layer->calls[1], 0);
  EXPECT_EQ(layer->calls[2], 0);
  EXPECT_TRUE(layer->is_scheduled(&TestLayer::tick_c));
  world.frames(1);
  EXPECT_EQ(layer->call_frames[2], std::vector<long>{31});
  world.frames(60);
  EXPECT_EQ(layer->calls[2], 1);
  EXPECT_EQ(scheduler.size(), 0u);
}

}  // namespace
}  // namespace dusk::test
