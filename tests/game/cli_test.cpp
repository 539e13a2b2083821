// `duskledger` as a black box: a replay's trace, the exit status of a bad script, and the asset
// list (against the manifest when it is built).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#ifdef DUSK_HAVE_MANIFEST
#include "assets/manifest.h"
#endif

namespace {

// The status stays -1 when the program could not be run or did not exit by itself, which matches
// none of the codes the tests expect.
struct CliRun {
  int status = -1;
  std::vector<std::string> lines;  // stdout and stderr, merged
};

// The arguments go to the shell as they stand, so callers can add a redirection such as "<
// /dev/null" but must put quotes around paths themselves.
CliRun run(const std::string& args) {
  CliRun r;
  const std::string command = std::string("'") + DUSKLEDGER_BIN + "' " + args + " 2>&1";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  // The output is gathered whole before it is split, because a read of up to 4096 bytes can end in
  // the middle of a line.
  std::string out;
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  // pclose() waits for the program and returns its wait status, which has to be unpacked with the
  // macros below. A program ended by a signal, as after a crash, has no exit code and gives -1.
  const int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::size_t start = 0;
  // Splits at each newline: "a\nb\n" gives two lines, with no empty one at the end. A last line
  // without a newline is kept, and empty lines in between are kept too.
  while (start < out.size()) {
    const std::size_t end = out.find('\n', start);
    r.lines.push_back(out.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return r;
}

// The text of trace lines of one kind ("scene", "sound", ...), in order.
std::vector<std::string> kind(const CliRun& r, const std::string& k) {
  std::vector<std::string> out;
  // In "4.000 scene: Case_screen" the tag " scene: " is found at 5 and is 8 long, so the text
  // starts at 13. The tag has to begin before column 12, right behind the time stamp, so the same
  // words further along in a log text do not count.
  const std::string tag = " " + k + ": ";
  for (const std::string& l : r.lines)
    if (const auto at = l.find(tag); at != std::string::npos && at < 12) out.push_back(l.substr(at + tag.size()));
  return out;
}

// Whether `want` occurs in `have` in this order (other lines may come between).
bool in_order(const std::vector<std::string>& have, const std::vector<std::string>& want) {
  // The search goes on behind each match, so a text wanted several times must really occur that
  // often. The menu tour below wants "CHARTBOOST FULLAD CALLED" four times. An empty wish list is
  // always met.
  auto it = have.begin();
  for (const std::string& w : want) {
    it = std::find(it, have.end(), w);
    if (it == have.end()) return false;
    ++it;
  }
  return true;
}

// Scenes, sounds and host calls are compared as complete lists, so one too many fails. Music and
// log lines are only checked for their order, and others may stand between them.
TEST(DuskledgerCli, MenuTourTracesEveryScreenSoundHostCallAndLogLine) {
  const CliRun r = run("--headless --replay '" REPLAY_DIR "/menu_tour.txt'");
  // The last line of output is shown on failure. The check for an empty list is needed because
  // back() on an empty vector is undefined.
  ASSERT_EQ(r.status, 0) << (r.lines.empty() ? "" : r.lines.back());
  EXPECT_EQ(kind(r, "scene"), (std::vector<std::string>{"HelloWorld", "Description", "HelloWorld", "Case_screen",
                                                        "level_screen", "Case_screen"}));
  EXPECT_EQ(kind(r, "sound"),
            (std::vector<std::string>{"buttontap.mp3", "polic witsal.mp3", "when tap any.mp3", "buttontap.mp3"}));
  EXPECT_EQ(kind(r, "host"),
            (std::vector<std::string>{"showChartboost_FULLAD ()V found", "showFullAd ()V found",
                                      "showChartboost_FULLAD ()V found", "showChartboost_FULLAD ()V found",
                                      "showFullAd ()V found", "showChartboost_FULLAD ()V found"}));
  EXPECT_TRUE(in_order(kind(r, "music"), {"play duskledgermain.mp3 loop", "volume 0.5", "volume 1.0"}));
  EXPECT_TRUE(in_order(kind(r, "log"), {"CHARTBOOST FULLAD CALLED",
                                        "more",
                                        "Android full screen called",
                                        "x--->966.000000,y--->150.000000",
                                        "CHARTBOOST FULLAD CALLED",
                                        "x--->581.000000,y--->310.000000",
                                        "CHARTBOOST FULLAD CALLED",
                                        "111",
                                        "222",
                                        "333",
                                        "444",
                                        "555",
                                        "666",
                                        "777",
                                        "888",
                                        "999",
                                        "1010",
                                        "1011",
                                        "1012",
                                        "1013",
                                        "Android full screen called",
                                        "x--->176.000000,y--->537.000000",
                                        "CHARTBOOST FULLAD CALLED",
                                        "111",
                                        "x--->50.000000,y--->700.000000"}));
  // Time stamps: the play tap at 3.000 s opens the case selection at 4.000 s.
  EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), "4.000 scene: Case_screen"), r.lines.end());
  EXPECT_TRUE(kind(r, "key").empty()) << "a fresh store";
}

TEST(DuskledgerCli, UnknownCommandStopsWithStatusTwoNamingTheLine) {
  const std::filesystem::path script = std::filesystem::temp_directory_path() / "duskledger-bad-script.txt";
  std::ofstream(script) << "wait 1\n# a comment\n\njump 3\n";
  const CliRun r = run("--headless --replay '" + script.string() + "'");
  // Removed before the checks, so that a failing assertion does not leave the file behind.
  std::filesystem::remove(script);
  EXPECT_EQ(r.status, 2);
  ASSERT_FALSE(r.lines.empty());
  EXPECT_NE(r.lines.back().find("line 4"), std::string::npos) << r.lines.back();
  EXPECT_NE(r.lines.back().find("jump"), std::string::npos) << r.lines.back();
  EXPECT_TRUE(kind(r, "scene").empty()) << "nothing runs before the whole script is read";
}

TEST(DuskledgerCli, ScriptFromStandardInputAndBadOptions) {
  // Without --replay the script is read from standard input. An empty one is valid: the game
  // starts, shows its first scene and ends with status 0. The missing method shows up in the trace
  // but does not stop the launch.
  const CliRun piped = run("--headless --host-missing showChartboost_FULLAD < /dev/null");
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(kind(piped, "host"), (std::vector<std::string>{"showChartboost_FULLAD ()V missing"}));
  EXPECT_EQ(kind(piped, "scene"), (std::vector<std::string>{"HelloWorld"}));

  // A malformed size, an unknown option and a script that cannot be opened all end with status 2,
  // the same code as a bad command inside a script.
  EXPECT_EQ(run("--headless --size 1024by768 < /dev/null").status, 2);
  EXPECT_EQ(run("--headless --frobnicate < /dev/null").status, 2);
  EXPECT_EQ(run("--headless --replay /no/such/script.txt").status, 2);

  // A folder reads as an empty script: it must not play nothing and pass.
  const CliRun folder = run("--headless --replay '" + std::filesystem::temp_directory_path().string() + "'");
  EXPECT_EQ(folder.status, 2);
  ASSERT_FALSE(folder.lines.empty());
  EXPECT_NE(folder.lines.front().find("is a directory"), std::string::npos) << folder.lines.front();
}

TEST(DuskledgerCli, SummaryTellsScreensLevelsWonAndWhatWasStored) {
  const std::string demo = "--headless --summary --replay '" DEMO_SCRIPT "'";
  const CliRun r = run(demo);
  ASSERT_EQ(r.status, 0) << (r.lines.empty() ? "" : r.lines.back());
  // These lines are matched whole, so the indent and the spaces that align the columns are part of
  // what is checked.
  const std::vector<std::string> want{
      "  screens visited: main menu (2x), help, case selection, case 1 levels, case 1 level 1",
      "  levels won:      case 1 level 1 (10 objects found)",
      "  cases solved:    none",
      "  stored:          level1=1",
  };
  EXPECT_TRUE(in_order(r.lines, want)) << ::testing::PrintToString(r.lines);
  EXPECT_TRUE(kind(r, "scene").empty()) << "the summary stands in for the trace";

  // --trace brings the trace back, the summary still at its end.
  const CliRun both = run(demo + " --trace");
  ASSERT_EQ(both.status, 0);
  // Six entries agree with the summary above: the main menu twice, then help, case selection, the
  // levels of case 1 and its level 1.
  EXPECT_EQ(kind(both, "scene").size(), 6u);
  // A run without --summary serves as the reference, so asking for the summary must not change
  // which scenes are played or their order.
  EXPECT_EQ(kind(both, "scene"), kind(run("--headless --replay '" DEMO_SCRIPT "'"), "scene"));
  EXPECT_TRUE(in_order(both.lines, want));
}

// A wrong path or an option of the other mode is one clear message and status 2, before
// anything runs.
TEST(DuskledgerCli, MistakesInTheCommandLineAreOneClearError) {
  struct Case {
    std::string args;
    std::string says;
    bool one_line;
  };
  std::vector<Case> cases{
      {"--headless --assets /nope < /dev/null", "no asset folder at '/nope'", true},
      {"--headless --assets /dev/null < /dev/null", "'/dev/null' is a file, not an asset folder", true},
      {"--check-assets /nope", "no asset folder at '/nope'", true},
      {"--headless --screenshot out.png < /dev/null",
       "--screenshot needs the window: it does not apply with --headless", false},
      {"--headless --verbose < /dev/null", "--verbose needs the window", false},
      {"--headless --monkey 5 --replay x.txt", "--replay, --summary and --trace do not apply", true},
      // A stream that never ends is refused at the line cap, not read until memory runs out.
      {"--headless --replay /dev/zero", "/dev/zero: line 1: longer than 4096 bytes", true},
      {"--headless < /dev/zero", "<stdin>: line 1: longer than 4096 bytes", true},
  };
#ifdef DUSK_HAVE_DESKTOP_WINDOW
  cases.push_back({"--assets /nope", "no asset folder at '/nope'", false});
  cases.push_back({"--monkey 60", "--monkey belongs to --headless: it does not apply to the window", false});
  cases.push_back({"--summary", "--summary belongs to --headless", false});
#endif
  for (const Case& c : cases) {
    const CliRun r = run(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    ASSERT_FALSE(r.lines.empty()) << c.args;
    EXPECT_TRUE(r.lines.front().starts_with("duskledger: ") && r.lines.front().find(c.says) != std::string::npos)
        << c.args << ": " << r.lines.front();
    if (c.one_line) {
      EXPECT_EQ(r.lines.size(), 1u) << c.args << ": " << ::testing::PrintToString(r.lines);
    }
    EXPECT_TRUE(kind(r, "scene").empty()) << c.args;
  }
}

// SIGTERM or SIGINT to a run without --data-dir: the run stops, its temporary folder goes
// with it, and the command still ends by that signal.
TEST(DuskledgerCli, ASignalStopsTheRunAndRemovesItsTemporaryFolder) {
  namespace fs = std::filesystem;
  const fs::path tmp = fs::temp_directory_path() / ("duskledger-signal-" + std::to_string(::getpid()));
  fs::remove_all(tmp);
  fs::create_directories(tmp);
  const fs::path script = tmp / "long.txt";
  {
    std::ofstream out(script);
    for (int i = 0; i < 2000; ++i) out << "wait 86400\n";  // far longer than the test waits
  }
  auto runs = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(tmp))
      if (e.path().filename().string().starts_with("duskledger-")) names.push_back(e.path().filename().string());
    return names;
  };
  for (const int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::setenv("TMPDIR", tmp.c_str(), 1);
      if (!std::freopen("/dev/null", "w", stdout)) _exit(126);
      ::execl(DUSKLEDGER_BIN, DUSKLEDGER_BIN, "--headless", "--replay", script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // Signalled once the run has made its folder.
    for (int i = 0; i < 1000 && runs().empty(); ++i) ::usleep(10'000);
    EXPECT_EQ(runs().size(), 1u);
    ::kill(child, sig);
    int raw = 0;
    ASSERT_EQ(::waitpid(child, &raw, 0), child);
    EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == sig) << raw;
    EXPECT_TRUE(runs().empty()) << ::testing::PrintToString(runs());
  }
  fs::remove_all(tmp);
}

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// `duskledger ARGS` started in the background, its output thrown away.
pid_t start_in_background(const std::vector<std::string>& args) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  if (!std::freopen("/dev/null", "w", stdout)) _exit(126);
  std::vector<char*> argv{const_cast<char*>(DUSKLEDGER_BIN)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(DUSKLEDGER_BIN, argv.data());
  _exit(127);
}

// Waits up to 20 s for `ready`.
bool wait_for(const std::function<bool()>& ready) {
  for (int i = 0; i < 2000; ++i) {
    if (ready()) return true;
    ::usleep(10'000);
  }
  return false;
}

// Headless copies on a folder another copy plays on: each is refused with the window's
// message and status 3 and changes nothing; the first keeps its win, and a copy started after
// it ended plays and adds its own.
TEST(DuskledgerCli, ASecondHeadlessCopyOnAFolderInUseIsRefused) {
  namespace fs = std::filesystem;
  const fs::path tmp = fs::temp_directory_path() / ("duskledger-copies-" + std::to_string(::getpid()));
  fs::remove_all(tmp);
  fs::create_directories(tmp);
  const fs::path data = tmp / "data", replays = fs::path(DEMO_SCRIPT).parent_path();
  // The first copy wins level 1, then plays on until it is told to stop.
  const fs::path first_script = tmp / "win_then_stay.txt";
  {
    std::ofstream out(first_script);
    out << read_file(replays / "win_case1_level1.txt");
    for (int i = 0; i < 2000; ++i) out << "wait 86400\n";
  }
  const pid_t first =
      start_in_background({"--headless", "--data-dir", data.string(), "--replay", first_script.string()});
  ASSERT_GT(first, 0);
  ASSERT_TRUE(wait_for([&] { return read_file(data / "settings.dat").find("\nlevel1 1\n") != std::string::npos; }))
      << "the first copy never saved its win";
  const std::string saved = read_file(data / "settings.dat");
  const std::string args =
      "--headless --data-dir '" + data.string() + "' --replay '" + (replays / "win_case1_level2.txt").string() + "'";
  for (int copy = 0; copy < 2; ++copy) {
    const CliRun r = run(args);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.lines, (std::vector<std::string>{
                           "duskledger: the game is already running with the data folder \"" + data.string() + "\".",
                           "Close that copy first, or give this one another folder with --data-dir DIR."}));
  }
  EXPECT_EQ(read_file(data / "settings.dat"), saved) << "a refused copy saved";
  ::kill(first, SIGTERM);
  int raw = 0;
  ASSERT_EQ(::waitpid(first, &raw, 0), first);
  const CliRun after = run(args);
  EXPECT_EQ(after.status, 0);
  const std::string now = read_file(data / "settings.dat");
  EXPECT_NE(now.find("\nlevel1 1\n"), std::string::npos) << now;
  EXPECT_NE(now.find("\nlevel2 1\n"), std::string::npos) << now;

  // A folder whose lock cannot be made at all is refused too, not played on unguarded.
  const CliRun unlockable = run("--headless --data-dir /proc/self < /dev/null");
  EXPECT_EQ(unlockable.status, 3);
  ASSERT_FALSE(unlockable.lines.empty());
  EXPECT_TRUE(unlockable.lines.front().starts_with("duskledger: cannot lock the data folder \"/proc/self\""))
      << unlockable.lines.front();
  fs::remove_all(tmp);
}

// A save that fails is no silent loss: the summary says what was saved and what was not and
// why, stderr says so too, and the status is 4.
TEST(DuskledgerCli, ASaveThatFailedIsReportedAndTheStatusSaysSo) {
  namespace fs = std::filesystem;
  const fs::path data = fs::temp_directory_path() / ("duskledger-unsaved-" + std::to_string(::getpid()));
  fs::remove_all(data);
  // A folder where the saved file should be: the store cannot read it, so it saves nothing.
  fs::create_directories(data / "settings.dat");
  const CliRun r = run("--headless --summary --data-dir '" + data.string() + "' --replay '" DEMO_SCRIPT "'");
  EXPECT_EQ(r.status, 4);
  const std::string why =
      "settings: not saving, so the file that could not be read is not replaced; values kept in memory";
  EXPECT_TRUE(in_order(r.lines, {"  stored:          level1=1", "  saved:           nothing",
                                 "  NOT saved:       level1=1 (" + why + ")",
                                 "  (what was saved is kept in the data folder for the next run)"}))
      << ::testing::PrintToString(r.lines);
  EXPECT_NE(
      std::find(r.lines.begin(), r.lines.end(),
                "duskledger: progress not saved in \"" + (data / "settings.dat").string() + "\" (level1): " + why),
      r.lines.end())
      << ::testing::PrintToString(r.lines);
  fs::remove_all(data);
}

// Every option --help explains is in the README's table, and the table has no other.
TEST(DuskledgerCli, HelpAndReadmeNameTheSameOptions) {
  const CliRun help = run("--help");
  ASSERT_EQ(help.status, 0);
  // Takes the lines that start with the lead and cuts the option's name at the next space or
  // backquote. A help line starting with "  --replay " and a table row starting with "|
  // `--replay`" therefore both give "replay". If neither character follows, the rest of the line
  // is taken.
  auto options_of = [](const std::vector<std::string>& lines, const std::string& lead) {
    std::vector<std::string> out;
    for (const std::string& l : lines) {
      if (!l.starts_with(lead)) continue;
      const std::size_t end = l.find_first_of(" `", lead.size());
      out.push_back(l.substr(lead.size(), end - lead.size()));
    }
    // Sorted so that the help and the table may list the options in different orders. Repeats are
    // kept, so an option listed twice in only one of them still shows as a difference.
    std::sort(out.begin(), out.end());
    return out;
  };
  std::ifstream readme(README_FILE);
  ASSERT_TRUE(readme) << README_FILE;
  std::vector<std::string> readme_lines;
  for (std::string l; std::getline(readme, l);) readme_lines.push_back(l);
  const auto in_help = options_of(help.lines, "  --");
  // Two empty lists would be equal, so this catches a change in the layout of the help that stops
  // the lead from matching.
  EXPECT_GE(in_help.size(), 10u);
  EXPECT_EQ(options_of(readme_lines, "| `--"), in_help);
  // These are looked for anywhere in the README, not only in its table of options.
  for (const char* key : {"F11", "Escape", "Backspace", "y up from the bottom"})
    EXPECT_TRUE(std::any_of(readme_lines.begin(), readme_lines.end(),
                            [&](const std::string& l) { return l.find(key) != std::string::npos; }))
        << "README says nothing of " << key;
}

TEST(DuskledgerCli, WithoutHeadlessItSaysTheWindowedGameIsNotBuiltYet) {
#ifdef DUSK_HAVE_DESKTOP_WINDOW
  // GTEST_SKIP() returns from the test, so in a build with the window the checks below do not run
  // and no window is opened.
  GTEST_SKIP() << "this build opens the windowed game";
#endif
  const CliRun r = run("");
  // Status 1 sets this apart from a mistake in the command line, which gives 2. The output must
  // also point the user to --headless.
  EXPECT_EQ(r.status, 1);
  ASSERT_FALSE(r.lines.empty());
  EXPECT_NE(r.lines.front().find("not built yet"), std::string::npos) << r.lines.front();
  EXPECT_TRUE(std::any_of(r.lines.begin(), r.lines.end(),
                          [](const std::string& l) { return l.find("--headless") != std::string::npos; }));
}

TEST(DuskledgerCli, ListAssetsPrintsSortedUniqueNames) {
  const CliRun r = run("--list-assets");
  ASSERT_EQ(r.status, 0);
  // A floor that an almost empty list cannot pass. As run() merges the two output streams, a
  // message on stderr would also land among the names and would most likely break the order
  // checked next.
  ASSERT_GT(r.lines.size(), 100u);
  EXPECT_TRUE(std::is_sorted(r.lines.begin(), r.lines.end()));
  EXPECT_EQ(std::adjacent_find(r.lines.begin(), r.lines.end()), r.lines.end());
  EXPECT_TRUE(std::binary_search(r.lines.begin(), r.lines.end(), "duskledgermain.mp3"));
}

#ifdef DUSK_HAVE_MANIFEST
// The game's own list and the manifest must name the same files, in both directions.
TEST(DuskledgerCli, ListAssetsMatchesTheManifestBothWays) {
  const CliRun r = run("--list-assets");
  ASSERT_EQ(r.status, 0);
  std::vector<std::string> game = r.lines;
  // Particle textures are named inside the particle lists, not by the game's code.
  std::vector<std::string> manifest;
  for (const dusk::assets::AssetEntry& e : dusk::assets::asset_manifest())
    if (e.family != dusk::assets::AssetFamily::kParticleTexture) manifest.push_back(e.name);
  // set_difference needs both ranges sorted in the same order. The game's list is printed sorted,
  // which the test above checks, but the manifest's names have to be sorted here.
  std::sort(manifest.begin(), manifest.end());
  std::vector<std::string> only_game, only_manifest;
  // Each direction finds a different mistake: a file the game loads but the manifest lacks, and a
  // file listed there that the game does not name. Repeats count as well, so a name that is twice
  // in the manifest and once in the game's list is reported.
  std::set_difference(game.begin(), game.end(), manifest.begin(), manifest.end(), std::back_inserter(only_game));
  std::set_difference(manifest.begin(), manifest.end(), game.begin(), game.end(), std::back_inserter(only_manifest));
  EXPECT_TRUE(only_game.empty()) << "loaded by the game, missing from the manifest: "
                                 << ::testing::PrintToString(only_game);
  EXPECT_TRUE(only_manifest.empty()) << "in the manifest, never loaded: " << ::testing::PrintToString(only_manifest);
}
#endif

}  // namespace
