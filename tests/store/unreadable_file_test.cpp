// A saved file that is there but cannot be read is not damaged: it must survive any number of
// starts untouched, while the game plays on its backup (or on nothing) without saving over it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/ports/file_settings_store.h"
#include "tests/store/store_test_support.h"

namespace dusk {
namespace {

using store_test::exists;
using store_test::LinesLog;
using store_test::read_text;
using store_test::TempDir;
using store_test::write_text;
using Values = std::unordered_map<std::string, int>;

// Runs `start` in a child process that has no way around file permissions: as an ordinary
// user it is the same user; as root (these tests usually run as root, and root reads anything
// whatever its mode) it first becomes the unprivileged user "nobody". Returns what the child
// reported: empty when all its checks held.
std::string in_unprivileged_child(const std::function<std::string()>& start) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    ::close(fds[0]);
    std::string report;
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) report = "cannot drop root";
    if (report.empty()) report = start();
    if (report.empty()) report = "ok";
    ssize_t ignored = ::write(fds[1], report.data(), report.size());
    (void)ignored;
    _exit(0);
  }
  ::close(fds[1]);
  std::string report;
  char buf[512];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (report == "ok") return {};
  return report.empty() ? "the child died" : report;
}

struct TwoFiles {
  Values backup{{"case1", 1}, {"level1", 1}};
  Values newest{{"case1", 1}, {"level1", 1}, {"level2", 1}, {"case2", 1}};
};

void save_two(const std::string& folder, const TwoFiles& f) {
  LinesLog log;
  FileSettingsStore s(folder, log);
  for (const auto& [k, v] : f.backup) s.set_int(k, v);
  ASSERT_TRUE(s.flush());
  for (const auto& [k, v] : f.newest) s.set_int(k, v);
  ASSERT_TRUE(s.flush());
}

// One start of the game: it must run on the backup, refuse to save, and say why.
std::string start_and_try_to_save(const std::string& folder, const Values& expected, const char* says) {
  LinesLog log;
  FileSettingsStore s(folder, log);
  if (Values(s.snapshot()) != expected) return "did not run on the backup";
  if (s.can_save()) return "would save over the unreadable file";
  s.set_int("level3", 1);
  if (s.flush()) return "a flush claimed success";
  if (s.get_int("level3") != 1) return "the new value was not kept in memory";
  if (!log.any_contains(says)) return std::string("no line saying '") + says + "'";
  if (!log.any_contains("nothing is saved over it")) return "no line saying the file is left alone";
  return {};
}

TEST(UnreadableFile, TwoStartsLeaveTheOriginalInPlace) {
  // Ways a file is there but unreadable, all beyond what root may bypass: no permission for
  // the user the game runs as, and a pipe or a folder where the file should be.
  struct Case {
    const char* name;
    const char* says;
    bool unprivileged;
    void (*make_unreadable)(const std::string& path);
  } cases[] = {
      {"no permission (EACCES)", "Permission denied", true,
       [](const std::string& path) { ASSERT_EQ(::chmod(path.c_str(), 0), 0); }},
      {"a pipe in its place (reading would wait for ever)", "not a regular file", false,
       [](const std::string& path) {
         ASSERT_EQ(::unlink(path.c_str()), 0);
         ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
       }},
      {"a folder in its place (EISDIR)", "Is a directory", false,
       [](const std::string& path) {
         ASSERT_EQ(::unlink(path.c_str()), 0);
         ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
         write_text(path + "/inside", "keep me");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    TwoFiles f;
    save_two(dir.path(), f);
    const std::string path = dir.file("settings.dat");
    const std::string original = read_text(path);
    c.make_unreadable(path);
    // The unprivileged child must be able to rename and create files here, or the test
    // could not catch a store that does.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);

    for (int start = 1; start <= 2; ++start) {
      SCOPED_TRACE("start " + std::to_string(start));
      auto one_start = [&] { return start_and_try_to_save(dir.path(), f.backup, c.says); };
      EXPECT_EQ(c.unprivileged ? in_unprivileged_child(one_start) : one_start(), "");
      EXPECT_FALSE(exists(path + ".corrupt"));
      EXPECT_FALSE(exists(path + ".tmp"));
    }
    // Readable again: everything saved before is there, the backup untouched too.
    struct stat st;
    ASSERT_EQ(::lstat(path.c_str(), &st), 0) << "the thing in the file's place is gone";
    if (c.unprivileged) {
      ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
      EXPECT_EQ(read_text(path), original);
    } else if (S_ISDIR(st.st_mode)) {
      EXPECT_EQ(read_text(path + "/inside"), "keep me");
    } else {
      EXPECT_TRUE(S_ISFIFO(st.st_mode));
    }
    IntMap backup;
    ASSERT_TRUE(FileSettingsStore::decode(read_text(path + ".bak"), backup));
    EXPECT_EQ(Values(backup.begin(), backup.end()), f.backup);
  }
}

TEST(UnreadableFile, WithNoUsableBackupTheGameRunsInMemory) {
  TempDir dir;
  TwoFiles f;
  save_two(dir.path(), f);
  const std::string path = dir.file("settings.dat");
  ASSERT_EQ(::unlink((path + ".bak").c_str()), 0);
  const std::string original = read_text(path);
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  EXPECT_EQ(in_unprivileged_child([&]() -> std::string {
              LinesLog log;
              FileSettingsStore s(dir.path(), log);
              if (!s.snapshot().empty()) return "values from nowhere";
              s.set_int("level1", 1);
              if (s.flush()) return "saved over the unreadable file";
              return s.get_int("level1") == 1 ? "" : "lost the value in memory";
            }),
            "");
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  EXPECT_EQ(read_text(path), original);
  EXPECT_FALSE(exists(path + ".bak"));
}

}  // namespace
}  // namespace dusk
