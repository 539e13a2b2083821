// Something that is not a regular file at an asset's name (a folder, a pipe) is a damaged
// asset to every reader: a reason, the usual fallback, never an exception or a hang.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "engine/resources/font.h"
#include "engine/resources/image.h"
#include "engine/resources/image_index.h"
#include "engine/resources/plist.h"
#include "engine/resources/read_file.h"
#include "engine/scene/particle_config_cache.h"
#include "engine/scene/sprite.h"
#include "tests/engine/engine_fixture.h"

namespace dusk::test {
namespace {

namespace fs = std::filesystem;

using Plant = std::function<void(const fs::path&)>;
const std::pair<const char*, Plant> kOddThings[] = {
    {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
    {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
};

TEST(NotAFile, EveryReaderTakesItAsADamagedFile) {
  for (const auto& [what, plant] : kOddThings) {
    SCOPED_TRACE(what);
    TempAssets assets;
    const fs::path odd = assets.dir() / "odd";
    plant(odd);
    std::string error, text;
    EXPECT_EQ(read_regular_file(odd, 1 << 20, &text, &error), ReadStatus::kNotRegular);
    EXPECT_EQ(error, "not a regular file");
    error.clear();
    EXPECT_FALSE(load_plist_file(odd, &error));
    EXPECT_EQ(error, "not a regular file");
    error.clear();
    EXPECT_FALSE(decode_image_file(odd, ImageLimits{}, &error));
    EXPECT_EQ(error, "not a regular file");
    error.clear();
    int w = 0, h = 0;
    EXPECT_FALSE(read_png_size(odd, &w, &h, &error));
    EXPECT_EQ(error, "not a regular file");
    error.clear();
    EXPECT_EQ(load_truetype_font(odd.string(), &error), nullptr);
    EXPECT_EQ(error, "not a regular file");
    std::vector<std::string> problems;
    EXPECT_EQ(ImageSizeIndex::load(odd, ImageLimits{}, &problems).size(), 0u);
    EXPECT_EQ(problems, std::vector<std::string>{"not a regular file; not read"});
  }
}

// The two the game opens by name: the atlas index at the first image, a particle list when a
// level opens. Each gives one log line and its fallback.
TEST(NotAFile, TheAtlasIndexAndAParticleListFallBack) {
  for (const auto& [what, plant] : kOddThings) {
    SCOPED_TRACE(what);
    World world(true);
    plant(world.assets.dir() / "atlas.index");
    plant(world.assets.dir() / "attrection_star.plist");
    world.assets.write_png("f1.png", 16, 16);
    Sprite loose(world.director(), "f1.png");
    EXPECT_FALSE(loose.texture().placeholder);
    EXPECT_EQ(world.log.count_containing("atlas: cannot use \"atlas.index\" (not a regular file)"), 1);
    world.director().particle_configs().get("attrection_star.plist");
    EXPECT_EQ(world.log.count_containing("particles: cannot load \"attrection_star.plist\" (not a regular file)"), 1);
  }
}

}  // namespace
}  // namespace dusk::test
