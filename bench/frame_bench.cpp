// The busiest frame of the game on the headless host's null renderer: update plus the draw
// submission the engine makes (quads handed to the renderer, which only records them).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/busiest_frame.h"
#include "game/app/game.h"
#include "hosts/headless/host.h"

namespace {

using namespace dusk;

// The game on a headless host, started at the main menu.
struct HeadlessGame {
  HeadlessGame() {
    headless::HostOptions options;
    options.assets_dir = DUSK_ASSETS_DIR;
    host = std::make_unique<headless::HeadlessHost>(std::move(options));
    host->log().set_keep(false);  // every tap logs a line; a long run keeps none
    host->start();
  }
  ~HeadlessGame() {
    host.reset();
  }
  std::unique_ptr<headless::HeadlessHost> host;
};

void BM_BusiestFrame_NullRenderer(benchmark::State& state) {
  HeadlessGame g;
  headless::HeadlessHost& host = *g.host;
  std::string error;
  game::FinaleScene* f = bench::build_busiest_state(host, &error);
  if (!f) {
    state.SkipWithError(error.c_str());
    return;
  }
  // One untimed pass over the busiest stretch, for what a frame of it holds.
  const bench::FrameLoad load = bench::frame_load(*f);
  std::size_t quads = 0, window = 0;
  while (bench::still_busiest(*f)) {
    host.director().main_loop(headless::HeadlessHost::kFrame);
    quads = std::max(quads, host.renderer().last_frame().size());
    ++window;
  }
  f = bench::build_busiest_state(host, &error);
  long rebuilds = 0;
  for (auto _ : state) {
    if (!bench::still_busiest(*f)) {
      state.PauseTiming();
      host.audio().clear();
      f = bench::build_busiest_state(host, &error);
      ++rebuilds;
      state.ResumeTiming();
      if (!f) {
        state.SkipWithError(error.c_str());
        break;
      }
    }
    host.director().main_loop(headless::HeadlessHost::kFrame);
  }
  state.counters["quads"] = static_cast<double>(quads);
  state.counters["decoys"] = static_cast<double>(load.decoys);
  state.counters["particles"] = static_cast<double>(load.particles);
  state.counters["actions"] = static_cast<double>(load.actions);
  state.counters["busy_frames"] = static_cast<double>(window);
  state.counters["rebuilds"] = static_cast<double>(rebuilds);
}
BENCHMARK(BM_BusiestFrame_NullRenderer)->Unit(benchmark::kMicrosecond);

}  // namespace
