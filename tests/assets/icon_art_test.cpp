// The art drawn from the icon set: which icon each picture uses, silhouettes that are their
// objects' outlines and name them by shape, objects wholly on the picture, the licence beside
// the set, and the generator's answer to a missing package, an unknown icon and a broken one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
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
#include "game/cases/case_book.h"
#include "game/finale/case_records.h"
#include "game/level/level_records.h"
#include "game/level/search_files.h"
#include "tests/assets/set_image.h"

namespace dusk::assets {
namespace {

namespace fs = std::filesystem;

const fs::path kSet = DUSK_TEST_ASSETS_DIR;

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
// Three scenes a case: levels 1 and 2 from the level records and the finale from the case record,
// numbered 3. The result of find_level_record is used without a test, so both levels must have a
// record for every case.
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
    // Collects the objects of all sets, so that a decoy is checked against every level and not
    // only the one it appears in.
    hidden.insert(icons.begin(), icons.end());
  }
  std::set<IconName> decoys;
  for (int k = 1; k <= game::kDecoyImageCount; ++k) {
    const IconName d = decoy_icon(k);
    EXPECT_FALSE(hidden.count(d)) << "other" << k << ".png shows " << d << ", a hidden object";
    decoys.insert(d);
  }
  // Icons that repeat fall together in the set, so a smaller count means two numbers share a
  // picture.
  EXPECT_EQ(decoys.size(), static_cast<std::size_t>(game::kDecoyImageCount)) << "two decoys show the same thing";
}

// A level borrowing another's objects (case 3 level 1) must keep them out of its own room too.
TEST(IconArt, NoRoomIsFurnishedWithWhatIsHiddenInIt) {
  for (const Scene& s : scenes()) {
    // Looked up by the family of images the scene shows, not by its case and level. That is what
    // makes the check hold for a level that borrows its objects.
    const std::span<const IconName> hidden = object_icons(s.family);
    const std::vector<IconName> furniture = room_icons(s.case_number, s.level);
    // Without this an empty list would pass, since the loop below would have nothing to compare.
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
    // Only compares the two within a case; the count after the loop finds a person who appears in
    // two cases.
    EXPECT_NE(person_icon(c, false), person_icon(c, true)) << "case " << c;
    everyone.insert({person_icon(c, false), person_icon(c, true)});
  }
  EXPECT_EQ(everyone.size(), 2u * game::kCaseCount) << "one person stands in two cases";
}

// The silhouette is the object's own shape filled with one dark colour - the object without
// the faint contact shadow it lies on: pixel for pixel where the panel shows it at the
// object's size (but for edge pixels over the shadow), the same outline where it is shrunk.
TEST(IconArt, SilhouettesHaveTheirObjectsOpaquePixels) {
  int same_size = 0;
  for (const AssetEntry& e : asset_manifest()) {
    if (e.family != AssetFamily::kObject) continue;
    std::string outline_name = e.name;
    outline_name.replace(outline_name.find("-obb-"), 5, "-panel-obb-");
    const SetImage object = load_set_image(e.name), outline = load_set_image(outline_name);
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
      int differ = 0;
      for (int i = 0; i < object.w * object.h; ++i)
        differ += (object.rgba[i * 4 + 3] >= 128) != (outline.rgba[i * 4 + 3] >= 128);
      EXPECT_LE(differ, object.w * object.h / 100) << outline_name << " is not the shape of " << e.name;
      continue;
    }
    outline_cover = 0;
    for (int i = 0; i < outline.w * outline.h; ++i) outline_cover += outline.rgba[i * 4 + 3] >= 128;
    for (int i = 0; i < object.w * object.h; ++i) object_cover += object.rgba[i * 4 + 3] >= 128;
    // Shrunk: the share of the picture the shape covers stays the same.
    EXPECT_NEAR(outline_cover / (outline.w * outline.h), object_cover / (object.w * object.h), 0.03)
        << outline_name << " against " << e.name;
  }
  EXPECT_GT(same_size, 50);
}

// A mask of the opaque pixels, cut to their own bounds.
struct Mask {
  int w = 0, h = 0;
  std::vector<bool> on;
  bool at(int x, int y) const { return on[static_cast<std::size_t>(y) * w + x]; }
};

Mask opaque_part(const SetImage& p) {
  int x0 = p.w, y0 = p.h, x1 = -1, y1 = -1;
  for (int y = 0; y < p.h; ++y) {
    for (int x = 0; x < p.w; ++x) {
      if (p.at(x, y)[3] <= 127) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  Mask m;
  if (x1 < 0) return m;
  m.w = x1 - x0 + 1, m.h = y1 - y0 + 1;
  m.on.resize(static_cast<std::size_t>(m.w) * m.h);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) m.on[static_cast<std::size_t>(y) * m.w + x] = p.at(x + x0, y + y0)[3] > 127;
  return m;
}

struct PlainMatch {
  double iou = 0;
  std::string shape;
};

// The plain shape that fills the mask's bounds and covers it best, by intersection over
// union: the rectangle, the ellipse, or a rounded rectangle of any corner radius. An outline
// this close to one of them tells the player nothing the slot's size does not.
PlainMatch closest_plain_shape(const Mask& m) {
  const double w = m.w, h = m.h;
  auto iou = [&](const std::function<bool(double, double)>& inside) {
    int both = 0, either = 0;
    for (int y = 0; y < m.h; ++y) {
      for (int x = 0; x < m.w; ++x) {
        const bool a = m.at(x, y), b = inside(x + 0.5, y + 0.5);
        both += a && b;
        either += a || b;
      }
    }
    return either ? static_cast<double>(both) / either : 0.0;
  };
  PlainMatch best{iou([](double, double) { return true; }), "rectangle"};
  const double e = iou([&](double x, double y) {
    const double dx = (x - w / 2) / (w / 2), dy = (y - h / 2) / (h / 2);
    return dx * dx + dy * dy <= 1;
  });
  if (e > best.iou) best = {e, "ellipse"};
  for (int percent = 5; percent <= 50; percent += 5) {
    const double r = std::min(w, h) * percent / 100.0;
    const double v = iou([&](double x, double y) {
      const double dx = std::max({r - x, 0.0, x - (w - r)}), dy = std::max({r - y, 0.0, y - (h - r)});
      return dx * dx + dy * dy <= r * r;
    });
    if (v > best.iou) best = {v, "rounded rectangle (radius " + std::to_string(percent) + "%)"};
  }
  return best;
}

constexpr double kPlainShapeLimit = 0.85;

// The measure itself: plain shapes are caught, a shaped outline is not.
TEST(IconArt, ThePlainShapeMeasureCatchesDiscsAndBoxesOnly) {
  auto mask = [](int w, int h, const std::function<bool(int, int)>& on) {
    Mask m{w, h, std::vector<bool>(static_cast<std::size_t>(w) * h)};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) m.on[static_cast<std::size_t>(y) * w + x] = on(x, y);
    return m;
  };
  const Mask disc = mask(60, 40, [](int x, int y) {
    const double dx = (x + 0.5 - 30) / 30, dy = (y + 0.5 - 20) / 20;
    return dx * dx + dy * dy <= 1;
  });
  const Mask box = mask(50, 30, [](int, int) { return true; });
  // A key: a ring on a long shank with two teeth.
  const Mask key = mask(60, 24, [](int x, int y) {
    const double dx = x + 0.5 - 12, dy = y + 0.5 - 12;
    const double d = std::sqrt(dx * dx + dy * dy);
    return (d <= 12 && d >= 6) || (x >= 22 && y >= 9 && y <= 14) || (x >= 44 && x <= 48 && y >= 14) ||
           (x >= 54 && y >= 14);
  });
  EXPECT_GT(closest_plain_shape(disc).iou, 0.95);
  EXPECT_GT(closest_plain_shape(box).iou, 0.99);
  EXPECT_LT(closest_plain_shape(key).iou, 0.6);
}

TEST(IconArt, NoSilhouetteIsAPlainShape) {
  int silhouettes = 0;
  for (const AssetEntry& e : asset_manifest()) {
    if (e.family != AssetFamily::kSilhouette) continue;
    const Mask m = opaque_part(load_set_image(e.name));
    ASSERT_GT(m.w, 0) << e.name << " is empty";
    const PlainMatch match = closest_plain_shape(m);
    EXPECT_LT(match.iou, kPlainShapeLimit) << e.name << " is all but a plain " << match.shape << " (IoU " << match.iou
                                           << "): its outline does not name the object";
    ++silhouettes;
  }
  EXPECT_EQ(silhouettes, static_cast<int>(object_sets().size()) * game::kObjectCount);
}

// Every pixel of every hidden object lies on the picture the player sees: inside the screen and
// below the strip of silhouettes, in every scene that shows it.
TEST(IconArt, EveryHiddenObjectLiesWhollyInsideThePicture) {
  const AssetEntry* strip = find_asset("panel.png");
  ASSERT_NE(strip, nullptr);
  const float picture_top = 710.0f - strip->height / 2.0f;  // the strip stands at (512, 710)
  int objects = 0;
  for (const Scene& s : scenes()) {
    const game::ObjectLayout& places =
        s.level == 3 ? game::case_record(s.case_number).objects : game::find_level_record(s.case_number, s.level)->layout;
    for (int k = 1; k <= 10; ++k) {
      const std::string name = std::string(s.family) + "-obb-" + std::to_string(k) + ".png";
      const SetImage p = load_set_image(name);
      if (p.rgba.empty()) continue;
      // Image rows run down, design y runs up; the picture is centred on its place.
      const float left = places[k].x - p.w / 2.0f, top = places[k].y + p.h / 2.0f;
      for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x) {
          if (p.at(x, y)[3] == 0) continue;
          const float px = left + x, py = top - y;
          if (px < 0 || px + 1 > kScreenWidth || py - 1 < 0 || py > picture_top) {
            ADD_FAILURE() << name << " in case " << s.case_number << " level " << s.level << " is drawn at (" << px
                          << ", " << py << "), off the picture";
            y = p.h;
            break;
          }
        }
      }
      ++objects;
    }
  }
  EXPECT_EQ(objects, (game::kSearchLevelsPerCase + 1) * game::kCaseCount * game::kObjectCount);
}

TEST(IconArt, TheIconsLicenceLiesBesideTheSet) {
  const std::string licence = text_of(kSet / icon_licence_file_name());
  EXPECT_NE(licence.find("MIT"), std::string::npos);
  EXPECT_NE(licence.find("Microsoft Corporation"), std::string::npos);
  EXPECT_NE(licence.find(std::string(kIconPackage)), std::string::npos);
}

// The small set has one plain icon, one with its own width and one alias that mirrors the first.
TEST(IconArt, IconSetResolvesAliasesAndRejectsWhatIsNotJson) {
  const char* json = R"({"prefix":"t","icons":{"left":{"body":"<path d=\"M0 0h4v4z\"/>"},
      "wide":{"body":"<g/>","width":48}},"aliases":{"right":{"parent":"left","hFlip":true}},"width":32,"height":32})";
  std::string error;
  const std::unique_ptr<IconSet> set = IconSet::parse(json, "test", &error);
  ASSERT_NE(set, nullptr) << error;
  EXPECT_NE(set->svg("left").find(R"(<path d="M0 0h4v4z"/>)"), std::string::npos) << set->svg("left");
  // The alias has no body of its own: it must give its parent's drawing with a flip around it, and
  // the next check makes sure that the parent stays unflipped.
  EXPECT_NE(set->svg("right").find("scale(-1 1)"), std::string::npos) << set->svg("right");
  EXPECT_EQ(set->svg("left").find("scale(-1 1)"), std::string::npos);
  // The icon's own width wins over the set's 32, while the height it does not give falls back to
  // the set's.
  EXPECT_EQ(set->view_width("wide"), 48);
  EXPECT_EQ(set->view_height("wide"), 32);
  // An unknown name is answered with an empty string.
  EXPECT_TRUE(set->svg("missing").empty());
  // Nothing at all, an object left open, one cut off in the middle, and valid JSON whose top level
  // is no object. Each must return null and name the source passed as the second argument.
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
  // The tag keeps the copies of one run apart, and the process id those of different runs.
  const fs::path dir = fs::temp_directory_path() / ("dusk-icons-" + tag + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(default_icon_package() / "package.json", dir / "package.json");
  std::string icons = text_of(default_icon_package() / "icons.json");
  // The edit works on the text in memory, so the installed package stays as it is.
  edit(icons);
  std::ofstream(dir / "icons.json", std::ios::binary) << icons;
  return dir;
}

// The key is object 1 of case 1's first level.
void rename_key(std::string& icons) {
  // The search includes the space after the colon, so it depends on how icons.json is laid out.
  // The assertion reports a changed layout, and it is allowed here because the function returns
  // void.
  const std::size_t at = icons.find("\"key\": {");
  ASSERT_NE(at, std::string::npos);
  // Replaces only the five characters of the quoted name. The file is still valid JSON, but
  // nothing in it is called "key" any more.
  icons.replace(at, 5, "\"key-gone\"");
}
void break_key(std::string& icons) {
  // The inner search finds the icon and the outer one the first body after it, so no other icon is
  // touched.
  const std::size_t at = icons.find("\"body\": \"", icons.find("\"key\": {"));
  ASSERT_NE(at, std::string::npos);
  // Nine is the length of the searched text, so the insertion goes right behind the opening quote
  // of the body. The quotes in it are escaped for JSON: the file still parses, and only the markup
  // is wrong, with its tags closed in crossed order.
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
