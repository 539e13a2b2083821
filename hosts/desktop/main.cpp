// The `duskledger` command: the desktop game, its headless replay runner and asset tools.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "game/app/game.h"
#include "hosts/desktop/cli_options.h"
#include "hosts/desktop/headless_cli.h"
#ifdef DUSK_HAVE_DESKTOP_WINDOW
#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include "hosts/desktop/window_module.h"
#endif
#ifdef DUSK_HAVE_ASSET_CHECK
#include "assets/asset_check.h"
#endif

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds only. GCC 12's LeakSanitizer crashes in its stop-the-world tracer
// ("Tracer caught signal 11") while walking the dynamic TLS blocks it tracks through
// __tls_get_addr, once Mesa's GL context has been re-created. Without that tracking the leak
// check still covers the heap, every stack and static TLS. ASAN_OPTIONS can still override it.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

namespace {

// `--check-assets DIR`: one line per problem; status 1 when there is any.
int check_assets(const std::vector<std::string>& args) {
  const auto it = std::find(args.begin(), args.end(), "--check-assets");
  if (it + 1 == args.end()) {
    std::cerr << "duskledger: --check-assets needs a folder\n";
    return 2;
  }
  // A wrong path is one mistake, not a missing-file line for every asset.
  if (const std::string problem = dusk::desktop::asset_folder_problem(*(it + 1)); !problem.empty()) {
    std::cerr << "duskledger: " << problem << '\n';
    return 2;
  }
#ifdef DUSK_HAVE_ASSET_CHECK
  const auto problems = dusk::assets::check_assets(*(it + 1));
  for (const auto& p : problems) std::cout << dusk::assets::describe(p) << '\n';
  if (problems.empty()) std::cout << "all assets present\n";
  return problems.empty() ? 0 : 1;
#else
  std::cerr << "duskledger: --check-assets is not built into this binary\n";
  return 1;
#endif
}

#ifdef DUSK_HAVE_DESKTOP_WINDOW
// Loads the windowed game from beside this executable and runs it.
int run_window_module(int argc, char** argv) {
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string dir = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string(argv[0]);
  dir.erase(dir.find_last_of('/') + 1);
  const std::string path = dir + kDuskWindowModule;
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    std::cerr << "duskledger: cannot load the windowed game (" << dlerror() << "); run it headless instead:\n"
              << "  duskledger --headless --replay FILE\n";
    return 1;
  }
  auto entry = reinterpret_cast<DuskWindowMain>(dlsym(module, kDuskWindowEntry));
  if (!entry) {
    std::cerr << "duskledger: " << path << " has no " << kDuskWindowEntry << "\n";
    return 1;
  }
  // The module stays loaded until exit: its statics and SDL's atexit handlers live in it.
  return entry(argc, argv);
}
#endif

bool has(const std::vector<std::string>& args, const std::string& flag) {
  return std::find(args.begin(), args.end(), flag) != args.end();
}

std::vector<std::string> without(std::vector<std::string> args, const std::string& flag) {
  args.erase(std::remove(args.begin(), args.end(), flag), args.end());
  return args;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (has(args, "--help") || has(args, "-h")) {
    std::cout << dusk::desktop::help_text();
    return 0;
  }
  if (has(args, "--list-assets")) {
    for (const std::string& name : dusk::game::asset_names()) std::cout << name << '\n';
    return 0;
  }
  if (has(args, "--check-assets")) return check_assets(args);
  if (has(args, "--headless"))
    return dusk::desktop::run_headless(without(args, "--headless"), std::cin, std::cout, std::cerr);

#ifdef DUSK_HAVE_DESKTOP_WINDOW
  return run_window_module(argc, argv);
#else
  std::cerr << "duskledger: the windowed game is not built yet; run it headless instead:\n"
               "  duskledger --headless --replay FILE\n";
  return 1;
#endif
}
