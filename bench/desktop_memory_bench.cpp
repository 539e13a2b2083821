// The resident memory of the real desktop game after each level of the playthrough: the
// `duskledger --replay` command in its window (SDL's offscreen driver, so replays run
// unpaced, and Mesa's software GL, so texture memory is in the process too), on a fresh data
// folder, as the system sees it (never trimmed).
//
// The game reports its own resident set, through DUSK_MEMORY_FD, after each frame that
// brought a new screen; the reading takes one read of /proc/self/statm and allocates nothing,
// so it does not move what it measures, and it is taken in the game's own frame loop, so it
// is exact where a reader outside the process would race it. Which of those screens follow a
// won level (a store write) comes from the same replay played in this process first: the game
// is deterministic, and the two lists of screens must agree.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/game_rig.h"
#include "engine/ports/null_renderer.h"
#include "engine/scene/layer.h"

extern "C" char** environ;

namespace {

using namespace dusk;

constexpr int kReportFd = 3;

// The screens a replay goes through, in order (the first one included), and which of them
// came right after a store write.
struct ScreenPlan {
  std::vector<std::string> screens;
  std::vector<std::size_t> after_win;
};

ScreenPlan plan_screens(const std::vector<headless::Command>& commands) {
  ScreenPlan plan;
  NullRenderer renderer;
  bench::GameRig rig(renderer);
  const Scene* shown = nullptr;
  bool won = false;
  rig.store().on_write = [&](std::string_view, int) { won = true; };
  rig.after_frame = [&] {
    const Scene* now = rig.director().running_scene();
    if (!now || now == shown) return;
    shown = now;
    const Layer* layer = rig.layer();
    plan.screens.emplace_back(layer ? layer->class_name() : "-");
    if (won && plan.screens.size() > 1) plan.after_win.push_back(plan.screens.size() - 1);
    won = false;
  };
  rig.run(commands);
  return plan;
}

struct Reading {
  std::string screen;
  double kib = 0;
  double anon_kib = 0;  // the part no file backs
};

struct DesktopRun {
  bool started = false;  // false: no window could be opened (no display or GL driver)
  std::string error;
  std::vector<Reading> readings;
};

void set_default_env(std::vector<std::string>& env, const std::string& name, const char* value) {
  const std::string prefix = name + "=";
  if (std::none_of(env.begin(), env.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }))
    env.push_back(prefix + value);
}

// Plays `replay` in the desktop game on a fresh data folder and collects its reports.
DesktopRun run_desktop(const std::string& replay) {
  DesktopRun run;
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("dusk-bench-desktop-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  const std::string assets = DUSK_ASSETS_DIR, data_dir = data.string();
  const char* argv[] = {DUSK_CLI_PATH, "--replay",       replay.c_str(), "--assets", assets.c_str(),
                        "--data-dir",  data_dir.c_str(), "--seed",       "1",        nullptr};
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).rfind("DUSK_MEMORY_FD=", 0) != 0) env.emplace_back(*e);
  env.push_back("DUSK_MEMORY_FD=" + std::to_string(kReportFd));
  set_default_env(env, "SDL_VIDEODRIVER", "offscreen");
  set_default_env(env, "SDL_AUDIODRIVER", "dummy");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    run.error = "cannot make a pipe";
    return run;
  }
  const std::filesystem::path err_path = data.string() + ".stderr";
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&io, STDERR_FILENO, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&io, report[1], kReportFd);
  pid_t pid = 0;
  const int err = posix_spawn(&pid, DUSK_CLI_PATH, &io, nullptr, const_cast<char* const*>(argv), envp.data());
  posix_spawn_file_actions_destroy(&io);
  close(report[1]);
  std::string text;
  if (err == 0) {
    char buf[4096];
    for (ssize_t n; (n = read(report[0], buf, sizeof buf)) != 0;) {
      if (n > 0)
        text.append(buf, static_cast<std::size_t>(n));
      else if (errno != EINTR)
        break;
    }
  }
  close(report[0]);
  int status = 0;
  const bool exited = err == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status);
  std::string messages;
  if (std::FILE* f = std::fopen(err_path.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, f)) messages += buf;
    std::fclose(f);
  }
  std::filesystem::remove(err_path);
  std::filesystem::remove_all(data);
  if (err != 0) {
    run.error = std::string("cannot start ") + DUSK_CLI_PATH;
    return run;
  }
  // Status 1 with this line is a machine without a display or GL driver, not a fault.
  if (exited && WEXITSTATUS(status) == 1 && messages.find("no display to open a window on") != std::string::npos) {
    run.error = messages.substr(0, messages.find('\n'));
    return run;
  }
  run.started = true;
  if (!exited || WEXITSTATUS(status) != 0) {
    run.error = "duskledger --replay failed: " + messages.substr(0, messages.find('\n'));
    return run;
  }
  std::istringstream lines(text);
  double t = 0, kib = 0, anon = 0;
  std::string screen;
  while (lines >> t >> screen >> kib >> anon) run.readings.push_back({screen, kib, anon});
  return run;
}

// `replay`: a script under scripts/replays; `levels`: how many won levels it must show;
// `then`: script lines played after its end (for a script that stops on the win screen).
void BM_DesktopMemory(benchmark::State& state, const char* replay, std::size_t levels, const char* then) {
  std::string path = std::string(DUSK_REPLAY_DIR) + "/" + replay;
  std::ostringstream script;
  script << std::ifstream(path).rdbuf() << '\n' << then;
  std::istringstream in(script.str());
  kit::ScriptError bad;
  const auto commands = kit::parse_script(in, &bad);
  if (!commands || commands->empty()) {
    state.SkipWithError((path + ": " + bad.message).c_str());
    return;
  }
  struct Scratch {
    std::string path;
    ~Scratch() {
      if (!path.empty()) std::filesystem::remove(path);
    }
  } scratch;
  if (*then) {
    scratch.path = path =
        (std::filesystem::temp_directory_path() / ("dusk-bench-replay-" + std::to_string(::getpid()) + ".txt"))
            .string();
    std::ofstream(path) << script.str();
  }
  const ScreenPlan plan = plan_screens(*commands);
  if (plan.after_win.size() != levels) {
    state.SkipWithError(
        ("the replay won " + std::to_string(plan.after_win.size()) + " levels, not " + std::to_string(levels)).c_str());
    return;
  }
  for (auto _ : state) {
    const DesktopRun run = run_desktop(path);
    if (!run.started && run.error.find("no display") != std::string::npos) {
      // Nothing to measure here; say so rather than fail the machine for lacking a GPU stack.
      state.SetLabel("skipped, the desktop game cannot open a window: " + run.error);
      continue;
    }
    if (!run.error.empty()) {
      state.SkipWithError(run.error.c_str());
      return;
    }
    bool same = run.readings.size() == plan.screens.size();
    for (std::size_t i = 0; same && i < plan.screens.size(); ++i) same = run.readings[i].screen == plan.screens[i];
    if (!same) {
      state.SkipWithError(("the desktop game showed " + std::to_string(run.readings.size()) +
                           " screens, not the replay's " + std::to_string(plan.screens.size()))
                              .c_str());
      return;
    }
    std::vector<double> mib, anon;
    std::vector<std::string> screens;
    for (std::size_t i : plan.after_win) {
      mib.push_back(run.readings[i].kib / 1024.0);
      anon.push_back(run.readings[i].anon_kib / 1024.0);
      screens.push_back(run.readings[i].screen);
    }
    // Growth is the last reading against the first taken on the same screen: the level
    // selection after level 1 and the case selection after the last verdict hold different
    // images, which is not growth. The level-1 comparison stays as a figure.
    const std::size_t base =
        static_cast<std::size_t>(std::find(screens.begin(), screens.end(), screens.back()) - screens.begin());
    for (std::size_t i = 0; i < mib.size(); ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "rss_mib_%02zu", i + 1);
      state.counters[name] = mib[i];
      std::snprintf(name, sizeof name, "anon_mib_%02zu", i + 1);
      state.counters[name] = anon[i];
    }
    state.counters["base_level"] = static_cast<double>(base + 1);
    state.counters["rss_growth_pct"] = (mib.back() - mib[base]) / mib[base] * 100.0;
    // The stricter figure: mapped code (libLLVM alone is over 50 MiB) does not move with play.
    state.counters["anon_growth_pct"] = (anon.back() - anon[base]) / anon[base] * 100.0;
    state.counters["rss_vs_level1_pct"] = (mib.back() - mib.front()) / mib.front() * 100.0;
    state.counters["anon_vs_level1_pct"] = (anon.back() - anon.front()) / anon.front() * 100.0;
    state.counters["peak_after_level_mib"] = *std::max_element(mib.begin(), mib.end());
  }
}

double min_of(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double max_of(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// One won level: what CTest runs, to show the report and the synchronisation still work.
BENCHMARK_CAPTURE(BM_DesktopMemory, one_level, "win_case1_level1.txt", 1, "tap 450 320\nwait 3\n")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// The whole game (about 40 s a run on llvmpipe): three runs, so the spread shows.
BENCHMARK_CAPTURE(BM_DesktopMemory, Playthrough, "playthrough.txt", 15, "")
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", min_of)
    ->ComputeStatistics("max", max_of);

}  // namespace
