// Two copies of the game on one data folder: the folder lock keeps the second one out, and a
// store that gets in anyway (a lock the file system ignores) still never erases the other's keys.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <unordered_map>

#include "engine/ports/file_settings_store.h"
#include "engine/ports/folder_lock.h"
#include "tests/store/store_test_support.h"

namespace dusk {
namespace {

using store_test::LinesLog;
using store_test::read_text;
using store_test::TempDir;
using Values = std::unordered_map<std::string, int>;

TEST(SharedFolder, AFlushKeepsKeysAnotherStoreSavedMeanwhile) {
  TempDir dir;
  {
    LinesLog log;
    FileSettingsStore earlier(dir.path(), log);
    earlier.set_int("case1", 1);
    ASSERT_TRUE(earlier.flush());
  }
  LinesLog log_a, log_b;
  FileSettingsStore a(dir.path(), log_a);
  FileSettingsStore b(dir.path(), log_b);

  // B completes a level while A is open, then A completes another one and quits last.
  b.set_int("level1", 1);
  ASSERT_TRUE(b.flush());
  a.set_int("level3", 1);
  ASSERT_TRUE(a.flush());
  EXPECT_EQ(a.get_int("level1"), 1) << "a flush also brings in what the file holds";

  // A key both set: the later flush wins, and the other's keys stay.
  b.set_int("level3", 2);
  ASSERT_TRUE(b.flush());

  LinesLog log;
  FileSettingsStore reopened(dir.path(), log);
  EXPECT_EQ(reopened.snapshot(), (Values{{"case1", 1}, {"level1", 1}, {"level3", 2}}));
  EXPECT_TRUE(log_a.lines.empty() && log_b.lines.empty() && log.lines.empty());
}

TEST(SharedFolder, AStoreThatChangedNothingWritesNothing) {
  TempDir dir;
  LinesLog log;
  FileSettingsStore idle(dir.path(), log);
  {
    FileSettingsStore other(dir.path(), log);
    other.set_int("level1", 1);
    ASSERT_TRUE(other.flush());
  }
  const std::string saved = read_text(dir.file("settings.dat"));
  // The exit flush of a copy that only looked.
  EXPECT_TRUE(idle.flush());
  EXPECT_EQ(read_text(dir.file("settings.dat")), saved);
  EXPECT_FALSE(store_test::exists(dir.file("settings.dat.bak"))) << "not even the backup was turned over";
}

TEST(FolderLockTest, OneHolderAtATimeAcrossProcesses) {
  TempDir dir;
  {
    FolderLock first(dir.path());
    ASSERT_EQ(first.state(), FolderLock::State::kHeld) << first.reason();
    EXPECT_EQ(FolderLock(dir.path()).state(), FolderLock::State::kTaken) << "a second lock in this process";

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(FolderLock(dir.path()).state() == FolderLock::State::kTaken ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another process saw the folder free";
  }
  EXPECT_EQ(FolderLock(dir.path()).state(), FolderLock::State::kHeld) << "let go with its holder";

  TempDir none;
  const FolderLock nowhere(none.file("no/such/folder"));
  EXPECT_EQ(nowhere.state(), FolderLock::State::kUnavailable);
  EXPECT_FALSE(nowhere.reason().empty());
}

}  // namespace
}  // namespace dusk
