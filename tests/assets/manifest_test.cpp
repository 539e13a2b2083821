#include "assets/manifest.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/app/game.h"

namespace dusk::assets {
namespace {

// Names the game description quotes (described_asset_names.txt beside this file).
std::vector<std::string> described_names() {
  std::vector<std::string> names;
  std::ifstream in(DUSK_DESCRIBED_NAMES_FILE);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) names.push_back(line);
  }
  return names;
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// "case-1-level-1-obb-10.png" gives the stem "case-1-level-1-obb-" and 10; a name that is only
// a number ("6.png") has no stem and is not a range.
bool split_number(const std::string& name, std::string* stem, int* number) {
  if (!ends_with(name, ".png")) return false;
  const std::string base = name.substr(0, name.size() - 4);
  std::size_t digits = base.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(base[digits - 1]))) --digits;
  if (digits == 0 || digits == base.size()) return false;
  *stem = base.substr(0, digits);
  *number = std::stoi(base.substr(digits));
  return true;
}

// The described names with every numbered range written out: "x-1.png" … "x-10.png" stands for
// the ten files between, and the decoy pattern "other%d.png" for its fifty.
std::set<std::string> expanded(const std::vector<std::string>& names) {
  const std::set<std::string> named(names.begin(), names.end());
  std::set<std::string> out;
  for (const std::string& n : names) {
    if (n.front() == '.') continue;  // a bare extension, as in "images (".png")"
    const std::size_t pattern = n.find("%d");
    if (pattern != std::string::npos) {
      for (int k = 1; k <= 50; ++k) out.insert(n.substr(0, pattern) + std::to_string(k) + n.substr(pattern + 2));
      continue;
    }
    out.insert(n);
    std::string stem;
    int last = 0;
    if (split_number(n, &stem, &last) && named.count(stem + "1.png")) {
      for (int k = 1; k <= last; ++k) out.insert(stem + std::to_string(k) + ".png");
    }
  }
  return out;
}

TEST(AssetManifest, CoversEveryFileTheGameDescriptionNames) {
  const std::vector<std::string> names = described_names();
  ASSERT_FALSE(names.empty()) << "no names in " << DUSK_DESCRIBED_NAMES_FILE;
  const std::set<std::string> wanted = expanded(names);
  // A sanity floor on the extraction itself: fourteen object sets alone name 280 files.
  EXPECT_GT(wanted.size(), 400u);
  for (const std::string& name : wanted) EXPECT_NE(find_asset(name), nullptr) << name;
}

TEST(AssetManifest, HoldsNothingBeyondTheDescribedFilesAndItsOwnExtras) {
  const std::vector<std::string> names = described_names();
  ASSERT_FALSE(names.empty()) << "no names in " << DUSK_DESCRIBED_NAMES_FILE;
  const std::set<std::string> wanted = expanded(names);
  // Beyond the described files the set holds only the font and the particle lists' textures.
  for (const AssetEntry& e : asset_manifest()) {
    const bool extra = e.name == kFontFileName || e.family == AssetFamily::kParticleTexture;
    EXPECT_TRUE(wanted.count(e.name) || extra) << e.name << " is loaded by nothing";
  }
  for (const char* texture : {"attrection_star.png", "flower-hd.png"}) {
    ASSERT_NE(find_asset(texture), nullptr) << texture;
    EXPECT_EQ(find_asset(texture)->family, AssetFamily::kParticleTexture) << texture;
  }
}

// The manifest sizes what the game's own tables name (the case book and the screens); it
// restates no list of its own, so a file one side has and the other lacks is a fault.
TEST(AssetManifest, HoldsExactlyTheFilesTheGameNames) {
  const std::vector<std::string> game_names = game::asset_names();
  ASSERT_FALSE(game_names.empty());
  for (const std::string& name : game_names) EXPECT_NE(find_asset(name), nullptr) << name << " has no size";
  const std::set<std::string> named(game_names.begin(), game_names.end());
  for (const AssetEntry& e : asset_manifest()) {
    const bool extra = e.name == kFontFileName || e.family == AssetFamily::kParticleTexture;
    EXPECT_TRUE(named.count(e.name) || extra) << e.name << " is named by no table of the game";
  }
}

TEST(AssetManifest, NamesAreUniqueAndListedInManifestOrder) {
  const std::vector<std::string> names = asset_names();
  ASSERT_EQ(names.size(), asset_manifest().size());
  std::set<std::string> seen;
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(names[i], asset_manifest()[i].name);
    EXPECT_TRUE(seen.insert(names[i]).second) << "duplicate " << names[i];
    EXPECT_EQ(find_asset(names[i]), &asset_manifest()[i]);
  }
  EXPECT_EQ(find_asset("case-3-level-1-obb-1.png"), nullptr) << "case 3 level 1 borrows case 2's objects";
  EXPECT_EQ(find_asset(""), nullptr);
}

TEST(AssetManifest, KindFollowsTheFileType) {
  for (const AssetEntry& e : asset_manifest()) {
    AssetKind expected = AssetKind::kImage;
    if (ends_with(e.name, ".mp3"))
      expected = AssetKind::kSound;
    else if (ends_with(e.name, ".plist"))
      expected = AssetKind::kParticles;
    else if (ends_with(e.name, ".ttf"))
      expected = AssetKind::kFont;
    else
      ASSERT_TRUE(ends_with(e.name, ".png")) << e.name;
    EXPECT_EQ(e.kind, expected) << e.name;
    if (e.kind == AssetKind::kImage) {
      EXPECT_GT(e.width, 0) << e.name;
      EXPECT_GT(e.height, 0) << e.name;
    }
  }
  ASSERT_NE(find_asset(kFontFileName), nullptr);
  EXPECT_EQ(find_asset(kFontFileName)->kind, AssetKind::kFont);
  EXPECT_STREQ(asset_kind_name(AssetKind::kParticles), "particles");
}

}  // namespace
}  // namespace dusk::assets
