// The debug log opens only a plain file of its own: whatever else is at its name is moved
// aside, never followed or cut.
#include "hosts/desktop/desktop_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "tests/support/temp_dir.h"

namespace dusk::desktop {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, just as an empty file does, so the callers
// compare against text that a missing file could not produce.
std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DesktopLog, WhatIsNotAPlainFileAtItsNameIsMovedAsideNotWrittenThrough) {
  const struct {
    const char* what;
    // Puts the obstacle at the log's own path. The victim is the file a link case points at; the
    // folder, the pipe and the dangling link leave it alone.
    std::function<void(const std::string& log, const std::string& victim)> plant;
  } cases[] = {
      {"a link to another file",
       [](const std::string& log, const std::string& victim) { fs::create_symlink(victim, log); }},
      {"a link to nowhere",
       [](const std::string& log, const std::string&) { fs::create_symlink("/no/such/file", log); }},
      {"a second name of another file",
       [](const std::string& log, const std::string& victim) { fs::create_hard_link(victim, log); }},
      {"a folder", [](const std::string& log, const std::string&) { fs::create_directory(log); }},
      {"a pipe", [](const std::string& log, const std::string&) { ASSERT_EQ(::mkfifo(log.c_str(), 0644), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const std::string log_path = dir.file("duskledger.log"), victim = dir.file("victim.txt");
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // planting, and the hard link has an existing file to name.
    std::ofstream(victim) << "keep me\n";
    c.plant(log_path, victim);
    testing::internal::CaptureStderr();
    {
      // The inner scope destroys the log before its file and the captured stderr are read.
      DesktopLog log(dir.path(), false);
      EXPECT_EQ(log.path(), log_path);
      log.write("a line");
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("was not a plain file; moved it to \"" + log_path + ".stale\""), std::string::npos) << err;
    EXPECT_EQ(read_all(victim), "keep me\n");
    // symlink_status looks at the name itself. A check that followed links would accept a link to
    // the victim as a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(log_path)));
    EXPECT_EQ(read_all(log_path), "a line\n");
    // Again without following: for the link to nowhere, a plain exists on the path would answer
    // false although the moved link is there.
    EXPECT_TRUE(fs::exists(fs::symlink_status(log_path + ".stale"))) << "kept, under another name";
  }
}

TEST(DesktopLog, APlainFileIsWrittenAfreshEachRun) {
  test::TempDir dir;
  std::ofstream(dir.file("duskledger.log")) << "the last run's lines\n";
  testing::internal::CaptureStderr();
  {
    DesktopLog log(dir.path(), false);
    log.write("this run");
  }
  // A plain file from an earlier run is emptied without any notice.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(read_all(dir.file("duskledger.log")), "this run\n");
  EXPECT_FALSE(fs::exists(dir.file("duskledger.log.stale")));
}

}  // namespace
}  // namespace dusk::desktop
