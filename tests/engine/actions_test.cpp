/*
 * Steps a world through simulated frames and checks what running actions do to a node's position,
 * scale, rotation and visibility. The fixture puts a test scene on the world's director, and nodes
 * added to its layer advance as frames are stepped. Two parameterized suites check end values and
 * blink counts, while single tests cover leftover time, repetition, easing, stopping and scenes
 * that are not running. Many checks compare floats exactly, because an action has to land on its
 * target and not merely near it.
 */
#include "engine/scene/actions.h"

#include <gtest/gtest.h>

#include "tests/engine/engine_fixture.h"

namespace dusk::test {
namespace {

class ActionsTest : public ::testing::Test {
 protected:
  Node* add_node(Vec2 at = {}) {
    // The layer takes the unique_ptr, so the returned raw pointer is good only while the layer
    // keeps the child.
    Node* n = layer->add_child(std::make_unique<Node>(director));
    n->set_position(at);
    n->set_content_size({40, 40});
    return n;
  }

  // Declaration order matters: director is a reference obtained from world, and layer is built
  // through director, so each must be initialized after the one before it.
  World world;
  Director& director = world.director();
  TestLayer* layer = run_test_scene(director);
};

struct EndCase {
  const char* name;
  std::function<void(Node&)> setup;
  std::function<ActionPtr()> make;
  // Duration times 60: rotate_to over 0.4 s takes 24. An instant action such as hide still needs
  // 1, since it is applied by a frame and not by run_action.
  int frames;  // of 1/60 s until the end
  std::function<void(const Node&)> expect_end;
};
// GoogleTest finds this by argument lookup and shows the case's name in place of the struct's raw
// bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class ActionEnd : public ActionsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ActionEnd, LandsExactlyOnItsEndValueAtItsEndTime) {
  const EndCase& c = GetParam();
  Node* n = add_node({10, 20});
  if (c.setup) c.setup(*n);
  n->run_action(c.make());
  // For hide this steps zero frames, so the next check shows that the action is still waiting for
  // its first frame.
  world.frames(c.frames - 1);
  EXPECT_EQ(n->running_action_count(), 1u) << "finished a frame early";
  world.frames(1);
  EXPECT_EQ(n->running_action_count(), 0u) << "not finished at its end time";
  c.expect_end(*n);
  world.frames(30);  // and stays there
  c.expect_end(*n);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ActionEnd,
    ::testing::Values(
        EndCase{"move_to", nullptr,
                [] {
                  return move_to(0.5, {300.3f, 400.7f});
                },
                30,
                [](const Node& n) {
                  // Neither 300.3 nor 400.7 has an exact binary form, so an end worked out as
                  // start plus difference could be off by a rounding step and fail here.
                  EXPECT_EQ(n.position(), (Vec2{300.3f, 400.7f}));
                }},
        EndCase{"scale_to_uniform", nullptr, [] { return scale_to(1.0, 2.5f); }, 60,
                [](const Node& n) {
                  EXPECT_EQ(n.scale_x(), 2.5f);
                  EXPECT_EQ(n.scale_y(), 2.5f);
                }},
        EndCase{"scale_to_xy", nullptr, [] { return scale_to(0.5, 0.0f, 1.2f); }, 30,
                [](const Node& n) {
                  EXPECT_EQ(n.scale_x(), 0.0f);
                  EXPECT_EQ(n.scale_y(), 1.2f);
                }},
        EndCase{"rotate_by", [](Node& n) { n.set_rotation(30); }, [] { return rotate_by(1.0, 450); }, 60,
                [](const Node& n) { EXPECT_EQ(n.rotation(), 480.0f); }},
        EndCase{"rotate_to", nullptr, [] { return rotate_to(0.4, -10); }, 24,
                [](const Node& n) { EXPECT_EQ(n.rotation(), -10.0f); }},
        EndCase{"rotate_to_across_zero", [](Node& n) { n.set_rotation(350); }, [] { return rotate_to(0.3, 10); }, 18,
                [](const Node& n) { EXPECT_EQ(n.rotation(), 10.0f); }},
        EndCase{"rotate_to_the_short_way_back", [](Node& n) { n.set_rotation(10); }, [] { return rotate_to(0.3, 270); },
                18, [](const Node& n) { EXPECT_EQ(n.rotation(), 270.0f); }},
        EndCase{"delay", nullptr, [] { return delay(0.5); }, 30,
                [](const Node& n) {
                  EXPECT_EQ(n.position(), (Vec2{10, 20}));
                }},
        EndCase{"hide", nullptr, [] { return hide(); }, 1, [](const Node& n) { EXPECT_FALSE(n.visible()); }},
        EndCase{"sequence", nullptr,
                [] {
                  // 0.25 + 0.5 + 0.25 s fill the 60 frames, so hide has to run within the 60th and
                  // not in a frame of its own.
                  return sequence(move_to(0.25, {50, 60}), rotate_by(0.5, 90), scale_to(0.25, 3), hide());
                },
                60,
                [](const Node& n) {
                  EXPECT_EQ(n.position(), (Vec2{50, 60}));
                  EXPECT_EQ(n.rotation(), 90.0f);
                  EXPECT_EQ(n.scale_x(), 3.0f);
                  EXPECT_FALSE(n.visible());
                }},
        EndCase{"ease_back_out_move", nullptr,
                [] {
                  return ease_back_out(move_to(1.0, {500, 20}));
                },
                60,
                [](const Node& n) {
                  EXPECT_EQ(n.position(), (Vec2{500, 20}));
                }},
        EndCase{"ease_bounce_out_scale", [](Node& n) { n.set_scale(0); },
                [] { return ease_bounce_out(scale_to(1.0, 1.0f)); }, 60,
                [](const Node& n) { EXPECT_EQ(n.scale_x(), 1.0f); }}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(ActionsTest, RotateToTurnsTheShorterWay) {
  Node* n = add_node();
  n->set_rotation(350);
  n->run_action(rotate_to(1.0, 10));  // 20 degrees forwards, not 340 back
  world.frames(30);
  // Halfway through the 20 degrees is 350 + 10 = 360. The angle is not wrapped back to 0 on the
  // way.
  EXPECT_NEAR(n->rotation(), 360.0f, 0.01f);
}

TEST_F(ActionsTest, SequenceCarriesLeftoverTimeIntoTheNextMember) {
  Node* n = add_node({0, 0});
  n->run_action(sequence(move_to(0.25, {100, 0}), move_to(0.25, {100, 100})));
  // Steps of 0.1 s: the first member ends 0.05 s into the third step, which the second uses.
  world.frames(3, 0.1);
  EXPECT_EQ(n->position().x, 100.0f);
  // The 0.05 s carried over is a fifth of the second move's 0.25 s, hence 20 of 100. Were it
  // dropped, y would still be 0.
  EXPECT_NEAR(n->position().y, 20.0f, 1e-3f);
  world.frames(2, 0.1);
  EXPECT_EQ(n->position(), (Vec2{100, 100}));
  EXPECT_EQ(n->running_action_count(), 0u);
}

TEST_F(ActionsTest, RepeatedMoveToKeepsTheNodePinnedAndRereadsItsStart) {
  Node* n = add_node({75, 2000});
  n->run_action(repeat_forever(move_to(0.5, {63, 705})));
  world.frames(30);
  EXPECT_EQ(n->position(), (Vec2{63, 705}));
  // Each later round starts where the last one ended, so it moves from the target to the target.
  // Reusing the first start would throw the node back towards y 2000.
  for (int i = 0; i < 600; ++i) {
    world.frames(1);
    ASSERT_EQ(n->position(), (Vec2{63, 705})) << "frame " << i;
  }
  EXPECT_EQ(n->running_action_count(), 1u);
  // Moved away by the game, the next round slides back from wherever it is.
  n->set_position(2000, 2000);
  // The 600 frames were 20 whole rounds, so the node was moved exactly between two rounds and the
  // next one reads (2000, 2000) as its start.
  world.frames(30);
  EXPECT_EQ(n->position(), (Vec2{63, 705}));
}

TEST_F(ActionsTest, RepeatedSequenceKeepsItsRhythmRoundAfterRound) {
  // The swinging hand: 1.5 s rounds ending at x 520, passing x 470 at 1.0 s into each.
  Node* hand = add_node({500, 200});
  hand->run_action(
      repeat_forever(sequence(move_to(0.5, {520, 200}), move_to(0.5, {470, 200}), move_to(0.5, {520, 200}))));
  // The play button: slides in, then turns by 180 degrees every round.
  Node* button = add_node({1200, 300});
  button->run_action(repeat_forever(sequence(move_to(0.5, {580, 310}), rotate_by(1.0, 180))));
  // Each pass is 60 + 30 frames, one 1.5 s round. Exact comparison over 40 rounds catches timing
  // drift, and the button's angle adds up unwrapped to 7200.
  for (int round = 1; round <= 40; ++round) {
    world.frames(60);
    ASSERT_EQ(hand->position().x, 470.0f) << "round " << round;
    world.frames(30);
    ASSERT_EQ(hand->position().x, 520.0f) << "round " << round;
    ASSERT_EQ(button->rotation(), 180.0f * static_cast<float>(round)) << "round " << round;
    ASSERT_EQ(button->position(), (Vec2{580, 310}));
  }
}

struct BlinkCase {
  double seconds;
  int times;
  bool start_visible;
};
void PrintTo(const BlinkCase& c, std::ostream* os) {
  *os << c.times << " times in " << c.seconds << " s, " << (c.start_visible ? "visible" : "hidden");
}

class Blink : public ActionsTest, public ::testing::WithParamInterface<BlinkCase> {};

TEST_P(Blink, HidesTheGivenNumberOfTimesAndEndsAsItStarted) {
  const BlinkCase c = GetParam();
  Node* n = add_node();
  n->set_visible(c.start_visible);
  n->run_action(blink(c.seconds, c.times));
  // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
  // one to truncation.
  const int frames = static_cast<int>(c.seconds * 60 + 0.5);
  int hides = 0, shows = 0;
  bool was = n->visible();
  for (int i = 0; i < frames; ++i) {
    world.frames(1);
    // Each bool adds 1 only on a change of visibility. Looking after every frame is fine enough:
    // 10 blinks in 2 s last 12 frames each.
    hides += was && !n->visible();
    shows += !was && n->visible();
    was = n->visible();
  }
  EXPECT_EQ(n->visible(), c.start_visible);
  EXPECT_EQ(n->running_action_count(), 0u);
  EXPECT_EQ(hides, c.times);
  EXPECT_EQ(shows, c.times);
}

INSTANTIATE_TEST_SUITE_P(Blinks, Blink,
                         ::testing::Values(BlinkCase{2.0, 10, true}, BlinkCase{1.0, 3, true}, BlinkCase{0.5, 1, true},
                                           BlinkCase{2.0, 10, false}));

struct EaseSample {
  float t;
  // At t 0.2 the first arc gives 7.5625 * 0.04 = 0.3025.
  float bounce_out;
  // Goes above 1 before settling: at t 0.5 it is 1 - 2.70158 * 0.125 + 1.70158 * 0.25 = 1.0876975.
  float back_out;
};

// Penner's curves: bounce-out in four parabolic arcs (7.5625 t^2 pieces), back-out with the
// overshoot 1.70158, worked out by hand at these points.
constexpr EaseSample kEaseSamples[] = {
    {0.0f, 0.0f, 0.0f},
    {0.2f, 0.3025f, 0.7058022f},
    {0.25f, 0.47265625f, 0.8174097f},
    {0.5f, 0.765625f, 1.0876975f},
    {0.8f, 0.94f, 1.0464506f},
    {0.95f, 0.98453125f, 1.0039163f},
    {1.0f, 1.0f, 1.0f},
};
static_assert(std::size(kEaseSamples) == 7);

TEST(Easing, CurvesMatchTheStandardFormulas) {
  for (const EaseSample& s : kEaseSamples) {
    EXPECT_NEAR(bounce_out(s.t), s.bounce_out, 1e-5f) << "t=" << s.t;
    EXPECT_NEAR(back_out(s.t), s.back_out, 1e-5f) << "t=" << s.t;
  }
}

TEST_F(ActionsTest, EasedActionsFollowTheirCurveIncludingTheOvershoot) {
  Node* slide = add_node({0, 0});
  slide->run_action(ease_back_out(move_to(1.0, {100, 0})));
  Node* grow = add_node();
  grow->set_scale(0);
  grow->run_action(ease_bounce_out(scale_to(1.0, 1.0f)));
  for (const EaseSample& s : kEaseSamples) {
    // The sample times fall on whole frames, 0.2 on 12 and 0.95 on 57, so the curve is compared at
    // the very t of the table.
    const int frame = static_cast<int>(s.t * 60 + 0.5f);
    if (frame == 0) continue;
    // Steps only the difference from the frames already run, 12 and then 3 for the first two. This
    // needs the samples in rising order and no frame run before the actions began.
    world.frames(frame - static_cast<int>(director.frames()));
    EXPECT_NEAR(slide->position().x, 100 * s.back_out, 1e-3f) << "t=" << s.t;
    EXPECT_NEAR(grow->scale_x(), s.bounce_out, 1e-5f) << "t=" << s.t;
  }
}

TEST_F(ActionsTest, StopAllActionsEndsEveryActionAtOnce) {
  Node* n = add_node({0, 0});
  n->run_action(move_to(1.0, {120, 0}));
  n->run_action(scale_to(1.0, 3.0f));
  n->run_action(blink(1.0, 4));
  n->run_action(repeat_forever(rotate_by(0.5, 90)));
  // 0.2 s leaves all four actions unfinished, and the move at about x 24, so a stop that did
  // nothing would show up in the later comparisons.
  world.frames(12);
  ASSERT_EQ(n->running_action_count(), 4u);
  const Vec2 at = n->position();
  const float scale = n->scale_x(), rotation = n->rotation();
  EXPECT_GT(at.x, 0);
  n->stop_all_actions();
  EXPECT_EQ(n->running_action_count(), 0u);
  world.frames(120);
  EXPECT_EQ(n->position(), at);
  EXPECT_EQ(n->scale_x(), scale);
  EXPECT_EQ(n->rotation(), rotation);
  // The blink was cut within its first 0.25 s, yet the node has to be showing afterwards.
  EXPECT_TRUE(n->visible());
}

TEST_F(ActionsTest, SeveralActionsRunAtOnceAndEachEndsOnItsOwnTime) {
  Node* n = add_node({0, 0});
  n->run_action(move_to(0.5, {50, 50}));
  n->run_action(scale_to(1.0, 2.0f));
  n->run_action(sequence(delay(0.25), rotate_by(0.25, 45)));
  world.frames(15);
  EXPECT_NEAR(n->position().x, 25, 1e-3f);
  // A quarter of the way from 1 to 2, while the move is at its half and the delay has just used up
  // its time.
  EXPECT_NEAR(n->scale_x(), 1.25f, 1e-5f);
  EXPECT_EQ(n->rotation(), 0.0f);
  world.frames(15);
  EXPECT_EQ(n->position(), (Vec2{50, 50}));
  EXPECT_EQ(n->rotation(), 45.0f);
  // The move and the sequence both end at 0.5 s; only the scale is left.
  EXPECT_EQ(n->running_action_count(), 1u);
  world.frames(30);
  EXPECT_EQ(n->scale_x(), 2.0f);
  EXPECT_EQ(n->running_action_count(), 0u);
}

TEST_F(ActionsTest, ActionsOfANodeOutsideTheRunningSceneDoNotAdvance) {
  MadeScene next = make_scene(director);
  Node* n = next.layer->add_child(std::make_unique<Node>(director));
  n->run_action(move_to(0.5, {100, 0}));
  // Twice the move's duration, so time counted while the scene waits would have finished it.
  world.frames(60);
  EXPECT_EQ(n->position(), (Vec2{0, 0}));
  director.replace_scene(std::move(next.scene));
  world.frames(1);  // swapped after this frame's actions
  EXPECT_EQ(n->position(), (Vec2{0, 0}));
  // Exactly the full 0.5 s: the move begins with the scene's first own frame and has lost nothing
  // to the wait.
  world.frames(30);
  EXPECT_EQ(n->position(), (Vec2{100, 0}));
}

}  // namespace
}  // namespace dusk::test
