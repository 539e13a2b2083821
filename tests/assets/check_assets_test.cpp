/*
 * Runs check_assets() on a scratch folder and compares the problems it reports with the damage
 * done to that folder. Tests start from an empty folder or from a copy of the generated set, then
 * remove, replace or add files and read the result through problems(), keyed by file name. A check
 * on the number of problems goes with the checks on their kinds, so an extra report fails a test
 * as surely as a lost one.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "assets/asset_check.h"
#include "assets/manifest.h"

namespace dusk::assets {
namespace {

namespace fs = std::filesystem;

class CheckAssets : public ::testing::Test {
 protected:
  // The process id keeps test processes running side by side out of each other's folder. Clearing
  // it first removes what an aborted run with the same id left behind.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("dusk-check-assets-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Copies manifest entries only, so an atlas index is there only when a test writes one.
  void copy_set() {
    for (const AssetEntry& e : asset_manifest()) fs::copy_file(fs::path(DUSK_TEST_ASSETS_DIR) / e.name, dir_ / e.name);
  }
  void write_text(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary | std::ios::trunc) << text;
  }
  // The ASSERT returns from this helper alone; the calling test goes on after a failed write.
  void write_png(const std::string& name, int w, int h) {
    const std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 4, 200);
    ASSERT_TRUE(stbi_write_png((dir_ / name).c_str(), w, h, 4, pixels.data(), w * 4));
  }
  std::map<std::string, AssetProblem> problems() {
    std::map<std::string, AssetProblem> by_name;
    for (const AssetProblem& p : check_assets(dir_)) {
      // emplace() keeps the first entry and gives false for a repeated name, so a file reported
      // twice fails here instead of vanishing in the map.
      EXPECT_TRUE(by_name.emplace(p.name, p).second) << "two problems for " << p.name;
    }
    return by_name;
  }

  fs::path dir_;
};

TEST_F(CheckAssets, EmptyFolderMissesEveryFile) {
  const std::vector<AssetProblem> found = check_assets(dir_);
  ASSERT_EQ(found.size(), asset_manifest().size());
  for (const AssetProblem& p : found) EXPECT_EQ(p.kind, AssetProblemKind::kMissing) << p.name;
  EXPECT_EQ(describe(found.front()), "missing: " + asset_manifest().front().name);
}

// Nine files are changed but eight are expected: home.png is off its size yet within tolerance.
// Equal counts plus a lookup of each expected name prove that nothing else was reported.
TEST_F(CheckAssets, ReportsEachBrokenFileOnceAndNothingElse) {
  copy_set();
  fs::remove(dir_ / "play.png");
  write_text("officer.png", "this is no picture");
  write_png("lock.png", 20, 20);      // 96 x 104 wanted: far too small
  write_png("panel.png", 1024, 300);  // 116 high wanted: far too tall
  write_png("home.png", 150, 60);     // within a factor of two of 100 x 100: fine
  write_text("buttontap.mp3", "RIFF....WAVEfmt ");
  // Well-formed XML, but its texture is not in the folder; the next file is cut off in the middle
  // of the XML.
  write_text("flower-hd.plist",
             "<plist><dict><key>maxParticles</key><integer>5</integer>"
             "<key>textureFileName</key><string>gone.png</string></dict></plist>");
  write_text("attrection_star.plist", "<plist><dict><key>maxParticles</key>");
  write_text(std::string(kFontFileName), "not a font, just some text");

  const std::map<std::string, AssetProblemKind> expected = {
      {"play.png", AssetProblemKind::kMissing},
      {"officer.png", AssetProblemKind::kUnreadable},
      {"lock.png", AssetProblemKind::kOddlySized},
      {"panel.png", AssetProblemKind::kOddlySized},
      {"buttontap.mp3", AssetProblemKind::kUnreadable},
      {"flower-hd.plist", AssetProblemKind::kUnreadable},
      {"attrection_star.plist", AssetProblemKind::kUnreadable},
      {std::string(kFontFileName), AssetProblemKind::kUnreadable},
  };
  const std::map<std::string, AssetProblem> found = problems();
  ASSERT_EQ(found.size(), expected.size());
  for (const auto& [name, kind] : expected) {
    ASSERT_TRUE(found.count(name)) << name << " not reported";
    EXPECT_EQ(found.at(name).kind, kind) << describe(found.at(name));
  }
  EXPECT_EQ(describe(found.at("lock.png")), "oddly sized: lock.png is 20x20, expected about 96x104");
  EXPECT_NE(describe(found.at("flower-hd.plist")).find("gone.png"), std::string::npos);
}

// The atlas is not in the manifest, but one that is there and unusable is reported.
TEST_F(CheckAssets, AnAtlasIndexThatIsThereMustBeUsable) {
  copy_set();
  EXPECT_TRUE(problems().empty()) << "no atlas: nothing to report";
  // A directory under the index's name exists without being a regular file, which must not pass
  // for an absent atlas.
  fs::create_directory(dir_ / "atlas.index");
  auto found = problems();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(describe(found.at("atlas.index")), "unreadable: atlas.index: not a regular file");
  fs::remove(dir_ / "atlas.index");
  // The index promises a 64 x 64 page and the picture written next is 32 x 32, so the page is
  // blamed, not the index.
  write_text("atlas.index", "page atlas-0.png 64 64\nframe play.png 0 0 0 8 8 0\n");
  write_png("atlas-0.png", 32, 32);
  found = problems();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(describe(found.at("atlas-0.png")), "unreadable: atlas-0.png: atlas page of 32x32, not 64x64");
}

TEST_F(CheckAssets, AnMp3BehindAnId3TagIsAccepted) {
  copy_set();
  std::ifstream in(fs::path(DUSK_TEST_ASSETS_DIR) / "touch.mp3", std::ios::binary);
  const std::string mp3{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // ID3v2.3 header with a 10-byte body (sync-safe size), then the stream.
  const std::string tag = std::string("ID3\x03\x00\x00\x00\x00\x00\x0a", 10) + std::string(10, '\0');
  // The tag takes 20 bytes, 10 of header and 10 of body, and the audio starts right after it. The
  // second write keeps the same tag before garbage, so a valid tag alone must not be enough.
  write_text("touch.mp3", tag + mp3);
  EXPECT_TRUE(problems().empty());
  write_text("touch.mp3", tag + "garbage after the tag");
  const std::map<std::string, AssetProblem> found = problems();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found.begin()->first, "touch.mp3");
}

}  // namespace
}  // namespace dusk::assets
