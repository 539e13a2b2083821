#include "engine/ports/frame_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "tests/engine/engine_fixture.h"

namespace dusk::test {
namespace {

constexpr double kNominal = 1.0 / 60.0;
constexpr std::int64_t kMs = 1'000'000;
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

struct StepCase {
  const char* what;
  std::vector<std::int64_t> stamps_ns;  // the host's clock at each frame
  bool restart_before_last;
  double last_step;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.what; }

class FrameClockSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FrameClockSteps, LastStepIs) {
  const StepCase& c = GetParam();
  FrameClock clock;
  double step = -1;
  for (std::size_t i = 0; i < c.stamps_ns.size(); ++i) {
    if (c.restart_before_last && i + 1 == c.stamps_ns.size()) clock.restart();
    step = clock.step(c.stamps_ns[i], kNominal);
  }
  EXPECT_NEAR(step, c.last_step, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameClockSteps,
    ::testing::Values(StepCase{"first frame takes the nominal interval", {123456789 * kMs}, false, kNominal},
                      StepCase{"then the real time since the previous", {0, 8 * kMs, 19 * kMs}, false, 0.011},
                      StepCase{"a stall is cut to the maximum", {0, 16 * kMs, 16'000 * kMs}, false, 0.25},
                      StepCase{"a clock that steps back gives nothing", {0, 40 * kMs, 30 * kMs}, false, 0.0},
                      StepCase{"the same stamp twice gives nothing", {0, 40 * kMs, 40 * kMs}, false, 0.0},
                      StepCase{"after a restart no jump over the pause", {0, 16 * kMs, 90'000 * kMs}, true, kNominal},
                      // A clock that wraps past its largest value steps on by what it moved.
                      StepCase{"a wrapping clock steps on", {0, kMax - 4 * kMs, kMin + 4 * kMs}, false, 0.008000001},
                      StepCase{"back across the wrap gives nothing", {0, kMin + 4 * kMs, kMax - 4 * kMs}, false, 0.0}));

// Steps from the clock at 120 Hz in whole nanoseconds, not 1/60 s: a 1.0 s timer still fires
// once a second of clock time, each time within one frame of the whole second.
TEST(FrameClockWithScheduler, OneSecondTimerKeepsRealTimeAt120Hz) {
  World world;
  TestLayer* layer = run_test_scene(world.director());
  layer->schedule(&TestLayer::tick_a, 1.0);
  FrameClock clock;
  std::vector<double> fired_at;
  constexpr std::int64_t kPeriod = 8'333'333;  // 120 Hz, truncated to the nanosecond
  clock.step(0, kNominal);                     // the host's first frame, before the timer
  for (std::int64_t i = 1; i <= 120 * 60 + 1; ++i) {
    const int before = layer->calls[0];
    world.director().main_loop(clock.step(i * kPeriod, kNominal));
    if (layer->calls[0] != before) fired_at.push_back(static_cast<double>(i * kPeriod) * 1e-9);
  }
  ASSERT_EQ(fired_at.size(), 60u);
  for (std::size_t i = 0; i < fired_at.size(); ++i)
    EXPECT_NEAR(fired_at[i], static_cast<double>(i + 1), 1.0 / 120.0 + 1e-9) << "call " << i;
}

}  // namespace
}  // namespace dusk::test
