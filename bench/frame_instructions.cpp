// Not a benchmark: draws the busiest frame N times through one renderer, for counting the
// instructions of each frame under callgrind (scripts/bench does):
//
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*counted_frame*'
//            build/bench/frame_instructions gles2|sdl [N]
//
// Only the frame's own calls are collected: the game renderer's begin_frame, draws and
// end_frame, or SDL's clear, one SDL_RenderGeometry per run and SDL_RenderFlush; presenting
// (and making a context current) stays outside. scripts/bench then splits the count into the
// GL driver's part (Mesa's libraries and the shaders llvmpipe compiles) and the rest, the
// renderer's own work.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bench/game_rig.h"
#include "bench/gl_window.h"
#include "bench/sprite_replay.h"

namespace {
// The frames callgrind counts; the warm-up frame goes around them.
[[gnu::noinline]] void counted_frame(dusk::bench::Gles2Replay& replay) { replay.draw_frame(); }
[[gnu::noinline]] void counted_frame(dusk::bench::SdlReplay& replay) { replay.draw_frame(); }
}  // namespace

int main(int argc, char** argv) {
  using namespace dusk;
  const std::string_view side = argc > 1 ? argv[1] : "";
  const int frames = argc > 2 ? std::atoi(argv[2]) : 20;
  if ((side != "gles2" && side != "sdl") || frames <= 0) {
    std::fprintf(stderr, "usage: frame_instructions gles2|sdl [FRAMES]\n");
    return 2;
  }
  std::string error;
  const bench::SpriteFrame& frame = bench::busiest_sprites(&error);
  if (frame.quads.empty() || !bench::use_game_context(&error)) {
    std::fprintf(stderr, "frame_instructions: %s\n", error.c_str());
    return 1;
  }
  bench::QuietLog log;
  if (side == "gles2") {
    bench::Gles2Replay replay(frame, log);
    replay.draw_frame();  // the first frame builds the driver's shaders: not counted
    bench::present_game_frame();
    for (int i = 0; i < frames; ++i) {
      counted_frame(replay);
      bench::present_game_frame();
    }
  } else {
    bench::SdlRendererWindow& w = bench::sdl_renderer_window();
    if (!w.ok()) {
      std::fprintf(stderr, "frame_instructions: %s\n", w.error().c_str());
      return 1;
    }
    bench::SdlReplay replay(frame, w.renderer(), bench::kWindowH);
    w.make_current();
    replay.draw_frame();
    w.present_and_wait();
    for (int i = 0; i < frames; ++i) {
      w.make_current();
      counted_frame(replay);
      w.present_and_wait();
    }
  }
  std::printf("%d frames of %zu quads through %s\n", frames, frame.quads.size(), std::string(side).c_str());
  return 0;
}
