// Finds the game's worst whole frame on this machine's software GPU: update, submission and
// the rasteriser's work (glFinish), where the benchmarks' busiest frame is the busiest for
// submission only. It steps the whole playthrough, drawing every Nth frame, and follows the
// hint-shower sequences of every case's finale frame by frame: both hints and both finds (the
// busiest submission state), and both hints on one object.
//
// On a shared machine wall time says more about the other tenants than about a frame, so the
// measure is CPU time with llvmpipe rasterising in the calling thread (LP_NUM_THREADS=0 unless
// set otherwise): all of the frame's CPU work, which the rasteriser threads would only share
// out. Each frame is drawn three times without advancing the game and the least taken.
// The whole-frame benchmarks then time the chosen state's wall clock the usual way.
//   worst_frame_search [N]     (SDL_VIDEODRIVER=offscreen; N defaults to 3)
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/busiest_frame.h"
#include "bench/game_rig.h"
#include "bench/gl_window.h"
#include "engine/gles2/gles2_renderer.h"

namespace {

using namespace dusk;

struct Sample {
  double ms = 0;
  std::string where;
  int quads = 0, draw_calls = 0;
};

std::string scene_name(Director& d) {
  Scene* s = d.running_scene();
  return s && s->layer() ? std::string(s->layer()->class_name()) : std::string("(none)");
}

double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

Sample whole_frame(Director& d, const gles2::Gles2Renderer& r, std::string where) {
  Sample s;
  s.where = std::move(where);
  s.ms = 1e9;
  for (int i = 0; i < 3; ++i) {
    bench::present_game_frame();
    const double t0 = cpu_seconds();
    d.draw_frame();
    bench::gl_finish();
    s.ms = std::min(s.ms, (cpu_seconds() - t0) * 1e3);
  }
  s.quads = r.last_frame_stats().quads;
  s.draw_calls = r.last_frame_stats().draw_calls;
  return s;
}

void print_worst(const char* title, std::vector<Sample> samples, std::size_t n) {
  std::sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.ms > b.ms; });
  std::printf("%s (%zu frames drawn; CPU ms of update-free draw + glFinish)\n", title, samples.size());
  for (std::size_t i = 0; i < std::min(n, samples.size()); ++i)
    std::printf("  %7.3f ms  %4d quads %2d draws  %s\n", samples[i].ms, samples[i].quads, samples[i].draw_calls,
                samples[i].where.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const int every = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  setenv("LP_NUM_THREADS", "0", 0);  // before Mesa starts
  std::string error;
  if (!bench::use_game_context(&error)) {
    std::fprintf(stderr, "worst_frame_search: %s\n", error.c_str());
    return 1;
  }
  bench::QuietLog log;
  gles2::Gles2Renderer renderer(log);

  std::vector<Sample> playthrough;
  {
    bench::GameRig rig(renderer);
    rig.draw_frames = false;
    long frame = 0;
    rig.after_frame = [&] {
      if (++frame % every != 0) return;
      char where[96];
      std::snprintf(where, sizeof where, "playthrough frame %ld (%.2f s), %s", frame, rig.now(),
                    scene_name(rig.director()).c_str());
      playthrough.push_back(whole_frame(rig.director(), renderer, where));
    };
    const auto commands = bench::load_replay("playthrough.txt", &error);
    if (commands.empty()) {
      std::fprintf(stderr, "worst_frame_search: %s\n", error.c_str());
      return 1;
    }
    rig.run(commands);
  }
  print_worst("playthrough", playthrough, 12);

  // The showers last 2.2 s and their flowers 1.3 s at most: 3.6 s covers the whole of both.
  constexpr int kFollow = 216;
  std::vector<Sample> showers;
  for (int c = 1; c <= 5; ++c) {
    for (int two_on_one = 0; two_on_one <= 1; ++two_on_one) {
      bench::GameRig rig(renderer);
      rig.draw_frames = false;
      game::FinaleScene* f = nullptr;
      if (two_on_one) {
        f = bench::start_finale(rig, c, &error);
        if (f) {
          bench::tap_node(rig, f->hint_button);
          rig.frames(1);
          bench::tap_node(rig, f->hint_button);
        }
      } else {
        f = bench::hints_and_finds(rig, c, &error);
      }
      if (!f) {
        std::fprintf(stderr, "worst_frame_search: %s\n", error.c_str());
        return 1;
      }
      for (int k = 1; k <= kFollow; ++k) {
        rig.frames(1);
        char where[96];
        std::snprintf(where, sizeof where, "case %d finale, %s, frame %d after the last tap", c,
                      two_on_one ? "both hints on one object" : "both hints and both finds", k);
        showers.push_back(whole_frame(rig.director(), renderer, where));
      }
    }
  }
  print_worst("hint showers", showers, 12);
  return 0;
}
