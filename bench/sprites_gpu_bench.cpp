// The busiest frame's sprites through the game's GLES2 renderer and through SDL2's own
// renderer at its best (one SDL_RenderGeometry per run of one texture and blend mode,
// opengles2 driver) on the same kind of offscreen window, under Mesa's llvmpipe.
//
// Timing is manual, per frame. "submit" times the frame's calls up to the hand-over to GL
// (the game renderer's end_frame, SDL_RenderFlush); presenting and glFinish run between
// timed frames. "finish" puts glFinish inside the timed part: the whole software-GPU frame.
// The ratio benchmarks alternate the two renderers frame by frame, so a busy machine slows
// both alike and the ratio stays fair.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/game_rig.h"
#include "bench/gl_window.h"
#include "bench/sprite_replay.h"
#include "bench/timing.h"

namespace {

using namespace dusk;
using bench::Clock;
using bench::seconds_since;

enum class Gles2Variant { kSubmit, kFinish, kOneTexture, kTinyQuads, kClearOnly };

void BM_SameSprites_Gles2(benchmark::State& state, Gles2Variant variant) {
  std::string error;
  const bench::SpriteFrame& frame = bench::busiest_sprites(&error);
  if (frame.quads.empty() || !bench::use_game_context(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  bench::QuietLog log;
  bench::Gles2Replay replay(frame, log, variant == Gles2Variant::kOneTexture);
  if (variant == Gles2Variant::kClearOnly) replay.clear_quads();
  if (variant == Gles2Variant::kTinyQuads) replay.shrink_quads();
  replay.draw_frame();  // the driver builds its shader variants on the first draws: not timed
  bench::present_game_frame();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    replay.draw_frame();
    if (variant == Gles2Variant::kFinish) bench::gl_finish();
    state.SetIterationTime(seconds_since(t0));
    bench::present_game_frame();
  }
  state.counters["quads"] = static_cast<double>(replay.quads());
  state.counters["textures"] = static_cast<double>(replay.textures());
  state.counters["draw_calls"] = static_cast<double>(replay.renderer().last_frame_stats().draw_calls);
}
BENCHMARK_CAPTURE(BM_SameSprites_Gles2, submit, Gles2Variant::kSubmit)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SameSprites_Gles2, finish, Gles2Variant::kFinish)->UseManualTime()->Unit(benchmark::kMicrosecond);
// For the analysis only: all quads on one texture (what an atlas would give), the same quads
// shrunk to 2 x 2 pixels (the driver's per-call cost without the per-pixel one), and a frame
// with nothing but the clear.
BENCHMARK_CAPTURE(BM_SameSprites_Gles2, one_texture, Gles2Variant::kOneTexture)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SameSprites_Gles2, tiny_quads, Gles2Variant::kTinyQuads)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SameSprites_Gles2, clear_only, Gles2Variant::kClearOnly)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The renderer's pixel savings (opaque quads unblended, no clear under a covering quad) must
// leave every pixel of the captured frames as it was. Each
// iteration draws the frame with the savings and without and compares the read-backs; the
// time is the pair's, the counters say what the savings did.
void BM_PixelSavings_SamePicture(benchmark::State& state, bench::FrameSource source) {
  std::string error;
  const bench::SpriteFrame& frame = source(&error);
  if (frame.quads.empty() || !bench::use_game_context(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  bench::QuietLog log;
  bench::Gles2Replay replay(frame, log);
  gles2::Gles2Renderer& renderer = replay.renderer();
  const auto draw = [&](gles2::PixelSavings savings) {
    renderer.set_pixel_savings(savings);
    return bench::gles2_picture(replay);
  };
  bench::PictureDiff worst;
  gles2::RenderStats stats;
  for (auto _ : state) {
    const auto with = draw(gles2::PixelSavings{});
    stats = renderer.last_frame_stats();
    const auto without = draw(gles2::PixelSavings{false, false});
    // Exact, alpha included: nothing else differs between the two frames.
    bench::PictureDiff d = bench::compare_pictures(with, without);
    if (with != without && d.differing_pixels == 0) d.differing_pixels = 1;
    if (d.differing_pixels > worst.differing_pixels) worst = d;
  }
  state.counters["diff_pixels"] = static_cast<double>(worst.differing_pixels);
  state.counters["max_diff"] = worst.max_channel_diff;
  state.counters["unblended"] = stats.unblended_quads;
  state.counters["clear_skipped"] = stats.clear_skipped;
  state.counters["draw_calls"] = stats.draw_calls;
  if (worst.differing_pixels > 0) state.SkipWithError(("the savings changed the picture: " + bench::describe(worst)).c_str());
}
BENCHMARK_CAPTURE(BM_PixelSavings_SamePicture, busiest, bench::busiest_sprites)->Iterations(3);
BENCHMARK_CAPTURE(BM_PixelSavings_SamePicture, worst_whole_frame, bench::worst_whole_frame_sprites)->Iterations(3);

bench::SdlRendererWindow* sdl_ready(benchmark::State& state) {
  bench::SdlRendererWindow& w = bench::sdl_renderer_window();
  if (!w.ok()) {
    state.SkipWithError(w.error().c_str());
    return nullptr;
  }
  if (!w.batching()) {
    state.SkipWithError("SDL's renderer was made without batching");
    return nullptr;
  }
  return &w;
}

void BM_SameSprites_Sdl(benchmark::State& state, bool finish_in_frame) {
  std::string error;
  const bench::SpriteFrame& frame = bench::busiest_sprites(&error);
  if (frame.quads.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  bench::SdlRendererWindow* w = sdl_ready(state);
  if (!w) return;
  bench::SdlReplay replay(frame, w->renderer(), bench::kWindowH);
  replay.draw_frame();  // not timed, as above
  w->present_and_wait();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    replay.draw_frame();
    if (finish_in_frame) bench::gl_finish();
    state.SetIterationTime(seconds_since(t0));
    w->present_and_wait();
  }
  state.counters["quads"] = static_cast<double>(replay.quads());
  state.SetLabel(w->driver());
}
BENCHMARK_CAPTURE(BM_SameSprites_Sdl, submit, false)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SameSprites_Sdl, finish, true)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One iteration is a frame through each renderer; the time reported is their sum, the
// counters split it and give GLES2 / SDL (below 1: the game's renderer is faster).
void BM_SameSprites_Gles2OverSdl(benchmark::State& state, bench::FrameSource source, bool finish_in_frame) {
  std::string error;
  const bench::SpriteFrame& frame = source(&error);
  if (frame.quads.empty() || !bench::use_game_context(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  bench::SdlRendererWindow* w = sdl_ready(state);
  if (!w) return;
  bench::QuietLog log;
  bench::game_window().make_current();
  bench::Gles2Replay gles2(frame, log);
  bench::SdlReplay sdl(frame, w->renderer(), bench::kWindowH);

  // Both must draw the same picture, or the times compare different work.
  const auto ours = bench::gles2_picture(gles2);
  sdl.draw_frame();
  const bench::PictureDiff diff = bench::compare_pictures(ours, sdl.read_pixels(bench::kWindowW, bench::kWindowH));
  w->present_and_wait();
  state.counters["max_diff"] = diff.max_channel_diff;
  state.counters["diff_pixels"] = static_cast<double>(diff.differing_pixels);
  if (!bench::same_picture(diff)) {
    state.SkipWithError(("SDL2 drew another picture: " + bench::describe(diff)).c_str());
    return;
  }
  // Each side's frame, timed; presenting and waiting for the rasteriser follow untimed.
  const auto gles2_frame = [&] { return bench::timed_frame(gles2, finish_in_frame); };
  const auto sdl_frame = [&] { return bench::timed_frame(sdl, *w, finish_in_frame); };
  // The order alternates, so neither side always runs right after the other's wait (llvmpipe's
  // threads may sleep there) and any cost of coming first is shared.
  double gles2_total = 0, sdl_total = 0;
  bool gles2_first = true;
  for (auto _ : state) {
    double a, b;
    if (gles2_first) {
      a = gles2_frame();
      b = sdl_frame();
    } else {
      b = sdl_frame();
      a = gles2_frame();
    }
    gles2_first = !gles2_first;
    gles2_total += a;
    sdl_total += b;
    state.SetIterationTime(a + b);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["gles2_us"] = gles2_total / n * 1e6;
  state.counters["sdl_us"] = sdl_total / n * 1e6;
  if (sdl_total > 0) state.counters["gles2_over_sdl"] = gles2_total / sdl_total;
  state.SetLabel(w->driver());
}
// The busiest submission state, then the worst whole-frame state (bench/worst_frame.h).
BENCHMARK_CAPTURE(BM_SameSprites_Gles2OverSdl, submit, bench::busiest_sprites, false)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SameSprites_Gles2OverSdl, finish, bench::busiest_sprites, true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SameSprites_Gles2OverSdl, worst_submit, bench::worst_whole_frame_sprites, false)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SameSprites_Gles2OverSdl, worst_finish, bench::worst_whole_frame_sprites, true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
