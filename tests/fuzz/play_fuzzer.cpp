// Replay scripts come from QA and users: any script that parses must also play, on the real
// game in the headless host, without crashing. Each run is held to a few seconds of game time
// so the fuzzer tries many scripts rather than one long wait.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "hosts/headless/host.h"
#include "hosts/headless/script.h"
#include "hosts/kit/replay.h"

namespace {

class BoundedHost final : public dusk::kit::ReplayHost {
 public:
  explicit BoundedHost(dusk::headless::HeadlessHost& host) : host_(host) {}
  dusk::kit::GameSession& session() override { return host_.session(); }
  void advance_frames(int n) override {
    const int run = std::clamp(n, 0, frames_left_);
    frames_left_ -= run;
    host_.frames(run);
  }
  void recreate_surface(int width, int height) override {
    // Surfaces as large as the script allows would spend the run allocating nothing useful.
    host_.surface(std::clamp(width, 1, 4096), std::clamp(height, 1, 4096));
  }
  void print(std::string_view, std::string_view) override {}
  bool stopped() const override { return frames_left_ == 0; }

 private:
  dusk::headless::HeadlessHost& host_;
  int frames_left_ = 600;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  dusk::headless::ScriptError error;
  auto commands = dusk::headless::parse_script(in, &error);
  if (!commands) {
    if (error.message.empty()) __builtin_trap();
    return 0;
  }
  dusk::headless::HostOptions options;
  options.assets_dir = DUSK_ASSETS_DIR;
  dusk::headless::HeadlessHost host(options);
  host.log().set_keep(false);
  host.trace().set_keep(false);
  host.start();
  BoundedHost bounded(host);
  dusk::kit::play_replay(bounded, *commands);
  return 0;
}
