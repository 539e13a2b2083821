// What the game costs outside a single frame: store reads, building each kind of screen, the
// headless host's speed over the whole playthrough, and the resident memory after each of
// its fifteen levels.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/game_rig.h"
#include "bench/pixel_renderer.h"
#include "bench/process_stats.h"
#include "bench/timing.h"
#include "engine/ports/file_settings_store.h"
#include "engine/resources/texture_cache.h"
#include "engine/scene/layer.h"
#include "game/app/game.h"
#include "game/app/navigation.h"
#include "hosts/headless/host.h"
#include "hosts/headless/script.h"
#include "hosts/kit/recorders.h"

namespace {

using namespace dusk;
using bench::Clock;
using bench::seconds_since;

// The five keys the case screen reads every frame, against a store holding all fifteen.
const char* const kCaseKeys[5] = {"case1", "case2", "case3", "case4", "case5"};

void BM_FileStoreRead(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("dusk-bench-store-" + std::to_string(::getpid()));
  bench::QuietLog log;
  {
    FileSettingsStore store(dir.string(), log);
    for (int i = 1; i <= 5; ++i) store.set_int("case" + std::to_string(i), 1);
    for (int i = 1; i <= 10; ++i) store.set_int("level" + std::to_string(i), 1);
    if (!store.flush()) {
      state.SkipWithError("cannot write the store file");
      return;
    }
  }
  FileSettingsStore store(dir.string(), log);  // reopened: the values come from the file
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.get_int(kCaseKeys[i++ % 5], 0));
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FileStoreRead);

// Building one screen: its scene and every node, with the images already in the texture
// cache (a copy of the same screen is running, as when the player comes back to it).
using SceneFactory = std::function<std::unique_ptr<Scene>(Director&)>;

void BM_BuildScreen(benchmark::State& state, SceneFactory make) {
  NullRenderer renderer;
  bench::GameRig rig(renderer);
  rig.frames(1);
  rig.director().replace_scene(make(rig.director()));
  rig.frames(2);
  std::size_t nodes = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    std::unique_ptr<Scene> scene = make(rig.director());
    state.SetIterationTime(seconds_since(t0));
    nodes = scene->layer() ? scene->layer()->children().size() : 0;
    benchmark::DoNotOptimize(scene.get());
  }
  state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK_CAPTURE(BM_BuildScreen, main_menu, game::main_menu_scene)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildScreen, help, game::help_scene)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildScreen, case_selection, game::case_selection_scene)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildScreen, level_selection, [](Director& d) { return game::level_selection_scene(d, 3); })
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildScreen, search_level, [](Director& d) { return game::search_level_scene(d, 5, 1); })
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildScreen, finale, [](Director& d) { return game::finale_scene(d, 5); })
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Opening a screen whose images are not decoded yet (a cold cache), on a renderer that takes
// pixels as a GPU driver does. "open" is the main thread's time from building the screen to
// the end of the frame that swaps it in; "worst_later_ms" the longest of the frames after it
// until every image is on screen (uploads of what the worker finished happen there). With
// `worker` off, every image is decoded while the screen is built, as before the worker.
void BM_OpenScreenCold(benchmark::State& state, SceneFactory make, bool worker) {
  double worst_later = 0, frames_to_complete = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto renderer = std::make_unique<bench::PixelKeepingRenderer>();
    auto rig = std::make_unique<bench::GameRig>(*renderer);
    TextureCache& cache = rig->director().textures();
    cache.set_decoding_thread(worker);
    cache.set_budget_mib(kDeviceTextureBudgetMiB);
    rig->frames(2);
    cache.finish_decoding();
    state.ResumeTiming();
    const auto t0 = Clock::now();
    rig->director().replace_scene(make(rig->director()));
    rig->frames(1);
    state.SetIterationTime(seconds_since(t0));
    state.PauseTiming();
    int n = 0;
    for (; n < 600 && cache.decoding_count() > 0; ++n) {
      // A frame's worth of time for the worker, as a display's refresh would give it.
      std::this_thread::sleep_for(std::chrono::microseconds(16667));
      const auto t1 = Clock::now();
      rig->frames(1);
      worst_later = std::max(worst_later, seconds_since(t1));
    }
    frames_to_complete += n;
    rig.reset();
    renderer.reset();
    state.ResumeTiming();
  }
  state.counters["worst_later_ms"] = worst_later * 1e3;
  state.counters["frames_to_complete"] = frames_to_complete / static_cast<double>(state.iterations());
}
#define DUSK_COLD_SCREEN(name, factory)                                    \
  BENCHMARK_CAPTURE(BM_OpenScreenCold, name##_worker, factory, true)       \
      ->UseManualTime()                                                    \
      ->Unit(benchmark::kMillisecond)                                      \
      ->Iterations(8);                                                     \
  BENCHMARK_CAPTURE(BM_OpenScreenCold, name##_main_thread, factory, false) \
      ->UseManualTime()                                                    \
      ->Unit(benchmark::kMillisecond)                                      \
      ->Iterations(8)
DUSK_COLD_SCREEN(help, game::help_scene);
DUSK_COLD_SCREEN(case_selection, game::case_selection_scene);
DUSK_COLD_SCREEN(level_selection, [](Director& d) { return game::level_selection_scene(d, 3); });
DUSK_COLD_SCREEN(search_level, [](Director& d) { return game::search_level_scene(d, 5, 1); });
DUSK_COLD_SCREEN(finale, [](Director& d) { return game::finale_scene(d, 5); });
#undef DUSK_COLD_SCREEN

std::vector<headless::Command> playthrough(benchmark::State& state) {
  std::string error;
  auto commands = bench::load_replay("playthrough.txt", &error);
  if (commands.empty()) state.SkipWithError(error.c_str());
  return commands;
}

// The whole playthrough on the headless host, as `duskledger --headless --replay` plays it:
// null renderer, recording audio, store, host bridge, trace and log.
void BM_HeadlessPlaythrough(benchmark::State& state) {
  const std::vector<headless::Command> commands = playthrough(state);
  if (commands.empty()) return;
  double game_seconds = 0, wall_seconds = 0;
  std::size_t writes = 0;
  for (auto _ : state) {
    headless::HostOptions options;
    options.assets_dir = DUSK_ASSETS_DIR;
    const auto t0 = Clock::now();
    headless::HeadlessHost host(options);
    host.start();
    headless::run_script(host, commands);
    const double dt = seconds_since(t0);
    state.SetIterationTime(dt);
    wall_seconds += dt;
    game_seconds += host.now();
    writes = host.store_writes().size();
  }
  state.counters["game_s"] = game_seconds / static_cast<double>(state.iterations());
  state.counters["store_writes"] = static_cast<double>(writes);
  if (wall_seconds > 0) state.counters["x_real_time"] = game_seconds / wall_seconds;
}
// Shared machines slow some repetitions down: the median is the figure, the "max" row's
// x_real_time the best repetition.
BENCHMARK(BM_HeadlessPlaythrough)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

#ifdef DUSK_CLI_PATH
extern "C" char** environ;

// Runs `duskledger --headless` on one replay file as a player would from a shell, its trace
// going to /dev/null; returns false when the command could not start or did not exit 0.
// `cpu_seconds`, when given, gets the process's user and system time.
bool run_headless_command(const std::string& replay, double* cpu_seconds = nullptr) {
  const std::string assets = DUSK_ASSETS_DIR;
  const char* argv[] = {DUSK_CLI_PATH, "--headless", "--assets", assets.c_str(), "--replay", replay.c_str(), nullptr};
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&io, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int err = posix_spawn(&pid, DUSK_CLI_PATH, &io, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&io);
  if (err != 0) return false;
  int status = 0;
  struct rusage usage {};
  const bool ok = wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (cpu_seconds) {
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    *cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  }
  return ok;
}

// The whole playthrough through the real command: process start, loading and trace output
// included, which the in-process figure above leaves out.
void BM_HeadlessCommandPlaythrough(benchmark::State& state) {
  const std::string replay = std::string(DUSK_REPLAY_DIR) + "/playthrough.txt";
  double game_seconds = 0;
  {
    // The game time the script covers, from one in-process run.
    const std::vector<headless::Command> commands = playthrough(state);
    if (commands.empty()) return;
    headless::HostOptions options;
    options.assets_dir = DUSK_ASSETS_DIR;
    headless::HeadlessHost host(options);
    host.start();
    headless::run_script(host, commands);
    game_seconds = host.now();
  }
  double wall_seconds = 0, cpu_seconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    double cpu = 0;
    if (!run_headless_command(replay, &cpu)) {
      state.SkipWithError("duskledger --headless did not finish the playthrough");
      return;
    }
    const double dt = seconds_since(t0);
    state.SetIterationTime(dt);
    wall_seconds += dt;
    cpu_seconds += cpu;
  }
  if (wall_seconds > 0) state.counters["x_real_time"] = game_seconds * state.iterations() / wall_seconds;
  // CPU time (the command's user and system time) is what a loaded machine moves least.
  if (cpu_seconds > 0) state.counters["x_cpu_time"] = game_seconds * state.iterations() / cpu_seconds;
}
BENCHMARK(BM_HeadlessCommandPlaythrough)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

// A one-frame replay: what starting the command costs before the game does anything.
void BM_HeadlessCommandStart(benchmark::State& state) {
  const std::filesystem::path replay =
      std::filesystem::temp_directory_path() / ("dusk-bench-one-frame-" + std::to_string(::getpid()) + ".txt");
  if (std::FILE* f = std::fopen(replay.c_str(), "w")) {
    std::fputs("frames 1\n", f);
    std::fclose(f);
  }
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (!run_headless_command(replay.string())) {
      state.SkipWithError("duskledger --headless did not play one frame");
      break;
    }
    state.SetIterationTime(seconds_since(t0));
  }
  std::filesystem::remove(replay);
}
BENCHMARK(BM_HeadlessCommandStart)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
#endif

// Resident memory after each level of the playthrough, on a renderer that keeps every live
// texture's pixels in this process (as a driver keeps texture memory), so an image the
// texture cache failed to release would show as growth. A level counts as done at its store
// write ("level1" ... "level10", "case1" ... "case5"), measured once the next screen is up.
// `trim`: each reading after malloc_trim (what the game holds); without it, the resident set
// as the system sees it, never trimmed in this process. Both with the device hosts' texture
// settings (the worker thread and the budget).
// The growth compares the last reading with the first one taken on the same screen: a case's
// first level is followed by its level selection and the fifth verdict by the case selection,
// and those two screens hold different images (about 6 MiB apart with today's art), which is
// not growth. The level-1 comparison stays as a figure.
// The first reading taken on the screen the last one was taken on.
std::size_t same_screen_base(const std::vector<std::string>& screens) {
  return static_cast<std::size_t>(std::find(screens.begin(), screens.end(), screens.back()) - screens.begin());
}

void BM_MemoryAfterEachLevel(benchmark::State& state, bool trim) {
  const std::vector<headless::Command> commands = playthrough(state);
  if (commands.empty()) return;
  // As the desktop host sets it: image-sized buffers always come from and go back to the
  // system, whichever thread freed them.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  for (auto _ : state) {
    bench::PixelKeepingRenderer renderer;
    bench::GameRig rig(renderer);
    rig.director().textures().set_decoding_thread(true);
    rig.director().textures().set_budget_mib(kDeviceTextureBudgetMiB);
    // Measured once the screen after the win (the selection the player goes back to) has
    // replaced the won level: the swap is where the texture cache lets go of its images.
    Scene* won_in = nullptr;
    std::vector<double> rss, raw_rss, textures;
    std::vector<std::string> screens;
    rig.store().on_write = [&](std::string_view, int) { won_in = rig.director().running_scene(); };
    rig.after_frame = [&] {
      if (!won_in || rig.director().running_scene() == won_in) return;
      won_in = nullptr;
      // The rig runs thousands of times faster than real time, so at the swap the new screen's
      // images are still on the worker (3 to 7 of them, up to 3 MiB each), and how many depends
      // on the thread's luck. At the game's own pace they arrive within a few frames: the reading
      // is of the new screen whole, as the real desktop process shows it
      // (desktop_memory_bench measures that process itself).
      rig.director().textures().finish_decoding();
      raw_rss.push_back(bench::resident_mib());
      rss.push_back(trim ? bench::trimmed_resident_mib() : raw_rss.back());
      textures.push_back(static_cast<double>(renderer.texture_bytes()) / (1024.0 * 1024.0));
      const Layer* layer = rig.layer();
      screens.emplace_back(layer ? layer->class_name() : "-");
    };
    rig.run(commands);
    if (rss.size() != 15) {
      state.SkipWithError(("the playthrough finished " + std::to_string(rss.size()) + " levels, not 15").c_str());
      return;
    }
    for (std::size_t i = 0; i < rss.size(); ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "rss_mib_%02zu", i + 1);
      state.counters[name] = rss[i];
    }
    const std::size_t base = same_screen_base(screens);
    state.counters["base_level"] = static_cast<double>(base + 1);
    state.counters["untrimmed_rss_mib_01"] = raw_rss.front();
    state.counters["untrimmed_rss_mib_15"] = raw_rss.back();
    state.counters["tex_mib_01"] = textures.front();
    state.counters["tex_mib_base"] = textures[base];
    state.counters["tex_mib_15"] = textures.back();
    state.counters["rss_growth_pct"] = (rss.back() - rss[base]) / rss[base] * 100.0;
    state.counters["rss_vs_level1_pct"] = (rss.back() - rss.front()) / rss.front() * 100.0;
  }
}
BENCHMARK_CAPTURE(BM_MemoryAfterEachLevel, trimmed, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemoryAfterEachLevel, untrimmed, false)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
