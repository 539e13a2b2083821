// The art drawn from the icon set: which icon each picture uses, silhouettes that are their
// objects' outlines, the licence beside the set, and the generator's answer to a missing
// package, an unknown icon and a broken one.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "assets/generator/art_icons.h"
#include "assets/generator/generate.h"
#include "assets/generator/icon_set.h"
#include "assets/generator/raster.h"
#include "assets/manifest.h"
#include "game/finale/case_records.h"
#include "game/level/level_records.h"
#include "game/level/search_files.h"

namespace dusk::assets {
namespace {

namespace fs = std::filesystem;

const fs::path kSet = DUSK_TEST_ASSETS_DIR;

struct Pixels {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; }
};

Pixels load(const std::string& name) {
  Pixels p;
  int n = 0;
  stbi_uc* data = stbi_load((kSet / name).c_str(), &p.w, &p.h, &n, 4);
  if (!data) {
    ADD_FAILURE() << name << " does not decode";
    return p;
  }
  p.rgba.assign(data, data + static_cast<std::size_t>(p.w) * p.h * 4);
  stbi_image_free(data);
  return p;
}

std::string text_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every scene that shows hidden objects, with the family of images it shows.
struct Scene {
  int case_number;
  int level;  // 3: the finale
  std::string_view family;
};
std::vector<Scene> scenes() {
  std::vector<Scene> out;
  for (int c = 1; c <= game::kCaseCount; ++c) {
    for (int m = 1; m <= 2; ++m) out.push_back({c, m, game::find_level_record(c, m)->image_family});
    out.push_back({c, 3, game::case_record(c).image_family});
  }
  return out;
}

TEST(IconArt, EachLevelHidesTenDifferentThingsAndNoDecoyIsOneOfThem) {
  std::set<IconName> hidden;
  for (const ObjectSet& set : object_sets()) {
    const std::span<const IconName> icons = object_icons(set.image_family);
    ASSERT_EQ(icons.size(), 10u) << set.image_family;
    EXPECT_EQ(std::set<IconName>(icons.begin(), icons.end()).size(), 10u) << set.image_family << " repeats an object";
    hidden.insert(icons.begin(), icons.end());
  }
  std::set<IconName> decoys;
  for (int k = 1; k <= game::kDecoyImageCount; ++k) {
    const IconName d = decoy_icon(k);
    EXPECT_FALSE(hidden.count(d)) << "other" << k << ".png shows " << d << ", a hidden object";
    decoys.insert(d);
  }
  EXPECT_EQ(decoys.size(), static_cast<std::size_t>(game::kDecoyImageCount)) << "two decoys show the same thing";
}

// A level borrowing another's objects (case 3 level 1) must keep them out of its own room too.
TEST(IconArt, NoRoomIsFurnishedWithWhatIsHiddenInIt) {
  for (const Scene& s : scenes()) {
    const std::span<const IconName> hidden = object_icons(s.family);
    const std::vector<IconName> furniture = room_icons(s.case_number, s.level);
    EXPECT_FALSE(furniture.empty()) << "case " << s.case_number << " level " << s.level << " has an empty room";
    for (IconName f : furniture) {
      EXPECT_EQ(std::find(hidden.begin(), hidden.end(), f), hidden.end())
          << "case " << s.case_number << " level " << s.level << " is furnished with its hidden " << f;
    }
  }
}

TEST(IconArt, EachCaseHasTwoDifferentPeopleAsCandidates) {
  std::set<IconName> everyone;
  for (int c = 1; c <= game::kCaseCount; ++c) {
    EXPECT_NE(person_icon(c, false), person_icon(c, true)) << "case " << c;
    everyone.insert({person_icon(c, false), person_icon(c, true)});
  }
  EXPECT_EQ(everyone.size(), 2u * game::kCaseCount) << "one person stands in two cases";
}

// The silhouette is the object's own alpha filled with one dark colour: pixel for pixel where
// the panel shows it at the object's size, and the same outline where it is shrunk to fit.
TEST(IconArt, SilhouettesHaveTheirObjectsOpaquePixels) {
  int same_size = 0;
  for (const AssetEntry& e : asset_manifest()) {
    if (e.family != AssetFamily::kObject) continue;
    std::string outline_name = e.name;
    outline_name.replace(outline_name.find("-obb-"), 5, "-panel-obb-");
    const Pixels object = load(e.name), outline = load(outline_name);
    if (object.rgba.empty() || outline.rgba.empty()) continue;
    std::set<std::uint32_t> inks;
    double object_cover = 0, outline_cover = 0;
    for (int y = 0; y < outline.h; ++y) {
      for (int x = 0; x < outline.w; ++x) {
        const std::uint8_t* px = outline.at(x, y);
        outline_cover += px[3];
        if (px[3]) inks.insert(px[0] << 16 | px[1] << 8 | px[2]);
      }
    }
    EXPECT_EQ(inks.size(), 1u) << outline_name << " is not one flat colour";
    if (object.w == outline.w && object.h == outline.h) {
      ++same_size;
      for (int i = 0; i < object.w * object.h; ++i) {
        ASSERT_EQ(object.rgba[i * 4 + 3], outline.rgba[i * 4 + 3])
            << outline_name << " differs from " << e.name << " at pixel " << i;
      }
      continue;
    }
    for (int i = 0; i < object.w * object.h; ++i) object_cover += object.rgba[i * 4 + 3];
    // Shrunk: the share of the picture the shape covers stays the same.
    EXPECT_NEAR(outline_cover / (outline.w * outline.h), object_cover / (object.w * object.h), 0.03 * 255)
        << outline_name << " against " << e.name;
  }
  EXPECT_GT(same_size, 50);
}

TEST(IconArt, TheIconsLicenceLiesBesideTheSet) {
  const std::string licence = text_of(kSet / icon_licence_file_name());
  EXPECT_NE(licence.find("MIT"), std::string::npos);
  EXPECT_NE(licence.find("Microsoft Corporation"), std::string::npos);
  EXPECT_NE(licence.find(std::string(kIconPackage)), std::string::npos);
}

TEST(IconArt, IconSetResolvesAliasesAndRejectsWhatIsNotJson) {
  const char* json = R"({"prefix":"t","icons":{"left":{"body":"<path d=\"M0 0h4v4z\"/>"},
      "wide":{"body":"<g/>","width":48}},"aliases":{"right":{"parent":"left","hFlip":true}},"width":32,"height":32})";
  std::string error;
  const std::unique_ptr<IconSet> set = IconSet::parse(json, "test", &error);
  ASSERT_NE(set, nullptr) << error;
  EXPECT_NE(set->svg("left").find(R"(<path d="M0 0h4v4z"/>)"), std::string::npos) << set->svg("left");
  EXPECT_NE(set->svg("right").find("scale(-1 1)"), std::string::npos) << set->svg("right");
  EXPECT_EQ(set->svg("left").find("scale(-1 1)"), std::string::npos);
  EXPECT_EQ(set->view_width("wide"), 48);
  EXPECT_EQ(set->view_height("wide"), 32);
  EXPECT_TRUE(set->svg("missing").empty());
  for (const char* bad : {"", "{", R"({"icons":{"a":{"body":"<g/>"})", "[1,2]"}) {
    EXPECT_EQ(IconSet::parse(bad, "bad.json", &error), nullptr) << bad;
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
  }
}

// Nested <use> multiplies: eight uses of eight uses ... of a path, six deep, is 262,144 paths,
// under librsvg's own limit, which takes it seconds a picture (and the generator draws every
// icon several times). Such an icon is refused at once with one line naming it; a fair use
// still draws.
TEST(IconArt, AnIconThatExpandsBeyondTheBoundIsRefusedNamingIt) {
  std::string body = "<defs><path id=\"l0\" d=\"M0 0h4v4z\"/>";
  for (int level = 1; level <= 6; ++level) {
    body += "<g id=\"l" + std::to_string(level) + "\">";
    for (int i = 0; i < 8; ++i) body += "<use href=\"#l" + std::to_string(level - 1) + "\"/>";
    body += "</g>";
  }
  body += "</defs><use href=\"#l6\"/>";
  std::string escaped;
  for (char c : body) escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
  const std::string json =
      R"({"prefix":"t","icons":{"bomb":{"body":")" + escaped +
      R"("},"fair":{"body":"<defs><path id=\"p\" d=\"M0 0h4v4z\"/></defs><use href=\"#p\"/><use href=\"#p\" x=\"8\"/>"},"loop":{"body":"<g id=\"a\"><use href=\"#a\"/></g>"}},"width":32,"height":32})";
  std::string error;
  const std::unique_ptr<IconSet> set = IconSet::parse(json, "test", &error);
  ASSERT_NE(set, nullptr) << error;
  EXPECT_EQ(check_icon(*set, "bomb"), "icon bomb expands to more than 20000 elements (nested <use>); not drawn");
  EXPECT_EQ(check_icon(*set, "loop"), "icon loop expands to more than 20000 elements (nested <use>); not drawn");
  EXPECT_EQ(check_icon(*set, "fair"), "");
}

// A copy of the installed package with icons.json changed by `edit`.
fs::path package_copy(const std::string& tag, const std::function<void(std::string&)>& edit) {
  const fs::path dir = fs::temp_directory_path() / ("dusk-icons-" + tag + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(default_icon_package() / "package.json", dir / "package.json");
  std::string icons = text_of(default_icon_package() / "icons.json");
  edit(icons);
  std::ofstream(dir / "icons.json", std::ios::binary) << icons;
  return dir;
}

// The key is object 1 of case 1's first level.
void rename_key(std::string& icons) {
  const std::size_t at = icons.find("\"key\": {");
  ASSERT_NE(at, std::string::npos);
  icons.replace(at, 5, "\"key-gone\"");
}
void break_key(std::string& icons) {
  const std::size_t at = icons.find("\"body\": \"", icons.find("\"key\": {"));
  ASSERT_NE(at, std::string::npos);
  icons.insert(at + 9, "<g><path d=\\\"M0 0h9v9z\\\"></g></path>");
}

TEST(IconArt, ABadIconSetStopsTheGeneratorWithOneLineAndWritesNothing) {
  struct Case {
    const char* what;
    fs::path package;
    const char* named;  // the line must name this
  };
  const fs::path none = fs::temp_directory_path() / ("dusk-no-icons-" + std::to_string(::getpid()));
  const Case cases[] = {
      {"package missing", none, "@iconify-json/fluent-emoji-flat"},
      {"icon unknown", package_copy("unknown", rename_key), "icon key "},
      {"icon broken", package_copy("broken", break_key), "icon key "},
      {"icons.json a folder", package_copy("folder", [](std::string&) {}), "@iconify-json/fluent-emoji-flat"},
  };
  fs::remove(cases[3].package / "icons.json");
  fs::create_directory(cases[3].package / "icons.json");
  for (const Case& c : cases) {
    const fs::path out = fs::temp_directory_path() / ("dusk-assets-bad-icons-" + std::to_string(::getpid()));
    fs::remove_all(out);
    const GenerateReport r = generate_assets(out, DUSK_TEST_FONT, 4, c.package);
    ASSERT_EQ(r.errors.size(), 1u) << c.what << ": " << (r.errors.empty() ? "no error" : r.errors.back());
    EXPECT_NE(r.errors[0].find(c.named), std::string::npos) << c.what << ": " << r.errors[0];
    EXPECT_EQ(r.errors[0].find('\n'), std::string::npos) << c.what << ": " << r.errors[0];
    EXPECT_EQ(r.files, 0) << c.what;
    EXPECT_FALSE(fs::exists(out)) << c.what << " left files behind";
    fs::remove_all(out);
    if (c.package != none) fs::remove_all(c.package);
  }
}

}  // namespace
}  // namespace dusk::assets
