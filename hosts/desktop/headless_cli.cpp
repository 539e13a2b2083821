#include "hosts/desktop/headless_cli.h"

#include <stdlib.h>  // mkdtemp

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

#include "hosts/desktop/cli_options.h"
#include "hosts/desktop/play_summary.h"
#include "autoplay/monkey.h"
#include "hosts/headless/script.h"

namespace dusk::desktop {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: duskledger --headless [--replay FILE|-] [--data-dir DIR] [--assets DIR] [--seed N]\n"
    "                  [--size WxH] [--host-missing NAME,...] [--summary] [--trace]\n"
    "       duskledger --headless --monkey SECONDS [--guided] [--seed N] [--data-dir DIR] [--assets DIR]\n"
    "(duskledger --help explains every option)\n";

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

template <class T>
bool parse_whole(std::string_view s, T* out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool parse_size(std::string_view s, int* w, int* h) {
  const auto x = s.find('x');
  if (x == std::string_view::npos) return false;
  if (!parse_whole(s.substr(0, x), w) || !parse_whole(s.substr(x + 1), h)) return false;
  return *w >= 1 && *h >= 1 && *w <= 16384 && *h <= 16384;
}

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
    if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.erase(eq);
    }
    auto take = [&]() -> std::optional<std::string> {
      if (value) return value;
      if (i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };
    if (name == "--summary" || name == "--trace" || name == "--guided") {
      if (value) return "'" + name + "' takes no value";
      (name == "--summary" ? o->summary : name == "--guided" ? o->guided : o->trace.emplace()) = true;
      continue;
    }
    if (std::string other = not_in_mode(name, Mode::kHeadless); !other.empty()) return other;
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
      if (!parse_whole(*v, &seconds) || !(seconds >= 0) || seconds > 1e7) return "bad soak length '" + *v + "'";
      o->monkey_seconds = seconds;
    } else if (name == "--size") {
      if (!parse_size(*v, &o->width, &o->height)) return "bad size '" + *v + "' (want WxH, e.g. 1024x768)";
    } else {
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
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) return (exe.parent_path() / "assets").string();
  return "assets";
}

// A fresh folder for the settings store of one run, removed when the run ends.
class TempDataDir {
 public:
  TempDataDir() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "duskledger-XXXXXX").string();
    if (ec) pattern = "/tmp/duskledger-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDataDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

int run_headless(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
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

  std::optional<TempDataDir> temp;
  const bool kept = opt.data_dir.has_value();
  if (!opt.data_dir) {
    temp.emplace();
    if (temp->path().empty()) err << "duskledger: no temporary folder; progress stays in memory\n";
    opt.data_dir = temp->path();
  }

  headless::HostOptions host_options;
  host_options.assets_dir = opt.assets_dir ? *opt.assets_dir : default_assets_dir();
  host_options.data_dir = *opt.data_dir;
  host_options.seed = opt.seed;
  host_options.width = opt.width;
  host_options.height = opt.height;
  host_options.host_missing = opt.host_missing;
  const bool trace = opt.trace.value_or(!opt.summary);
  host_options.trace_out = trace ? &out : nullptr;
  host_options.record_quads = false;  // the trace says nothing of what is drawn

  {
    headless::HeadlessHost host(host_options);
    // The trace streams out; keeping every line as well would only grow with long replays.
    host.trace().set_keep(false);
    if (opt.monkey_seconds) {
      // A soak prints its summary, not the trace of hours of random taps.
      host.trace().set_stream(nullptr);
      host.log().set_keep(false);
      host.start();
      autoplay::print_report(autoplay::run_monkey(host, *opt.monkey_seconds, opt.seed, opt.guided), out);
    } else {
      PlaySummary summary;
      if (opt.summary)
        host.trace().set_listener([&summary](std::string_view k, std::string_view t) { summary.see(k, t); });
      host.start();
      headless::run_script(host, *commands);
      if (opt.summary)
        summary.print(out, opt.replay == "-" ? std::string("the script on standard input") : opt.replay, host.now(),
                      host.store_lines(), kept);
    }
  }
  return kExitOk;
}

}  // namespace dusk::desktop
