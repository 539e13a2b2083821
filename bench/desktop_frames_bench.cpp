// What a player of the real desktop game feels: `duskledger --replay` in its window, on a fresh
// data folder, reporting each frame through DUSK_FRAME_FD (hosts/desktop/frame_report.h).
//
//   BM_DesktopStart            from starting the process to its first frame on screen
//                              (a replay of one frame; each iteration a new process)
//   BM_DesktopFrames/Playthrough  every frame of the whole playthrough: the work of a frame
//                              (events, update, drawing, the swap), median, p99 and worst
//
// Under an X display (scripts/bench runs this under xvfb-run) the game paces a replay at 60 Hz
// as a player would see it; on SDL's offscreen driver it runs unpaced.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern "C" char** environ;

namespace {

constexpr int kReportFd = 3;

struct Run {
  std::string error;                 // empty: the game ran and exited 0
  double first_frame_ms = 0;         // from the spawn to the first report line
  std::vector<double> frame_ms;      // every frame's work
};

Run run_desktop(const std::string& replay) {
  Run run;
  namespace fs = std::filesystem;
  const fs::path data = fs::temp_directory_path() / ("dusk-bench-frames-" + std::to_string(::getpid()));
  fs::remove_all(data);
  const std::string assets = DUSK_ASSETS_DIR, data_dir = data.string();
  const char* argv[] = {DUSK_CLI_PATH, "--replay",       replay.c_str(), "--assets", assets.c_str(),
                        "--data-dir",  data_dir.c_str(), "--seed",       "1",        nullptr};
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).rfind("DUSK_FRAME_FD=", 0) != 0) env.emplace_back(*e);
  env.push_back("DUSK_FRAME_FD=" + std::to_string(kReportFd));
  if (!std::getenv("SDL_AUDIODRIVER")) env.push_back("SDL_AUDIODRIVER=dummy");
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) env.push_back("SDL_VIDEODRIVER=offscreen");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    run.error = "cannot make a pipe";
    return run;
  }
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&io, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&io, report[1], kReportFd);
  pid_t pid = 0;
  const auto t0 = std::chrono::steady_clock::now();
  const int err = posix_spawn(&pid, DUSK_CLI_PATH, &io, nullptr, const_cast<char* const*>(argv), envp.data());
  posix_spawn_file_actions_destroy(&io);
  close(report[1]);
  std::string text;
  if (err == 0) {
    char buf[8192];
    for (ssize_t n; (n = read(report[0], buf, sizeof buf)) != 0;) {
      if (n > 0) {
        if (text.empty())
          run.first_frame_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        text.append(buf, static_cast<std::size_t>(n));
      } else if (errno != EINTR) {
        break;
      }
    }
  }
  close(report[0]);
  int status = 0;
  const bool exited = err == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status);
  fs::remove_all(data);
  if (err != 0) {
    run.error = std::string("cannot start ") + DUSK_CLI_PATH;
  } else if (!exited || WEXITSTATUS(status) != 0) {
    run.error = "duskledger --replay failed (no display or GL driver?)";
  }
  std::istringstream lines(text);
  for (double ms; lines >> ms;) run.frame_ms.push_back(ms);
  if (run.error.empty() && run.frame_ms.empty()) run.error = "the game reported no frame";
  return run;
}

double quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

void BM_DesktopStart(benchmark::State& state) {
  const std::filesystem::path script =
      std::filesystem::temp_directory_path() / ("dusk-bench-one-frame-" + std::to_string(::getpid()) + ".txt");
  std::ofstream(script) << "frames 1\n";
  std::vector<double> starts;
  for (auto _ : state) {
    const Run run = run_desktop(script.string());
    if (!run.error.empty()) {
      state.SkipWithError(run.error.c_str());
      break;
    }
    state.SetIterationTime(run.first_frame_ms / 1e3);
    starts.push_back(run.first_frame_ms);
  }
  std::filesystem::remove(script);
  if (starts.empty()) return;
  state.counters["first_frame_ms_median"] = quantile(starts, 0.5);
  state.counters["first_frame_ms_worst"] = quantile(starts, 1.0);
}
BENCHMARK(BM_DesktopStart)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_DesktopFrames(benchmark::State& state, const char* replay) {
  const std::string path = std::string(DUSK_REPLAY_DIR) + "/" + replay;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const Run run = run_desktop(path);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (!run.error.empty()) {
      state.SkipWithError(run.error.c_str());
      break;
    }
    state.counters["frames"] = static_cast<double>(run.frame_ms.size());
    state.counters["frame_ms_median"] = quantile(run.frame_ms, 0.5);
    state.counters["frame_ms_p99"] = quantile(run.frame_ms, 0.99);
    state.counters["frame_ms_worst"] = quantile(run.frame_ms, 1.0);
    state.counters["frames_over_16_7ms"] = static_cast<double>(
        std::count_if(run.frame_ms.begin(), run.frame_ms.end(), [](double ms) { return ms > 1000.0 / 60; }));
    state.counters["first_frame_ms"] = run.first_frame_ms;
  }
}
BENCHMARK_CAPTURE(BM_DesktopFrames, Playthrough, "playthrough.txt")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
