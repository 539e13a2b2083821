// Two copies of the game on one data folder: the folder lock keeps the second one out, and a
// store that gets in anyway (a lock the file system ignores) still never erases the other's keys.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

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

// Several processes saving into one folder at once, each its own keys one at a time, as
// copies of the game without a whole-run lock (or one the file system ignores) would: the
// shared temporary name and an unlocked read-merge-rename lost keys here.
TEST(SharedFolder, WritersInSeveralProcessesAtOnceLoseNoKey) {
  TempDir dir;
  constexpr int kWriters = 4, kKeys = 30;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      LinesLog log;
      FileSettingsStore store(dir.path(), log);
      for (int k = 0; k < kKeys; ++k) {
        store.set_int("w" + std::to_string(w) + "_" + std::to_string(k), k + 1);
        store.flush();
      }
      // A save that waited its whole patience for the others (seen under qemu on a loaded
      // machine) keeps its keys for the next one, as the game does; only that may go wrong.
      bool saved = store.flush();
      for (int tries = 0; !saved && tries < 10; ++tries) saved = store.flush();
      const bool only_waits = std::all_of(log.lines.begin(), log.lines.end(), [](const std::string& line) {
        return line.find("another copy of the game holds the data folder") != std::string::npos;
      });
      _exit(saved && only_waits ? 0 : 1);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer could not save at last, or logged more than waiting";
  }
  LinesLog log;
  FileSettingsStore reopened(dir.path(), log);
  const Values all = reopened.snapshot();
  EXPECT_EQ(all.size(), std::size_t{kWriters * kKeys});
  for (int w = 0; w < kWriters; ++w)
    for (int k = 0; k < kKeys; ++k)
      EXPECT_EQ(reopened.get_int("w" + std::to_string(w) + "_" + std::to_string(k)), k + 1) << w << "/" << k;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(name == "settings.dat" || name == "settings.dat.bak" || name == FolderLock::kFileName) << name;
  }
}

// A writer that died between making its temporary file and renaming it leaves the file; the
// next save under the lock removes it, but never one a live writer is still making.
TEST(SharedFolder, LeftoversGoOnlyUnderTheLock) {
  TempDir dir;
  const std::string leftovers[] = {dir.file("settings.dat.tmp"), dir.file("settings.dat.tmp.99999.1"),
                                   dir.file("settings.dat.bak.new.99999.1")};
  for (const std::string& f : leftovers) store_test::write_text(f, "half a save");
  LinesLog log;
  FileSettingsStore store(dir.path(), log);
  {
    // Another copy holds the folder: this store's save waits, gives up and touches nothing.
    FolderLock other(dir.path());
    ASSERT_TRUE(other.held());
    store.set_int("level1", 1);
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(log.any_contains("another copy of the game holds the data folder"))
        << ::testing::PrintToString(log.lines);
    EXPECT_EQ(store.unsaved_keys(), std::vector<std::string>{"level1"});
    EXPECT_FALSE(store.last_error().empty());
    for (const std::string& f : leftovers) EXPECT_TRUE(store_test::exists(f)) << f;
  }
  ASSERT_TRUE(store.flush()) << store.last_error();
  EXPECT_TRUE(store.unsaved_keys().empty());
  EXPECT_TRUE(store.last_error().empty());
  for (const std::string& f : leftovers) EXPECT_FALSE(store_test::exists(f)) << f;
}

// Whatever is planted at the lock file's name is moved aside and the lock taken, so a second
// copy still finds the folder taken.
TEST(FolderLockTest, ALinkFolderOrPipeAtTheLockFileIsMovedAsideAndTheLockTaken) {
  TempDir outside;
  const std::string victim = outside.file("victim.txt");
  const struct {
    const char* what;
    void (*plant)(const std::string& lock, const std::string& victim);
  } cases[] = {
      {"a link to another file",
       [](const std::string& l, const std::string& v) { ASSERT_EQ(::symlink(v.c_str(), l.c_str()), 0); }},
      {"a link to nowhere",
       [](const std::string& l, const std::string&) { ASSERT_EQ(::symlink("/no/such", l.c_str()), 0); }},
      {"a folder", [](const std::string& l, const std::string&) { ASSERT_EQ(::mkdir(l.c_str(), 0755), 0); }},
      {"a pipe", [](const std::string& l, const std::string&) { ASSERT_EQ(::mkfifo(l.c_str(), 0644), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    store_test::write_text(victim, "not the game's\n");
    const std::string path = dir.file(FolderLock::kFileName);
    c.plant(path, victim);
    FolderLock first(dir.path());
    EXPECT_TRUE(first.held()) << first.reason();
    EXPECT_EQ(first.moved_aside(), path + ".stale");
    struct stat st;
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(FolderLock(dir.path()).state(), FolderLock::State::kTaken);
    EXPECT_EQ(read_text(victim), "not the game's\n");
  }
}

// The folder deleted while a copy plays: a second copy could make it anew and lock it. The
// first takes the lock of the new folder before its next save, or, when the second was
// first, refuses to save.
TEST(FolderLockTest, AFolderMadeAnewIsLockedAgainBeforeTheNextSave) {
  for (const bool second_copy_first : {false, true}) {
    SCOPED_TRACE(second_copy_first ? "a second copy took the new folder" : "the first copy saves first");
    TempDir parent;
    const std::string data = parent.file("data");
    ASSERT_EQ(::mkdir(data.c_str(), 0755), 0);
    FolderLock lock(data);
    ASSERT_TRUE(lock.held());
    LinesLog log;
    FileSettingsStore store(data, log);
    store.use_folder_lock(&lock);
    store.set_int("level1", 1);
    ASSERT_TRUE(store.flush());
    std::filesystem::remove_all(data);
    std::optional<FolderLock> second;
    if (second_copy_first) {
      ASSERT_EQ(::mkdir(data.c_str(), 0755), 0);
      second.emplace(data);
      ASSERT_TRUE(second->held());
    }
    store.set_int("level2", 1);
    EXPECT_EQ(store.flush(), !second_copy_first);
    if (second_copy_first) {
      EXPECT_TRUE(log.any_contains("is not this copy's any more")) << ::testing::PrintToString(log.lines);
      EXPECT_EQ(store.unsaved_keys(), std::vector<std::string>{"level2"});
      EXPECT_FALSE(store_test::exists(data + "/settings.dat"));
    } else {
      EXPECT_TRUE(lock.held());
      EXPECT_EQ(FolderLock(data).state(), FolderLock::State::kTaken) << "the new folder is locked too";
      LinesLog log2;
      EXPECT_EQ(FileSettingsStore(data, log2).snapshot(), (Values{{"level1", 1}, {"level2", 1}}));
    }
  }
}

}  // namespace
}  // namespace dusk
