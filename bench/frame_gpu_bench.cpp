// The busiest frame of the game on the GLES2 renderer under Mesa's llvmpipe.
//
// Timing is manual, per frame: the timed part is what the game's thread spends on update and
// draw submission. Presenting and waiting for the rasteriser happen between timed frames;
// the "finish" variant puts glFinish inside the timed part as well, for the whole cost of a
// frame on this machine's software GPU.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench/busiest_frame.h"
#include "bench/game_rig.h"
#include "bench/gl_window.h"
#include "bench/timing.h"
#include "bench/worst_frame.h"
#include "engine/gles2/gles2_renderer.h"

namespace {

using namespace dusk;
using bench::Clock;
using bench::seconds_since;

void BM_BusiestFrame_Gles2(benchmark::State& state, bool finish_in_frame) {
  std::string error;
  if (!bench::use_game_context(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  bench::QuietLog log;
  gles2::Gles2Renderer renderer(log);
  {
    bench::GameRig rig(renderer);
    rig.after_frame = [] { bench::present_game_frame(); };
    game::FinaleScene* f = bench::build_busiest_state(rig, &error);
    if (!f) {
      state.SkipWithError(error.c_str());
      return;
    }
    std::size_t quads = 0, draw_calls = 0;
    for (auto _ : state) {
      if (!bench::still_busiest(*f)) {
        f = bench::build_busiest_state(rig, &error);  // manual timing: not counted
        if (!f) {
          state.SkipWithError(error.c_str());
          break;
        }
      }
      const auto t0 = Clock::now();
      rig.director().main_loop(bench::GameRig::kFrame);
      if (finish_in_frame) bench::gl_finish();
      const double dt = seconds_since(t0);
      state.SetIterationTime(dt);
      bench::present_game_frame();
      quads = std::max<std::size_t>(quads, static_cast<std::size_t>(renderer.last_frame_stats().quads));
      draw_calls = std::max<std::size_t>(draw_calls, static_cast<std::size_t>(renderer.last_frame_stats().draw_calls));
    }
    state.counters["quads"] = static_cast<double>(quads);
    state.counters["draw_calls"] = static_cast<double>(draw_calls);
  }
}
BENCHMARK_CAPTURE(BM_BusiestFrame_Gles2, submit, false)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BusiestFrame_Gles2, finish, true)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The worst whole-frame state (bench/worst_frame.h) the same way: it holds while the task
// waits for the player, so it is reached once.
void BM_WorstWholeFrame_Gles2(benchmark::State& state, bool finish_in_frame) {
  std::string error;
  if (!bench::use_game_context(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  bench::QuietLog log;
  gles2::Gles2Renderer renderer(log);
  {
    bench::GameRig rig(renderer);
    rig.after_frame = [] { bench::present_game_frame(); };
    if (!bench::build_worst_whole_frame_state(rig, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    rig.frames(1);  // draws it once untimed: the textures reach the GPU, shader variants are built
    std::size_t quads = 0, draw_calls = 0;
    for (auto _ : state) {
      const auto t0 = Clock::now();
      rig.director().main_loop(bench::GameRig::kFrame);
      if (finish_in_frame) bench::gl_finish();
      state.SetIterationTime(seconds_since(t0));
      bench::present_game_frame();
      quads = std::max<std::size_t>(quads, static_cast<std::size_t>(renderer.last_frame_stats().quads));
      draw_calls = std::max<std::size_t>(draw_calls, static_cast<std::size_t>(renderer.last_frame_stats().draw_calls));
    }
    if (!bench::still_worst(rig.director())) state.SkipWithError("the finale left its task while measured");
    state.counters["quads"] = static_cast<double>(quads);
    state.counters["draw_calls"] = static_cast<double>(draw_calls);
  }
}
BENCHMARK_CAPTURE(BM_WorstWholeFrame_Gles2, submit, false)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WorstWholeFrame_Gles2, finish, true)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
