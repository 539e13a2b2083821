// The busiest frame (and the worst whole frame) drawn up to a real swap in shown windows on an
// X display, as the desktop game runs: the game's GLES2 renderer in an SDL window with an EGL
// context, and SDL2's own renderer at its best (one SDL_RenderGeometry per run of one texture
// and blend mode) in a second window beside it, both on Mesa's llvmpipe. Run under xvfb-run
// (scripts/bench does); with no X display the benchmarks say so and stop.
//
// The timed part of a frame is all of it: every draw call, the swap (where llvmpipe rasterises
// and hands the picture to the X server) and a glFinish after it. Making a side's context
// current comes before the timed part. Nothing is read back in the timed part: the pictures
// are compared once, before timing. The game's renderer runs twice, with its pixel savings
// and without, so the ratio shows what they are worth. The sides take turns frame by frame,
// the one going first rotating, so a loaded machine slows them alike.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "bench/game_rig.h"
#include "bench/gl_window.h"
#include "bench/sprite_replay.h"
#include "bench/timing.h"
#include "engine/gles2/gl.h"

namespace {

using namespace dusk;
using bench::Clock;
using bench::seconds_since;

// The two windows, side by side on the display; made once, kept to the end of the process.
struct Windows {
  std::string error;
  bench::ShownGlWindow* game = nullptr;
  bench::SdlRendererWindow* sdl = nullptr;
};

Windows& windows() {
  static Windows w = [] {
    Windows out;
    if (!bench::use_x11_video(&out.error)) return out;
    out.game = new bench::ShownGlWindow(0, bench::kWindowW, bench::kWindowH);
    if (!out.game->ok()) {
      out.error = out.game->error();
      return out;
    }
    out.sdl = new bench::SdlRendererWindow(bench::kWindowW, bench::kWindowH, bench::kWindowW + 16);
    if (!out.sdl->ok()) out.error = out.sdl->error();
    return out;
  }();
  return w;
}

void BM_WindowFrame_Gles2OverSdl(benchmark::State& state, bench::FrameSource source) {
  std::string error;
  const bench::SpriteFrame& frame = source(&error);
  Windows& w = windows();
  if (frame.quads.empty() || !w.error.empty()) {
    state.SkipWithError((frame.quads.empty() ? error : w.error).c_str());
    return;
  }
  bench::QuietLog log;
  w.game->make_current();
  bench::Gles2Replay gles2(frame, log);
  gles2::Gles2Renderer& renderer = gles2.renderer();
  bench::SdlReplay sdl(frame, w.sdl->renderer(), bench::kWindowH);

  // The same picture on both sides (and with the savings as without), or the times compare
  // different work.
  const auto game_picture = [&](gles2::PixelSavings savings) {
    w.game->make_current();
    renderer.set_pixel_savings(savings);
    gles2.draw_frame();
    auto pixels = gles2::read_pixels_top_down(bench::kWindowW, bench::kWindowH);
    w.game->swap();
    return pixels;
  };
  const gles2::PixelSavings with{}, without{false, false};
  const auto ours = game_picture(with);
  const auto ours_plain = game_picture(without);
  w.sdl->make_current();
  sdl.draw_frame();
  const auto theirs = sdl.read_pixels(bench::kWindowW, bench::kWindowH);
  w.sdl->present_and_wait();
  const bench::PictureDiff diff = bench::compare_pictures(ours, theirs);
  state.counters["sdl_diff_pixels"] = static_cast<double>(diff.differing_pixels);
  state.counters["sdl_max_diff"] = diff.max_channel_diff;
  if (ours != ours_plain) {
    state.SkipWithError("the pixel savings changed the picture");
    return;
  }
  if (!bench::same_picture(diff)) {
    state.SkipWithError(("SDL2 drew another picture: " + bench::describe(diff)).c_str());
    return;
  }

  const auto game_frame = [&](gles2::PixelSavings savings) {
    w.game->make_current();
    renderer.set_pixel_savings(savings);
    const auto t0 = Clock::now();
    gles2.draw_frame();
    w.game->swap();
    glFinish();
    return seconds_since(t0);
  };
  const auto sdl_frame = [&] {
    w.sdl->make_current();
    const auto t0 = Clock::now();
    sdl.draw_frame();
    w.sdl->present_and_wait();  // SDL_RenderPresent, then glFinish
    return seconds_since(t0);
  };
  std::array<double, 3> total{};  // with the savings, without, SDL2
  int first = 0;
  for (auto _ : state) {
    double t[3];
    for (int k = 0; k < 3; ++k) {
      const int side = (first + k) % 3;
      t[side] = side == 0 ? game_frame(with) : side == 1 ? game_frame(without) : sdl_frame();
    }
    first = (first + 1) % 3;
    for (int k = 0; k < 3; ++k) total[static_cast<std::size_t>(k)] += t[k];
    state.SetIterationTime(t[0] + t[1] + t[2]);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["gles2_ms"] = total[0] / n * 1e3;
  state.counters["gles2_plain_ms"] = total[1] / n * 1e3;
  state.counters["sdl_ms"] = total[2] / n * 1e3;
  if (total[2] > 0) {
    state.counters["gles2_over_sdl"] = total[0] / total[2];
    state.counters["plain_over_sdl"] = total[1] / total[2];
  }
  game_frame(with);
  const gles2::RenderStats& stats = renderer.last_frame_stats();
  state.counters["unblended"] = stats.unblended_quads;
  state.counters["clear_skipped"] = stats.clear_skipped;
  state.counters["quads"] = static_cast<double>(gles2.quads());
}
BENCHMARK_CAPTURE(BM_WindowFrame_Gles2OverSdl, busiest, bench::busiest_sprites)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowFrame_Gles2OverSdl, worst_whole_frame, bench::worst_whole_frame_sprites)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// For the analysis only: the game's side alone, split. "whole" is the timed frame above;
// "present_only" draws no quads (the clear, the swap, the X server's copy: what every side pays
// whatever it draws); "no_swap" draws the frame and waits with glFinish, the swap untimed.
enum class Part { kWhole, kPresentOnly, kNoSwap };
void BM_WindowFrameParts_Gles2(benchmark::State& state, Part part) {
  std::string error;
  const bench::SpriteFrame& frame = bench::busiest_sprites(&error);
  Windows& w = windows();
  if (frame.quads.empty() || !w.error.empty()) {
    state.SkipWithError((frame.quads.empty() ? error : w.error).c_str());
    return;
  }
  bench::QuietLog log;
  w.game->make_current();
  bench::Gles2Replay gles2(frame, log);
  if (part == Part::kPresentOnly) gles2.clear_quads();
  gles2.draw_frame();  // the driver builds its shader variants on the first draws: not timed
  w.game->swap();
  glFinish();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    gles2.draw_frame();
    if (part != Part::kNoSwap) w.game->swap();
    glFinish();
    state.SetIterationTime(seconds_since(t0));
    if (part == Part::kNoSwap) w.game->swap();
  }
}
BENCHMARK_CAPTURE(BM_WindowFrameParts_Gles2, whole, Part::kWhole)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowFrameParts_Gles2, present_only, Part::kPresentOnly)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowFrameParts_Gles2, no_swap, Part::kNoSwap)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
