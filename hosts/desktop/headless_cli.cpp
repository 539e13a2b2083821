#include "hosts/desktop/headless_cli.h"

#include <signal.h>
#include <stdlib.h>  // mkdtemp

#include <charconv>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

#include "autoplay/monkey.h"
#include "engine/ports/file_settings_store.h"
#include "engine/ports/folder_lock.h"
#include "hosts/desktop/cli_options.h"
#include "hosts/desktop/data_folder.h"
#include "hosts/desktop/play_summary.h"
#include "hosts/headless/script.h"

namespace dusk::desktop {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: duskledger --headless [--replay FILE|-] [--data-dir DIR] [--assets DIR] [--seed N]\n"
    "                  [--size WxH] [--host-missing NAME,...] [--summary] [--trace]\n"
    "       duskledger --headless --monkey SECONDS [--guided] [--seed N] [--data-dir DIR] [--assets DIR]\n"
    "(duskledger --help explains every option)\n";

// The optional fields tell "not given" from a given value: an unset data_dir means a temporary
// folder, and an unset assets_dir means the default set.
struct Options {
  std::string replay = "-";
  std::optional<std::string> data_dir;
  std::optional<std::string> assets_dir;
  std::uint32_t seed = 1;
  int width = 1024, height = 768;
  std::vector<std::string> host_missing;
  std::optional<double> monkey_seconds;  // a random soak instead of a script
  bool guided = false;                   // the soak mixes in the solver's moves
  bool summary = false;
  std::optional<bool> trace;  // default: on unless --summary
};

// T sets what is accepted: an unsigned seed refuses "-1" and values that overflow, while a double
// also takes "1.5", "inf" and "nan", so callers check the range themselves. Trailing text fails
// for every T.
template <class T>
bool parse_whole(std::string_view s, T* out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && p == s.data() + s.size();
}

// The outputs are written before the range check, so after a false result they may hold refused
// numbers and the caller must give up, as parse_options does. "-5x10" parses as two ints and is
// refused by the range.
bool parse_size(std::string_view s, int* w, int* h) {
  const auto x = s.find('x');
  if (x == std::string_view::npos) return false;
  if (!parse_whole(s.substr(0, x), w) || !parse_whole(s.substr(x + 1), h)) return false;
  return *w >= 1 && *h >= 1 && *w <= 16384 && *h <= 16384;
}

// Empty words are dropped, so "a,,b," gives "a" and "b", and an empty string gives an empty list.
std::vector<std::string> split_commas(std::string_view s) {
  std::vector<std::string> out;
  while (!s.empty()) {
    const auto comma = s.find(',');
    std::string_view word = s.substr(0, comma);
    if (!word.empty()) out.emplace_back(word);
    if (comma == std::string_view::npos) break;
    s.remove_prefix(comma + 1);
  }
  return out;
}

// Accepts "--name value" and "--name=value". Returns an error message, empty when all is well.
std::string parse_options(const std::vector<std::string>& args, Options* o) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    // The split is at the first "=", so "--replay=a=b" has the value "a=b".
    if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.erase(eq);
    }
    // An inline value wins, even an empty one. Otherwise i moves on to the next argument, so the
    // loop does not parse that as an option.
    auto take = [&]() -> std::optional<std::string> {
      if (value) return value;
      if (i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };
    // The conditional below picks which bool to set. For --trace, emplace() also makes the
    // optional non-empty, which is how an explicit request overrides the default that --summary
    // changes.
    if (name == "--summary" || name == "--trace" || name == "--guided") {
      if (value) return "'" + name + "' takes no value";
      (name == "--summary" ? o->summary : name == "--guided" ? o->guided : o->trace.emplace()) = true;
      continue;
    }
    if (std::string other = not_in_mode(name, Mode::kHeadless); !other.empty()) return other;
    // Names are checked before take() runs, because take() may advance i and the message quotes
    // args[i].
    if (name != "--replay" && name != "--data-dir" && name != "--assets" && name != "--seed" && name != "--size" &&
        name != "--host-missing" && name != "--monkey")
      return "unknown option '" + args[i] + "'";
    const std::optional<std::string> v = take();
    if (!v) return "'" + name + "' needs a value";
    if (name == "--replay") {
      o->replay = *v;
    } else if (name == "--data-dir") {
      o->data_dir = *v;
    } else if (name == "--assets") {
      o->assets_dir = *v;
    } else if (name == "--seed") {
      if (!parse_whole(*v, &o->seed)) return "bad seed '" + *v + "'";
    } else if (name == "--monkey") {
      double seconds = 0;
      // Written as a negation so that NaN, which compares false with everything, is refused too;
      // the upper limit also stops infinity.
      if (!parse_whole(*v, &seconds) || !(seconds >= 0) || seconds > 1e7) return "bad soak length '" + *v + "'";
      o->monkey_seconds = seconds;
    } else if (name == "--size") {
      if (!parse_size(*v, &o->width, &o->height)) return "bad size '" + *v + "' (want WxH, e.g. 1024x768)";
    } else {
      // The name check above leaves --host-missing as the one option that reaches this branch.
      o->host_missing = split_commas(*v);
    }
  }
  return {};
}

// The generated set of this build when it is there, else the folder "assets" beside the binary.
std::string default_assets_dir() {
  std::error_code ec;
#ifdef DUSK_ASSETS_DIR
  if (fs::is_directory(DUSK_ASSETS_DIR, ec)) return DUSK_ASSETS_DIR;
#endif
  // On Linux this link names the running binary. If it cannot be read, the fallback is "assets"
  // relative to the current directory.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) return (exe.parent_path() / "assets").string();
  return "assets";
}

// A fresh folder for the settings store of one run, removed when the run ends.
class TempDataDir {
 public:
  // mkdtemp fills in the six X's in place and creates the folder. On failure path_ stays empty,
  // which run_headless reports and the destructor takes as nothing to remove.
  TempDataDir() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "duskledger-XXXXXX").string();
    if (ec) pattern = "/tmp/duskledger-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDataDir() {
    // With an error_code, remove_all reports a failed delete instead of throwing, which would end
    // the program from a destructor.
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// SIGTERM or SIGINT ask the run to stop at the next frame, so the temporary data folder is
// removed on the way out; the command then ends by that signal as it would have.
volatile std::sig_atomic_t g_stop_signal = 0;

extern "C" void ask_to_stop(int sig) { g_stop_signal = sig; }

class StopOnSignals {
 public:
  StopOnSignals() {
    struct sigaction sa {};
    sa.sa_handler = ask_to_stop;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &sa, &previous_[i]);
  }
  ~StopOnSignals() {
    for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
  }
  StopOnSignals(const StopOnSignals&) = delete;
  StopOnSignals& operator=(const StopOnSignals&) = delete;

 private:
  static constexpr int kSignals[2] = {SIGTERM, SIGINT};
  struct sigaction previous_[2];
};

}  // namespace

namespace {

int run_game(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  Options opt;
  if (std::string problem = parse_options(args, &opt); !problem.empty()) {
    err << "duskledger: " << problem << '\n' << kUsage;
    return kExitBadInput;
  }

  if (opt.monkey_seconds && (opt.summary || opt.trace || opt.replay != "-")) {
    err << "duskledger: --monkey plays at random and prints its own summary: --replay, --summary and --trace do "
           "not apply to it\n";
    return kExitBadInput;
  }
  if (opt.assets_dir) {
    if (std::string problem = asset_folder_problem(*opt.assets_dir); !problem.empty()) {
      err << "duskledger: " << problem << '\n';
      return kExitBadInput;
    }
  }

  // The whole script is read before the game starts, so a bad line costs no half run.
  std::optional<std::vector<headless::Command>> commands;
  if (opt.monkey_seconds) {
    commands.emplace();
  } else {
    std::string message;
    commands = kit::load_script(opt.replay, in, &message);
    if (!commands) {
      err << "duskledger: " << message << '\n';
      return kExitBadInput;
    }
  }

  // From here on a signal stops the run at the next frame; made before the folder, so the
  // folder goes first when the run ends.
  const StopOnSignals stop_on_signals;
  std::optional<TempDataDir> temp;
  const bool kept = opt.data_dir.has_value();
  if (!opt.data_dir) {
    temp.emplace();
    if (temp->path().empty()) err << "duskledger: no temporary folder; progress stays in memory\n";
    opt.data_dir = temp->path();
  }
  // The window's lock, taken the same way: a second copy on the folder (window or headless)
  // would save over this one's progress, and the other way round.
  std::optional<FolderLock> lock;
  if (!opt.data_dir->empty()) {
    std::error_code ec;
    fs::create_directories(*opt.data_dir, ec);
    if (const std::string refusal = claim_data_folder(*opt.data_dir, lock); !refusal.empty()) {
      err << refusal;
      return kExitFolderInUse;
    }
  }

  headless::HostOptions host_options;
  host_options.assets_dir = opt.assets_dir ? *opt.assets_dir : default_assets_dir();
  host_options.data_dir = *opt.data_dir;
  host_options.folder_lock = lock ? &*lock : nullptr;
  // A folder removed at the end of the run outlives no crash, so it is never synced to disk.
  host_options.durable_store = kept;
  host_options.seed = opt.seed;
  host_options.width = opt.width;
  host_options.height = opt.height;
  host_options.host_missing = opt.host_missing;
  const bool trace = opt.trace.value_or(!opt.summary);
  host_options.trace_out = trace ? &out : nullptr;
  host_options.record_quads = false;  // the trace says nothing of what is drawn
  host_options.stop = [] { return g_stop_signal != 0; };

  {
    headless::HeadlessHost host(host_options);
    // The trace streams out and the summary listens; keeping records as well would only
    // grow with long replays.
    host.keep_records(false);
    if (opt.monkey_seconds) {
      // A soak prints its summary, not the trace of hours of random taps.
      host.trace().set_stream(nullptr);
      host.start();
      autoplay::print_report(autoplay::run_monkey(host, *opt.monkey_seconds, opt.seed, opt.guided), out);
    } else {
      PlaySummary summary;
      if (opt.summary)
        host.trace().set_listener([&summary](std::string_view k, std::string_view t) { summary.see(k, t); });
      host.start();
      headless::run_script(host, *commands);
      FileSettingsStore* file = host.file_store();
      const std::vector<std::string> unsaved = file ? file->unsaved_keys() : std::vector<std::string>{};
      if (opt.summary)
        summary.print(out, opt.replay == "-" ? std::string("the script on standard input") : opt.replay, host.now(),
                      host.store_lines(), kept, unsaved, file ? file->last_error() : std::string());
      // The game saves each change at once: keys still unsaved at the end are lost.
      if (!unsaved.empty()) {
        std::string keys;
        for (const std::string& k : unsaved) keys += (keys.empty() ? "" : ", ") + k;
        out.flush();
        err << "duskledger: progress not saved in \"" << file->path() << "\" (" << keys << "): " << file->last_error()
            << '\n';
        return kExitNotSaved;
      }
    }
  }
  return kExitOk;
}

}  // namespace

int run_headless(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  g_stop_signal = 0;
  const int status = run_game(args, in, out, err);
  // Everything is let go by now (the temporary folder too): end the way the signal ends us.
  if (const int sig = g_stop_signal) {
    out.flush();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
  }
  return status;
}

}  // namespace dusk::desktop
