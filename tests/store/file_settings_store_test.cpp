#include "engine/ports/file_settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string>
#include <unordered_map>

#include "tests/store/store_test_support.h"

namespace dusk {
namespace {

using store_test::exists;
using store_test::LinesLog;
using store_test::read_text;
using store_test::TempDir;
using store_test::write_text;
using Values = std::unordered_map<std::string, int>;

void set_all(SettingsStore& s, const Values& v) {
  for (const auto& [k, val] : v) s.set_int(k, val);
}

// Two flushes, so the folder holds the second set in the file and the first in the backup.
struct TwoGenerations {
  Values first{{"case1", 1}, {"level1", 1}, {"level2", 1}};
  Values second{{"case1", 1}, {"level1", 1}, {"level2", 1}, {"level3", 1}, {"case2", 1}};
};

void write_two_generations(const std::string& folder, const TwoGenerations& g) {
  LinesLog log;
  FileSettingsStore s(folder, log);
  set_all(s, g.first);
  ASSERT_TRUE(s.flush());
  set_all(s, g.second);
  ASSERT_TRUE(s.flush());
  ASSERT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST(FileSettingsStore, KeepsEveryValueAcrossARestart) {
  TempDir dir;
  // Values other than 0 and 1 (another program may have written them) come back unchanged.
  const Values values{{"case1", 1},    {"level1", 0},       {"level2", 2},       {"level3", -7},
                      {"case5", 1000}, {"level9", INT_MAX}, {"level10", INT_MIN}};
  {
    LinesLog log;
    FileSettingsStore s(dir.path(), log);
    EXPECT_EQ(s.get_int("case1"), 0) << "a fresh folder holds nothing";
    EXPECT_EQ(s.get_int("case1", 42), 42);
    set_all(s, values);
    EXPECT_EQ(s.get_int("level3"), -7) << "a read sees the value before any flush";
    ASSERT_TRUE(s.flush());
    EXPECT_TRUE(log.lines.empty());
  }
  LinesLog log;
  FileSettingsStore reopened(dir.path(), log);
  EXPECT_EQ(reopened.snapshot(), values);
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  EXPECT_FALSE(exists(dir.file("settings.dat.tmp"))) << "no temporary file is left behind";

  // The file is plain text: format tag, sorted "key value" lines, checksum line.
  const std::string text = read_text(dir.file("settings.dat"));
  EXPECT_TRUE(text.starts_with("dusk-settings 1\ncase1 1\ncase5 1000\nlevel1 0\n")) << text;
  EXPECT_NE(text.find("\nchecksum "), std::string::npos) << text;
}

TEST(FileSettingsStore, FlushKeepsThePreviousFileAsBackup) {
  TempDir dir;
  TwoGenerations g;
  write_two_generations(dir.path(), g);
  IntMap main_values, backup_values;
  ASSERT_TRUE(FileSettingsStore::decode(read_text(dir.file("settings.dat")), main_values));
  ASSERT_TRUE(FileSettingsStore::decode(read_text(dir.file("settings.dat.bak")), backup_values));
  EXPECT_EQ(Values(main_values.begin(), main_values.end()), g.second);
  EXPECT_EQ(Values(backup_values.begin(), backup_values.end()), g.first);
}

// A store that need not outlive a crash (its folder is deleted at the end) writes the same
// file and backup, only without waiting for the disk.
TEST(FileSettingsStore, WithoutDurabilityTheFilesAreTheSameAndNothingIsSynced) {
  for (const bool durable : {true, false}) {
    SCOPED_TRACE(durable ? "durable" : "not durable");
    TempDir dir;
    TwoGenerations g;
    LinesLog log;
    FileSettingsStore s(dir.path(), log);
    s.set_durable(durable);
    set_all(s, g.first);
    ASSERT_TRUE(s.flush());
    set_all(s, g.second);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(s.syncs(), durable ? 4 : 0) << "the file and the folder at each flush, or nothing";
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    IntMap main_values, backup_values;
    ASSERT_TRUE(FileSettingsStore::decode(read_text(dir.file("settings.dat")), main_values));
    ASSERT_TRUE(FileSettingsStore::decode(read_text(dir.file("settings.dat.bak")), backup_values));
    EXPECT_EQ(Values(main_values.begin(), main_values.end()), g.second);
    EXPECT_EQ(Values(backup_values.begin(), backup_values.end()), g.first);
    EXPECT_FALSE(exists(dir.file("settings.dat.tmp")));
  }
}

TEST(FileSettingsStore, CreatesItsFolderAtTheFirstFlush) {
  TempDir dir;
  const std::string folder = dir.file("duskledger");
  LinesLog log;
  FileSettingsStore s(folder, log);
  s.set_int("level1", 1);
  ASSERT_TRUE(s.flush());
  EXPECT_TRUE(exists(folder + "/settings.dat"));
  EXPECT_TRUE(log.lines.empty());
}

// How a main file can be damaged: a write cut short, or foreign bytes.
struct Damage {
  const char* name;
  std::string (*apply)(const std::string& good);
};

const Damage kDamages[] = {
    {"empty", [](const std::string&) { return std::string(); }},
    {"header only", [](const std::string&) { return std::string("dusk-settings 1\n"); }},
    {"cut in the middle", [](const std::string& s) { return s.substr(0, s.size() / 2); }},
    {"last byte missing", [](const std::string& s) { return s.substr(0, s.size() - 1); }},
    {"checksum line missing", [](const std::string& s) { return s.substr(0, s.find("checksum")); }},
    {"one digit changed",
     [](const std::string& s) {
       std::string d = s;
       d[d.find("level3 1") + 7] = '2';
       return d;
     }},
    {"line appended after the checksum", [](const std::string& s) { return s + "case3 1\n"; }},
    {"garbage",
     [](const std::string&) {
       const char bytes[] =
           "\x7f"
           "ELF\x02\x01\x01\0\0\0garbage\n";
       return std::string(bytes, sizeof bytes - 1);
     }},
    {"other format", [](const std::string&) { return std::string("case1=1\nlevel1=1\n"); }},
};

TEST(FileSettingsStore, DamagedFileFallsBackToTheBackup) {
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    TempDir dir;
    TwoGenerations g;
    write_two_generations(dir.path(), g);
    const std::string damaged = damage.apply(read_text(dir.file("settings.dat")));
    write_text(dir.file("settings.dat"), damaged);

    LinesLog log;
    {
      FileSettingsStore s(dir.path(), log);
      EXPECT_EQ(s.snapshot(), g.first);
      EXPECT_TRUE(log.any_contains("is damaged (truncated or corrupt); using the backup"));
      // The damaged file is kept aside, byte for byte, and no longer in the way.
      EXPECT_EQ(read_text(dir.file("settings.dat.corrupt")), damaged);
      EXPECT_FALSE(exists(dir.file("settings.dat")));

      // The next flush must not make the damaged file the backup.
      s.set_int("level4", 1);
      ASSERT_TRUE(s.flush());
    }
    IntMap backup;
    ASSERT_TRUE(FileSettingsStore::decode(read_text(dir.file("settings.dat.bak")), backup));
    EXPECT_EQ(Values(backup.begin(), backup.end()), g.first);
    Values now = g.first;
    now["level4"] = 1;
    LinesLog log2;
    FileSettingsStore reopened(dir.path(), log2);
    EXPECT_EQ(reopened.snapshot(), now);
    EXPECT_TRUE(log2.lines.empty());
  }
}

TEST(FileSettingsStore, EachDamagedFileIsKeptUnderItsOwnNumber) {
  TempDir dir;
  TwoGenerations g;
  write_two_generations(dir.path(), g);
  const std::string damaged[] = {"first damage\n", "second damage\n", "third damage\n"};
  for (const std::string& d : damaged) {
    write_text(dir.file("settings.dat"), d);
    LinesLog log;
    FileSettingsStore s(dir.path(), log);
    EXPECT_EQ(s.snapshot(), g.first);
  }
  EXPECT_EQ(read_text(dir.file("settings.dat.corrupt")), damaged[0]);
  EXPECT_EQ(read_text(dir.file("settings.dat.corrupt.1")), damaged[1]);
  EXPECT_EQ(read_text(dir.file("settings.dat.corrupt.2")), damaged[2]);
}

TEST(FileSettingsStore, NothingInTheWayOfTheTemporaryFileIsWrittenThrough) {
  // A link at the temporary name would make a flush write wherever it points; a folder there
  // would block every save. Each is cleared away and the save goes through.
  TempDir outside;
  const std::string victim = outside.file("victim.txt");
  struct Case {
    const char* name;
    void (*plant)(const std::string& tmp, const std::string& victim);
    bool victim_exists;  // after planting
  } cases[] = {
      {"link to a file outside",
       [](const std::string& tmp, const std::string& v) {
         write_text(v, "not the game's\n");
         ASSERT_EQ(::symlink(v.c_str(), tmp.c_str()), 0);
       },
       true},
      {"dangling link",
       [](const std::string& tmp, const std::string& v) {
         ::unlink(v.c_str());
         ASSERT_EQ(::symlink(v.c_str(), tmp.c_str()), 0);
       },
       false},
      {"folder left behind",
       [](const std::string& tmp, const std::string&) {
         ASSERT_EQ(::mkdir(tmp.c_str(), 0755), 0);
         write_text(tmp + "/something", "kept");
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    TwoGenerations g;
    write_two_generations(dir.path(), g);
    const std::string tmp = dir.file("settings.dat.tmp");
    c.plant(tmp, victim);

    for (int flush = 0; flush < 2; ++flush) {  // a second save is not blocked either
      LinesLog log;
      FileSettingsStore s(dir.path(), log);
      s.set_int("level" + std::to_string(6 + flush), 1);
      ASSERT_TRUE(s.flush()) << (log.lines.empty() ? "" : log.lines.back());
    }
    if (c.victim_exists)
      EXPECT_EQ(read_text(victim), "not the game's\n");
    else
      EXPECT_FALSE(exists(victim)) << "the flush created a file outside the folder";
    LinesLog log;
    FileSettingsStore reopened(dir.path(), log);
    EXPECT_EQ(reopened.get_int("level6") + reopened.get_int("level7") + reopened.get_int("case2"), 3);
    EXPECT_FALSE(exists(tmp));
    if (std::string(c.name) == "folder left behind") {
      EXPECT_EQ(read_text(dir.file("settings.dat.tmp.stale/something")), "kept");
    }
  }
}

TEST(FileSettingsStore, MissingFileWithABackupUsesTheBackup) {
  // A flush on storage that refuses hard links renames the file to the backup first; a
  // crash right then leaves only the backup.
  TempDir dir;
  TwoGenerations g;
  write_two_generations(dir.path(), g);
  ASSERT_EQ(::unlink(dir.file("settings.dat").c_str()), 0);
  LinesLog log;
  FileSettingsStore s(dir.path(), log);
  EXPECT_EQ(s.snapshot(), g.first);
  EXPECT_TRUE(log.any_contains("is missing; using the backup"));
}

TEST(FileSettingsStore, BothFilesDamagedStartsEmptyAndKeepsThemAside) {
  TempDir dir;
  TwoGenerations g;
  write_two_generations(dir.path(), g);
  const std::string bad_main = read_text(dir.file("settings.dat")).substr(0, 30);
  write_text(dir.file("settings.dat"), bad_main);
  write_text(dir.file("settings.dat.bak"), "not a settings file\n");

  LinesLog log;
  {
    FileSettingsStore s(dir.path(), log);
    EXPECT_TRUE(s.snapshot().empty());
    EXPECT_TRUE(log.any_contains("and its backup are damaged or missing; starting with no saved values"));
    EXPECT_EQ(read_text(dir.file("settings.dat.corrupt")), bad_main);
    EXPECT_EQ(read_text(dir.file("settings.dat.bak.corrupt")), "not a settings file\n");
    s.set_int("case1", 1);
    ASSERT_TRUE(s.flush());
  }
  LinesLog log2;
  FileSettingsStore reopened(dir.path(), log2);
  EXPECT_EQ(reopened.snapshot(), (Values{{"case1", 1}}));
  EXPECT_TRUE(log2.lines.empty());
  EXPECT_EQ(read_text(dir.file("settings.dat.corrupt")), bad_main) << "the flush left the kept file alone";
}

TEST(FileSettingsStore, UnwritableFolderKeepsValuesAndALaterFlushWritesThemAll) {
  TempDir dir;
  // A folder whose parent is a regular file cannot be made by anyone, root included.
  const std::string blocker = dir.file("blocker");
  write_text(blocker, "x");
  const std::string folder = blocker + "/data";

  LinesLog log;
  FileSettingsStore s(folder, log);
  s.set_int("level1", 1);
  s.set_int("level2", 5);
  EXPECT_FALSE(s.flush());
  EXPECT_TRUE(log.any_contains("values kept in memory")) << (log.lines.empty() ? "" : log.lines.back());
  s.set_int("case1", 1);
  EXPECT_FALSE(s.flush());
  EXPECT_EQ(s.get_int("level2"), 5);

  // The storage comes back: one flush writes every value set meanwhile.
  ASSERT_EQ(::unlink(blocker.c_str()), 0);
  ASSERT_EQ(::mkdir(blocker.c_str(), 0755), 0);
  EXPECT_TRUE(s.flush());
  LinesLog log2;
  FileSettingsStore reopened(folder, log2);
  EXPECT_EQ(reopened.snapshot(), (Values{{"level1", 1}, {"level2", 5}, {"case1", 1}}));
}

TEST(FileSettingsStore, ReadOnlyFolderForAnOrdinaryUser) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder; covered by the blocked-path test";
  TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
  LinesLog log;
  FileSettingsStore s(dir.path(), log);
  s.set_int("level1", 1);
  EXPECT_FALSE(s.flush());
  EXPECT_EQ(s.get_int("level1"), 1);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0700), 0);
  EXPECT_TRUE(s.flush());
}

TEST(FileSettingsStore, KeysCannotBreakTheFileApart) {
  TempDir dir;
  // Each of these would add or split a line if written raw.
  const Values odd{
      {"two words", 3}, {"line\nbreak 9", 4}, {"tab\there", 5}, {"%41", 6}, {std::string("nul\0inside", 10), 7},
      {"trailing ", 8}, {"caf\xc3\xa9", 9}};
  LinesLog log;
  {
    FileSettingsStore s(dir.path(), log);
    set_all(s, odd);
    s.set_int("level1", 1);
    s.set_int("", 1);
    EXPECT_TRUE(log.any_contains("refused a value under an empty key"));
    EXPECT_TRUE(log.any_contains("key \"line%0Abreak%209\" has blanks or control characters"));
    EXPECT_EQ(s.get_int("two words"), 3);
    ASSERT_TRUE(s.flush());
  }
  // header + 8 keys + checksum
  const std::string text = read_text(dir.file("settings.dat"));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10) << text;
  EXPECT_NE(text.find("\nline%0Abreak%209 4\n"), std::string::npos) << text;

  LinesLog log2;
  FileSettingsStore reopened(dir.path(), log2);
  Values expected = odd;
  expected["level1"] = 1;
  EXPECT_EQ(reopened.snapshot(), expected);
  EXPECT_EQ(reopened.get_int("break"), 0) << "no key was injected";
  EXPECT_TRUE(log2.lines.empty());
}

TEST(FileSettingsStore, DecodeRejectsMalformedLinesWithAValidChecksum) {
  // A file can be well sealed and still not ours: each body below gets a correct checksum.
  const char* bodies[] = {
      "dusk-settings 1\ncase1\n",              // no value
      "dusk-settings 1\ncase1 one\n",          // not a number
      "dusk-settings 1\ncase1 99999999999\n",  // out of range
      "dusk-settings 1\ncase1 1\ncase1 2\n",   // a key twice
      "dusk-settings 1\nbad%4 1\n",            // broken escape
      "dusk-settings 1\n 1\n",                 // empty key
      "dusk-settings 2\ncase1 1\n",            // another format version
  };
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    IntMap out;
    EXPECT_FALSE(FileSettingsStore::decode(FileSettingsStore::seal(body), out));
  }
  // The same shape with good lines is accepted, so the cases above fail for their flaw.
  IntMap out;
  ASSERT_TRUE(FileSettingsStore::decode(FileSettingsStore::seal("dusk-settings 1\ncase1 -12\nbad%25 1\n"), out));
  EXPECT_EQ(out.at("case1"), -12);
  EXPECT_EQ(out.at("bad%"), 1);
}

}  // namespace
}  // namespace dusk
