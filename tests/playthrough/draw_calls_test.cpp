// Draw calls are what a phone's GPU driver charges for: every frame of the whole playthrough
// must reach the renderer as a handful of runs of one texture and blend mode, which is what
// a batching backend turns into draw calls.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "hosts/headless/host.h"
#include "hosts/headless/script.h"
#include "tests/support/temp_dir.h"

namespace dusk::test {
namespace {

int runs_of_one_texture(const std::vector<DrawQuad>& quads) {
  int runs = 0;
  for (std::size_t i = 0; i < quads.size(); ++i) {
    if (i == 0 || quads[i].texture != quads[i - 1].texture || quads[i].blend != quads[i - 1].blend) ++runs;
  }
  return runs;
}

TEST(DrawCalls, EveryFrameOfThePlaythroughIsAtMostEightRuns) {
  std::ifstream in(REPLAY_DIR "/playthrough.txt");
  headless::ScriptError error;
  auto commands = headless::parse_script(in, &error);
  ASSERT_TRUE(commands) << error.message;
  TempDir data("dusk-draw-calls");
  headless::HostOptions options;
  options.assets_dir = DUSK_ASSETS_DIR;
  options.data_dir = data.path();
  headless::HeadlessHost host(options);
  host.start();
  std::map<std::string, int> worst;  // per screen class
  std::string screen;
  auto look = [&] {
    if (!host.trace().texts("scene").empty()) screen = host.trace().texts("scene").back();
    int& w = worst[screen];
    w = std::max(w, runs_of_one_texture(host.renderer().last_frame()));
  };
  for (const kit::Command& c : *commands) {
    if (c.kind == kit::Command::Kind::kWait || c.kind == kit::Command::Kind::kFrames) {
      const int n =
          c.kind == kit::Command::Kind::kFrames ? static_cast<int>(c.a) : static_cast<int>(std::lround(c.a * 60));
      for (int i = 0; i < n; ++i) {
        host.frames(1);
        look();
      }
    } else if (!kit::play_replay(host, {c})) {
      break;
    }
  }
  ASSERT_GT(worst.size(), 10u);
  for (const auto& [name, runs] : worst) EXPECT_LE(runs, 8) << name;
}

}  // namespace
}  // namespace dusk::test
