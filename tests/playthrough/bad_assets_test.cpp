// The whole game on an asset folder where files are missing, cut short or garbage: the run
// still ends with every case solved, and each bad file is named once in the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "game/app/game.h"
#include "game/app/progress.h"
#include "hosts/headless/host.h"
#include "hosts/headless/script.h"
#include "tests/support/temp_dir.h"
#ifdef DUSK_HAVE_SDL_AUDIO
#include "hosts/desktop/sdl_audio.h"
#endif

namespace dusk::test {
namespace {

namespace fs = std::filesystem;

enum class Damage { kMissing, kTruncated, kGarbage };

struct BadFile {
  const char* name;
  Damage damage;
  const char* log_prefix;  // the line that must name it, once
};

// One of each kind of asset, each way it can go bad. Images keep their centres, so the
// recorded taps still land: a placeholder is drawn where each stood.
constexpr BadFile kBadFiles[] = {
    {"case-1-level-1-bg.png", Damage::kMissing, "image: cannot load \"case-1-level-1-bg.png\""},
    {"play.png", Damage::kTruncated, "image: cannot load \"play.png\""},
    {"case-screen-panel.png", Damage::kGarbage, "image: cannot load \"case-screen-panel.png\""},
    {"case-2-level-1-obb-3.png", Damage::kGarbage, "image: cannot load \"case-2-level-1-obb-3.png\""},
    // The find's sparkle; the playthrough takes no hint, so the hint's list is never read.
    {"attrection_star.plist", Damage::kGarbage, "particles: cannot load \"attrection_star.plist\""},
    {"LiberationSans-Regular.ttf", Damage::kTruncated, "font: cannot load \"LiberationSans-Regular.ttf\""},
#ifdef DUSK_HAVE_SDL_AUDIO
    {"findclue.mp3", Damage::kMissing, "audio: cannot load the sound \"findclue.mp3\""},
    {"buttontap.mp3", Damage::kGarbage, "audio: cannot load the sound \"buttontap.mp3\""},
    {"duskledgermain.mp3", Damage::kGarbage, "audio: cannot load the music \"duskledgermain.mp3\""},
#endif
};

void damage(const fs::path& file, Damage how) {
  switch (how) {
    case Damage::kMissing:
      fs::remove(file);
      break;
    case Damage::kTruncated:
      fs::resize_file(file, std::min<std::uintmax_t>(fs::file_size(file), 100));
      break;
    case Damage::kGarbage: {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 131 + 7) % 251));
      break;
    }
  }
}

// Passes lines on to a log made later (the mixer is made before the host whose log it uses).
class ForwardLog final : public Log {
 public:
  Log* to = nullptr;
  void write(std::string_view line) override {
    if (to) to->write(line);
  }
};

TEST(BadAssets, ThePlaythroughCompletesAndEachBadFileIsReportedOnce) {
  TempDir assets("dusk-bad-assets"), data("dusk-bad-assets-data");
  ASSERT_FALSE(assets.path().empty());
  fs::copy(DUSK_ASSETS_DIR, assets.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  for (const BadFile& b : kBadFiles) {
    ASSERT_TRUE(fs::exists(fs::path(assets.path()) / b.name)) << b.name;
    damage(fs::path(assets.path()) / b.name, b.damage);
  }

  std::ifstream script_file(std::string(REPLAY_DIR) + "/playthrough.txt");
  ASSERT_TRUE(script_file) << "scripts/replays/playthrough.txt";
  headless::ScriptError error;
  auto commands = headless::parse_script(script_file, &error);
  ASSERT_TRUE(commands) << error.message;

  game::reset_progress();
  ForwardLog forward;
#ifdef DUSK_HAVE_SDL_AUDIO
  // The real mixer, on SDL's dummy device, decodes the sounds and reports the bad ones.
  desktop::SdlAudio mixer(assets.path(), forward);
#endif
  headless::HostOptions options;
  options.assets_dir = assets.path();
  options.data_dir = data.path();
  options.decode_images = true;
#ifdef DUSK_HAVE_SDL_AUDIO
  options.audio_backend = &mixer;
#endif
  auto host = std::make_unique<headless::HeadlessHost>(options);
  forward.to = &host->log();
  host->start();
  headless::run_script(*host, *commands);

  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(host->store().get_int(game::case_key(n)), 1) << "case " << n;
    for (int m = 1; m <= 2; ++m) EXPECT_EQ(host->store().get_int(game::level_key(n, m)), 1) << n << "/" << m;
  }
  const auto& lines = host->log().lines();
  for (const BadFile& b : kBadFiles) {
    const auto count =
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(b.log_prefix); });
    EXPECT_EQ(count, 1) << b.name;
  }
  forward.to = nullptr;
  host.reset();
}

}  // namespace
}  // namespace dusk::test
