#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>

#include "engine/ports/file_settings_store.h"
#include "tests/store/store_test_support.h"

namespace dusk {
namespace {

using Values = std::unordered_map<std::string, int>;

class QuietLog final : public Log {
 public:
  void write(std::string_view) override {}
};

// What flush number `generation` writes: the set grows by three keys each time, so a file
// from any other flush is told apart, and "gen" says which one was read back.
Values generation_values(int generation) {
  Values v;
  if (generation == 0) return v;
  for (int j = 1; j <= 3 * generation; ++j) v["key" + std::to_string(j)] = j * 7 - 3;
  v["gen"] = generation;
  return v;
}

// The child: flush growing sets forever, reporting each finished flush through the pipe.
[[noreturn]] void flush_forever(const std::string& folder, int report_fd) {
  QuietLog log;
  FileSettingsStore store(folder, log);
  for (std::int32_t g = 1; g < 100000; ++g) {
    for (const auto& [k, v] : generation_values(g)) store.set_int(k, v);
    const std::int32_t report = store.flush() ? g : -1;
    if (::write(report_fd, &report, sizeof report) != sizeof report || report < 0) _exit(3);
  }
  _exit(0);
}

// Blocks for the next report; false at end of stream.
bool read_report(int fd, std::int32_t& out) {
  std::size_t got = 0;
  char* p = reinterpret_cast<char*>(&out);
  while (got < sizeof out) {
    const ssize_t n = ::read(fd, p + got, sizeof out - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

TEST(FileSettingsStoreCrash, KillDuringFlushNeverLosesAFinishedFlush) {
  std::mt19937 rng(20240611);
  int interrupted_mid_flush = 0;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    store_test::TempDir dir;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      flush_forever(dir.path(), fds[1]);
    }
    ::close(fds[1]);

    // Let it finish a few flushes, then strike somewhere inside a later one.
    const std::int32_t wait_for = static_cast<std::int32_t>(rng() % 12);
    std::int32_t last_done = 0, report = 0;
    while (last_done < wait_for) {
      ASSERT_TRUE(read_report(fds[0], report)) << "the child stopped reporting";
      ASSERT_GT(report, 0) << "a flush failed in the child";
      last_done = report;
    }
    const timespec pause{0, static_cast<long>(rng() % 2000) * 1000};
    ::nanosleep(&pause, nullptr);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own";
    // Every report written before the kill is still in the pipe.
    while (read_report(fds[0], report)) {
      ASSERT_GT(report, 0);
      last_done = report;
    }
    ::close(fds[0]);

    store_test::LinesLog log;
    FileSettingsStore reopened(dir.path(), log);
    const int gen = reopened.get_int("gen");
    // Either the last finished flush, or the one under way if its rename had happened.
    ASSERT_TRUE(gen == last_done || gen == last_done + 1) << "read " << gen << " after " << last_done;
    EXPECT_EQ(reopened.snapshot(), generation_values(gen));
    EXPECT_FALSE(log.any_contains("damaged")) << log.lines.front();
    if (gen == last_done + 1) ++interrupted_mid_flush;
  }
  RecordProperty("kills_after_rename_before_report", interrupted_mid_flush);
}

}  // namespace
}  // namespace dusk
