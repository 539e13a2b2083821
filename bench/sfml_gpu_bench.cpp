// The busiest frame's sprites (and the worst whole frame's) through SFML 2.5 beside the game's GLES2 renderer and
// SDL2's batched renderer, all three under Mesa's llvmpipe at the same window size. SFML needs an X display for its GLX
// context: scripts/bench runs this under xvfb-run; the game's and SDL's windows stay on SDL's offscreen driver.
//
// What each side's timed part holds ("submit"):
//   GLES2: begin_frame (clear, program, projection), draw() of every quad (vertices and runs
//          of one texture and blend), end_frame (one vertex upload, a bind and a draw per run).
//   SDL2:  clear, one SDL_RenderGeometry per run (texture and blend mode), then
//          SDL_RenderFlush, which hands the batched geometry to GL; its context is made
//          current before the timed part, as ours is.
//   SFML:  clear, six vertices per quad into one array, then one RenderTarget::draw per run
//          (texture and blend states); SFML's draws go to GL at once, so the frame is submitted
//          when the last returns: display() is not timed, like the others' present.
// "finish" adds glFinish inside the timed part: the software GPU's whole frame. Presenting and
// waiting for the rasteriser always run between timed frames.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/game_rig.h"
#include "bench/gl_window.h"
#include "bench/sfml_replay.h"
#include "bench/sprite_replay.h"
#include "bench/timing.h"

namespace {

using namespace dusk;
using bench::Clock;
using bench::seconds_since;

bench::SfmlWindow* sfml_ready(benchmark::State& state) {
  bench::SfmlWindow& w = bench::sfml_window();
  if (!w.ok()) {
    state.SkipWithError(w.error().c_str());
    return nullptr;
  }
  return &w;
}

// The game's picture of `frame`, read back from its window.
std::vector<std::uint8_t> sfml_picture(bench::SfmlWindow& w, bench::SfmlReplay& sfml) {
  w.activate();
  sfml.draw_frame();
  auto pixels = sfml.read_pixels();
  w.present_and_wait();
  w.deactivate();
  return pixels;
}

void BM_SameSprites_Sfml(benchmark::State& state, bool finish_in_frame) {
  std::string error;
  const bench::SpriteFrame& frame = bench::busiest_sprites(&error);
  if (frame.quads.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  bench::SfmlWindow* w = sfml_ready(state);
  if (!w) return;
  w->activate();
  bench::SfmlReplay replay(frame, w->window(), bench::kWindowH);
  replay.draw_frame();  // llvmpipe builds SFML's fixed-function shader variants here: not timed
  w->present_and_wait();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    replay.draw_frame();
    if (finish_in_frame) bench::gl_finish();
    state.SetIterationTime(seconds_since(t0));
    w->present_and_wait();
  }
  w->deactivate();
  state.counters["quads"] = static_cast<double>(replay.quads());
  state.counters["draw_calls"] = static_cast<double>(replay.draw_calls());
}
BENCHMARK_CAPTURE(BM_SameSprites_Sfml, submit, false)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SameSprites_Sfml, finish, true)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One iteration is a frame through each of the three renderers in turn, so a busy machine
// slows all alike; the time reported is their sum, the counters split it. Before timing, each
// peer's picture is compared with the game's: different pictures would be different work.
void BM_SameSprites_Peers(benchmark::State& state, bench::FrameSource source, bool finish_in_frame) {
  std::string error;
  const bench::SpriteFrame& frame = source(&error);
  if (frame.quads.empty() || !bench::use_game_context(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  bench::SdlRendererWindow& sdl_window = bench::sdl_renderer_window();
  if (!sdl_window.ok() || !sdl_window.batching()) {
    state.SkipWithError(sdl_window.ok() ? "SDL's renderer was made without batching" : sdl_window.error().c_str());
    return;
  }
  bench::SfmlWindow* sf = sfml_ready(state);
  if (!sf) return;

  bench::QuietLog log;
  bench::game_window().make_current();
  bench::Gles2Replay gles2(frame, log);
  bench::SdlReplay sdl(frame, sdl_window.renderer(), bench::kWindowH);
  sf->activate();
  bench::SfmlReplay sfml(frame, sf->window(), bench::kWindowH);
  sf->deactivate();

  const auto ours = bench::gles2_picture(gles2);
  sdl.draw_frame();
  const bench::PictureDiff sdl_diff = bench::compare_pictures(ours, sdl.read_pixels(bench::kWindowW, bench::kWindowH));
  sdl_window.present_and_wait();
  const auto theirs = sfml_picture(*sf, sfml);
  const bench::PictureDiff sfml_diff = bench::compare_pictures(ours, theirs);
  state.counters["sdl_max_diff"] = sdl_diff.max_channel_diff;
  state.counters["sdl_diff_pixels"] = static_cast<double>(sdl_diff.differing_pixels);
  state.counters["sfml_max_diff"] = sfml_diff.max_channel_diff;
  state.counters["sfml_diff_pixels"] = static_cast<double>(sfml_diff.differing_pixels);
  if (!bench::same_picture(sdl_diff) || !bench::same_picture(sfml_diff)) {
    state.SkipWithError(
        ("another picture: SDL2 " + bench::describe(sdl_diff) + "; SFML " + bench::describe(sfml_diff)).c_str());
    return;
  }

  // Each side's frame, timed; presenting and waiting for the rasteriser follow untimed.
  const auto gles2_frame = [&] { return bench::timed_frame(gles2, finish_in_frame); };
  const auto sdl_frame = [&] { return bench::timed_frame(sdl, sdl_window, finish_in_frame); };
  const auto sfml_frame = [&] {
    sf->activate();
    const auto t0 = Clock::now();
    sfml.draw_frame();
    if (finish_in_frame) bench::gl_finish();
    const double t = seconds_since(t0);
    sf->present_and_wait();
    sf->deactivate();
    return t;
  };
  // The order turns round each frame, so no side always runs right after another's wait
  // (llvmpipe's threads may sleep there) and any cost of coming first is shared.
  double totals[3] = {0, 0, 0};  // GLES2, SDL2, SFML
  int first = 0;
  for (auto _ : state) {
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
      const int side = (first + k) % 3;
      const double t = side == 0 ? gles2_frame() : side == 1 ? sdl_frame() : sfml_frame();
      totals[side] += t;
      sum += t;
    }
    first = (first + 1) % 3;
    state.SetIterationTime(sum);
  }
  const double gles2_total = totals[0], sdl_total = totals[1], sfml_total = totals[2];
  const double n = static_cast<double>(state.iterations());
  state.counters["gles2_us"] = gles2_total / n * 1e6;
  state.counters["sdl_us"] = sdl_total / n * 1e6;
  state.counters["sfml_us"] = sfml_total / n * 1e6;
  if (sdl_total > 0) state.counters["gles2_over_sdl"] = gles2_total / sdl_total;
  if (sfml_total > 0) state.counters["gles2_over_sfml"] = gles2_total / sfml_total;
  state.counters["sfml_draw_calls"] = static_cast<double>(sfml.draw_calls());
  state.counters["gles2_draw_calls"] = static_cast<double>(gles2.renderer().last_frame_stats().draw_calls);
}
// The busiest submission state, then the worst whole-frame state (bench/worst_frame.h).
BENCHMARK_CAPTURE(BM_SameSprites_Peers, submit, bench::busiest_sprites, false)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SameSprites_Peers, finish, bench::busiest_sprites, true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SameSprites_Peers, worst_submit, bench::worst_whole_frame_sprites, false)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SameSprites_Peers, worst_finish, bench::worst_whole_frame_sprites, true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
