// The whole game on an asset folder where files are missing, cut short or garbage: the run
// still ends with every case solved, and each bad file is named once in the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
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

// The recorded playthrough on a damaged copy of the set, with the real mixer when there is one.
class DamagedSet {
 public:
  explicit DamagedSet(const std::function<void(const fs::path&)>& damage_set)
      : assets_("dusk-bad-assets"), data_("dusk-bad-assets-data") {
    fs::copy(DUSK_ASSETS_DIR, assets_.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    damage_set(assets_.path());
  }

  // Plays scripts/replays/playthrough.txt; false when the script cannot be read.
  bool play() {
    std::ifstream script_file(std::string(REPLAY_DIR) + "/playthrough.txt");
    headless::ScriptError error;
    auto commands = headless::parse_script(script_file, &error);
    if (!commands) return false;
#ifdef DUSK_HAVE_SDL_AUDIO
    // The real mixer, on SDL's dummy device, decodes the sounds and reports the bad ones.
    mixer_ = std::make_unique<desktop::SdlAudio>(assets_.path(), forward_);
#endif
    headless::HostOptions options;
    options.assets_dir = assets_.path();
    options.data_dir = data_.path();
    options.decode_images = true;
    options.audio_backend = mixer_.get();
    host_ = std::make_unique<headless::HeadlessHost>(options);
    forward_.to = &host_->log();
    host_->start();
    headless::run_script(*host_, *commands);
    return true;
  }

  ~DamagedSet() {
    forward_.to = nullptr;
    host_.reset();
  }

  headless::HeadlessHost& host() { return *host_; }
  int lines_starting(std::string_view prefix) const {
    const auto& lines = host_->log().lines();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); }));
  }

  void expect_every_case_solved() {
    for (int n = 1; n <= 5; ++n) {
      EXPECT_EQ(host_->store().get_int(game::case_key(n)), 1) << "case " << n;
      for (int m = 1; m <= 2; ++m) EXPECT_EQ(host_->store().get_int(game::level_key(n, m)), 1) << n << "/" << m;
    }
  }

 private:
  TempDir assets_, data_;
  ForwardLog forward_;
#ifdef DUSK_HAVE_SDL_AUDIO
  std::unique_ptr<desktop::SdlAudio> mixer_;
#else
  std::unique_ptr<Audio> mixer_;
#endif
  std::unique_ptr<headless::HeadlessHost> host_;
};

TEST(BadAssets, ThePlaythroughCompletesAndEachBadFileIsReportedOnce) {
  DamagedSet set([](const fs::path& dir) {
    for (const BadFile& b : kBadFiles) {
      ASSERT_TRUE(fs::exists(dir / b.name)) << b.name;
      damage(dir / b.name, b.damage);
    }
  });
  ASSERT_TRUE(set.play());
  set.expect_every_case_solved();
  for (const BadFile& b : kBadFiles) EXPECT_EQ(set.lines_starting(b.log_prefix), 1) << b.name;
}

// Placeholders take the sizes the set's index gives, so every hit area stays where it was
// designed and the recorded taps still land.
TEST(BadAssets, ThePlaythroughCompletesWithEveryImageMissing) {
  int removed = 0;
  DamagedSet set([&removed](const fs::path& dir) {
    for (const auto& f : fs::directory_iterator(dir)) {
      if (f.path().extension() == ".png") {
        fs::remove(f.path());
        ++removed;
      }
    }
  });
  ASSERT_GT(removed, 400);
  ASSERT_TRUE(set.play());
  set.expect_every_case_solved();
  EXPECT_GT(set.lines_starting("image: cannot load \""), 300);
  EXPECT_EQ(set.lines_starting(
                "image: cannot load \"case-1-evidence-panel.png\" (file not found); drawing a 760x560 placeholder"),
            1);
}

}  // namespace
}  // namespace dusk::test
