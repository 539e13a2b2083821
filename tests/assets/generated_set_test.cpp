// The set the build generates: every manifest file present with real contents, objects and
// silhouettes that match, and the same bytes from every run.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_truetype.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "assets/asset_check.h"
#include "assets/generator/app_icon.h"
#include "assets/generator/generate.h"
#include "assets/manifest.h"
#include "engine/resources/image_index.h"
#include "tests/assets/set_image.h"

namespace dusk::assets {
namespace {

namespace fs = std::filesystem;

// Only read here: the tests that generate files name folders of their own under the temporary
// directory.
const fs::path kSet = DUSK_TEST_ASSETS_DIR;

// A file that cannot be opened gives an empty vector and no error.
std::vector<std::uint8_t> bytes_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Walks an MPEG-1 Layer III stream frame by frame; the count is 0 unless the whole file is
// frames from the first byte to the last.
struct Mp3Walk {
  int frames = 0;
  int sample_rate = 0;
  // A Layer III frame of MPEG-1 holds 1152 samples, so 100 frames at 44100 Hz last about 2.61 s.
  // The zero rate of a failed walk gives 0 instead of a division by zero.
  double seconds() const { return sample_rate ? frames * 1152.0 / sample_rate : 0; }
};

// Each header yields its frame's length, which leads to the next header. A tag in front or stray
// bytes between frames break that chain and give an empty walk; an empty file also ends with 0
// frames.
Mp3Walk walk_mp3(const std::vector<std::uint8_t>& b) {
  // Indexed by the header's four bitrate bits, in kbit/s. The zeros at both ends, like the last
  // entry of kRates, mark index values that give no usable rate and end the walk.
  static const int kBitrates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
  static const int kRates[] = {44100, 48000, 32000, 0};
  Mp3Walk walk;
  std::size_t at = 0;
  while (at + 4 <= b.size()) {
    // The mask drops the lowest bit, which only tells whether the frame has a CRC, so 0xFA and
    // 0xFB both pass.
    if (b[at] != 0xFF || (b[at + 1] & 0xFE) != 0xFA) return {};  // sync, MPEG-1, Layer III
    const int kbps = kBitrates[b[at + 2] >> 4];
    const int rate = kRates[(b[at + 2] >> 2) & 3];
    if (!kbps || !rate) return {};
    const int padding = (b[at + 2] >> 1) & 1;
    // Length in bytes with the header included, rounded down before padding is added: 128 kbit/s
    // at 44100 Hz gives 417, or 418 with the padding byte.
    at += static_cast<std::size_t>(144 * kbps * 1000 / rate + padding);
    walk.sample_rate = rate;
    ++walk.frames;
  }
  // A last frame cut short puts the position past the end, and one to three leftover bytes leave
  // it before the end; both are refused.
  if (at != b.size()) return {};
  return walk;
}

// The decoded file, the manifest and the size index must agree on each picture's size. The equal
// counts at the end show that the index has no entries beyond the manifest's images.
TEST(GeneratedSet, EveryImageDecodesAtItsManifestSizeWhichTheSizeIndexGives) {
  std::vector<std::string> problems;
  const ImageSizeIndex index = ImageSizeIndex::load((kSet / kImageSizeIndexFile).string(), ImageLimits{}, &problems);
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  int images = 0;
  for (const AssetEntry& e : asset_manifest()) {
    if (e.kind != AssetKind::kImage) continue;
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load((kSet / e.name).c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr) << e.name << ": " << (stbi_failure_reason() ? stbi_failure_reason() : "?");
    // Something must be drawn: a fully transparent or single-colour picture is no placeholder.
    std::set<std::uint32_t> colours;
    // Stops at the third colour, as the check below needs no more. Alpha is part of the packed
    // value, so one grey at two opacities counts as two colours, which is all a silhouette has to
    // show.
    for (int i = 0; i < w * h && colours.size() < 3; ++i) {
      const stbi_uc* p = data + i * 4;
      if (p[3]) colours.insert(p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]);
    }
    stbi_image_free(data);
    EXPECT_EQ(w, e.width) << e.name;
    EXPECT_EQ(h, e.height) << e.name;
    const ImageSize* indexed = index.find(e.name);
    ASSERT_NE(indexed, nullptr) << e.name << " is not in the size index";
    EXPECT_EQ(std::pair(indexed->width, indexed->height), std::pair(w, h)) << e.name;
    EXPECT_GE(colours.size(), e.family == AssetFamily::kSilhouette ? 2u : 3u) << e.name << " is blank";
    ++images;
  }
  // Keeps the test from passing on a manifest that has lost most of its images.
  EXPECT_GT(images, 400);
  EXPECT_EQ(index.size(), static_cast<std::size_t>(images));
}

TEST(GeneratedSet, SoundsAreWholeMp3StreamsOfTheirOwn) {
  std::map<std::string, Mp3Walk> walks;
  std::set<std::vector<std::uint8_t>> distinct;
  for (const AssetEntry& e : asset_manifest()) {
    if (e.kind != AssetKind::kSound) continue;
    const std::vector<std::uint8_t> b = bytes_of(kSet / e.name);
    const Mp3Walk w = walk_mp3(b);
    EXPECT_GT(w.frames, 0) << e.name << " is not a clean MPEG audio stream";
    EXPECT_EQ(w.sample_rate, 44100) << e.name;
    walks[e.name] = w;
    // Holds whole file contents, so two identical sounds collapse into one entry and leave this
    // set smaller than the map of walks.
    distinct.insert(b);
  }
  ASSERT_EQ(walks.size(), 7u);
  EXPECT_EQ(distinct.size(), walks.size()) << "two sounds are the same file";
  // Counted in frames at 44100 Hz, the theme needs 307 to 803 and an effect may have at most 76.
  for (const auto& [name, w] : walks) {
    if (name == "duskledgermain.mp3") {
      EXPECT_GE(w.seconds(), 8.0) << "the theme should loop over some seconds";
      EXPECT_LE(w.seconds(), 21.0);
    } else {
      EXPECT_LE(w.seconds(), 2.0) << name << " is long for an effect";
    }
  }
}

TEST(GeneratedSet, ParticleListsParseAndNameTheirTexture) {
  const char* required[] = {"maxParticles",
                            "duration",
                            "particleLifespan",
                            "particleLifespanVariance",
                            "speed",
                            "speedVariance",
                            "angle",
                            "angleVariance",
                            "gravityx",
                            "gravityy",
                            "startColorRed",
                            "startColorGreen",
                            "startColorBlue",
                            "startColorAlpha",
                            "finishColorRed",
                            "finishColorGreen",
                            "finishColorBlue",
                            "finishColorAlpha",
                            "startParticleSize",
                            "finishParticleSize",
                            "sourcePositionVariancex",
                            "sourcePositionVariancey",
                            "emitterType",
                            "radialAcceleration",
                            "tangentialAcceleration",
                            "blendFuncSource",
                            "blendFuncDestination",
                            "textureFileName"};
  std::map<std::string, double> durations;
  for (const char* file : {"attrection_star.plist", "flower-hd.plist"}) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((kSet / file).c_str())) << file;
    std::map<std::string, std::string> values;
    // The dict is a flat run of key and value elements. next_sibling() without a name takes the
    // value whatever its type, so <key>maxParticles</key><integer>5</integer> is stored as "5".
    for (pugi::xml_node key = doc.child("plist").child("dict").child("key"); key; key = key.next_sibling("key")) {
      values[key.text().get()] = key.next_sibling().text().get();
    }
    for (const char* k : required) EXPECT_TRUE(values.count(k)) << file << " lacks " << k;
    const std::string texture = values["textureFileName"];
    ASSERT_NE(find_asset(texture), nullptr) << file << " names " << texture;
    int w = 0, h = 0, n = 0;
    EXPECT_TRUE(stbi_info((kSet / texture).c_str(), &w, &h, &n)) << texture;
    // A key that is absent reads as an empty string, on which std::stoi and std::stod throw, and
    // that too fails the test.
    EXPECT_GT(std::stoi(values["maxParticles"]), 0) << file;
    // Emission time plus one particle's life is the time until the last particle is gone, leaving
    // the lifespan variance aside.
    durations[file] = std::stod(values["duration"]) + std::stod(values["particleLifespan"]);
  }
  // The find's burst is over in about a second; the hint's glow lasts the two-second pulse.
  EXPECT_NEAR(durations["attrection_star.plist"], 1.0, 0.3);
  EXPECT_GE(durations["flower-hd.plist"], 2.0);
}

TEST(GeneratedSet, FontLoads) {
  const std::vector<std::uint8_t> b = bytes_of(kSet / std::string(kFontFileName));
  // stb_truetype does not check its reads against the buffer's length, so an empty or stunted file
  // has to stop the test before it is parsed.
  ASSERT_GT(b.size(), 1000u);
  stbtt_fontinfo info;
  ASSERT_TRUE(stbtt_InitFont(&info, b.data(), stbtt_GetFontOffsetForIndex(b.data(), 0)));
  // Glyph 0 is what a font gives for a character it lacks.
  EXPECT_NE(stbtt_FindGlyphIndex(&info, 'A'), 0);
  EXPECT_EQ(b, bytes_of(DUSK_TEST_FONT));
}

// Reports each problem as a failure of its own, so one run lists them all.
TEST(GeneratedSet, PassesTheAssetCheck) {
  for (const AssetProblem& p : check_assets(kSet)) ADD_FAILURE() << describe(p);
}

// A silhouette is its object's outline: same shape (compared on a common grid) in dark grey.
TEST(GeneratedSet, SilhouettesAreTheirObjectsInDarkGrey) {
  constexpr int kGrid = 24;
  // Samples the centre of each cell of a 24 x 24 grid, which makes pictures of different sizes
  // comparable. In a 96-pixel width the columns fall on x = 2, 6 and so on up to 94, always inside
  // the picture.
  auto mask = [](const SetImage& p) {
    std::vector<bool> m(kGrid * kGrid);
    for (int gy = 0; gy < kGrid; ++gy) {
      for (int gx = 0; gx < kGrid; ++gx) {
        const int x = (gx * 2 + 1) * p.w / (2 * kGrid), y = (gy * 2 + 1) * p.h / (2 * kGrid);
        m[gy * kGrid + gx] = p.alpha(x, y) > 127;
      }
    }
    return m;
  };
  for (const AssetEntry& e : asset_manifest()) {
    if (e.family != AssetFamily::kObject) continue;
    std::string outline_name = e.name;
    // Turns a name like "x-obb-3.png" into "x-panel-obb-3.png". Object names must contain "-obb-",
    // since replace() throws when find() has found nothing.
    outline_name.replace(outline_name.find("-obb-"), 5, "-panel-obb-");
    const SetImage object = load_set_image(e.name), outline = load_set_image(outline_name);
    if (object.rgba.empty() || outline.rgba.empty()) continue;
    const std::vector<bool> a = mask(object), b = mask(outline);
    int both = 0, either = 0;
    for (int i = 0; i < kGrid * kGrid; ++i) {
      both += a[i] && b[i];
      either += a[i] || b[i];
    }
    // Shared cells over cells covered by either picture: 200 of 220 is 0.91 and passes, 180 of 220
    // is 0.82 and fails. Two blank masks give 0 / 0, which is not above the limit and fails as
    // well.
    EXPECT_GT(static_cast<double>(both) / either, 0.85) << outline_name << " is not the shape of " << e.name;
    for (int y = 0; y < outline.h; ++y) {
      for (int x = 0; x < outline.w; ++x) {
        const std::uint8_t* px = outline.at(x, y);
        // The colour stored under a fully transparent pixel is never seen, so it is not judged.
        if (px[3] == 0) continue;
        ASSERT_TRUE(px[0] < 90 && px[1] < 90 && px[2] < 90) << outline_name << " has a light pixel";
      }
    }
  }
}

// Within a level no two hidden objects share a shape or a colour.
TEST(GeneratedSet, HiddenObjectsOfALevelAreDistinct) {
  for (const ObjectSet& set : object_sets()) {
    const std::string prefix(set.image_family);
    std::vector<std::vector<double>> colours;
    std::set<std::vector<bool>> shapes;
    for (int k = 1; k <= 10; ++k) {
      const SetImage p = load_set_image(prefix + "-obb-" + std::to_string(k) + ".png");
      // A skipped picture adds no shape, so the count of ten at the end of the level fails too.
      if (p.rgba.empty()) continue;
      // Mean colour of the opaque pixels, and the shape on a coarse grid.
      std::vector<double> mean(3, 0);
      int opaque = 0;
      for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x) {
          // Soft edge pixels are left out, as they could pull the mean away from the object's own
          // colour.
          if (p.alpha(x, y) < 200) continue;
          for (int c = 0; c < 3; ++c) mean[c] += p.at(x, y)[c];
          ++opaque;
        }
      }
      ASSERT_GT(opaque, 0) << prefix << " object " << k;
      for (double& m : mean) m /= opaque;
      for (const std::vector<double>& other : colours) {
        // Sum of the differences in the three channels. Means of (100, 80, 60) and (110, 85, 62)
        // are 17 apart and count as the same colour.
        const double d = std::abs(mean[0] - other[0]) + std::abs(mean[1] - other[1]) + std::abs(mean[2] - other[2]);
        EXPECT_GT(d, 20.0) << prefix << " object " << k << " has the colour of another";
      }
      colours.push_back(mean);
      std::vector<bool> grid(16 * 16);
      // i runs through a 16 x 16 grid row by row and samples cell centres: i = 17 is column 1 of
      // row 1, which in a 64 x 64 picture is the pixel (6, 6). Only identical grids count as one
      // shape, so a single differing cell is enough to tell two objects apart.
      for (int i = 0; i < 256; ++i) grid[i] = p.alpha((i % 16 * 2 + 1) * p.w / 32, (i / 16 * 2 + 1) * p.h / 32) > 127;
      shapes.insert(grid);
    }
    EXPECT_EQ(shapes.size(), 10u) << prefix << " has two objects of one shape";
  }
}

// The first run fills an empty folder and is compared with the build's set; the second runs on
// that same folder, where it must find nothing to write.
TEST(GeneratedSet, GeneratingAgainGivesTheSameBytesAndRewritesNothing) {
  const fs::path dir = fs::temp_directory_path() / ("dusk-assets-again-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  // hardware_concurrency() may return 0. At least two threads are asked for, so the bytes must not
  // depend on the order in which work finishes.
  const int threads = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
  const GenerateReport first = generate_assets(dir, DUSK_TEST_FONT, threads);
  ASSERT_TRUE(first.errors.empty()) << first.errors.front();
  EXPECT_EQ(first.files, static_cast<int>(asset_manifest().size()) + 1);  // and the size index
  for (const AssetEntry& e : asset_manifest()) {
    EXPECT_EQ(bytes_of(dir / e.name), bytes_of(kSet / e.name)) << e.name << " differs between runs";
  }
  const GenerateReport second = generate_assets(dir, DUSK_TEST_FONT, threads);
  EXPECT_TRUE(second.errors.empty());
  EXPECT_EQ(second.written, 0);
  fs::remove_all(dir);
}

// The home-screen icons: at their sizes, the glass on the sky; the plain ones with cut corners,
// the maskable one filled to the edge with nothing but sky outside the launcher's safe circle.
TEST(GeneratedSet, HomeScreenIconsFitTheShapesLaunchersCut) {
  for (const AppIcon& icon : app_icons()) {
    const std::string name = std::string(kAppIconFolder) + "/" + std::string(icon.file);
    const SetImage p = load_set_image(name);
    ASSERT_EQ(p.w, icon.size) << name;
    ASSERT_EQ(p.h, icon.size) << name;
    const int mid = icon.size / 2;
    // The sky is a vertical gradient, so a row's sky colour is at its middle edge pixel (cut
    // corners aside); the centre is the glass, far from it.
    const auto off_sky = [&](int x, int y) {
      // Taken an eighth of the way in, x = 64 for a 512-pixel icon, and from the same row as the
      // pixel judged, so the gradient does not count as a difference.
      const std::uint8_t* sky = p.at(icon.size / 8, y);
      const std::uint8_t* c = p.at(x, y);
      return std::abs(c[0] - sky[0]) + std::abs(c[1] - sky[1]) + std::abs(c[2] - sky[2]);
    };
    EXPECT_GT(off_sky(mid, mid), 60) << name << ": no glass in the middle";
    if (!icon.maskable) {
      EXPECT_EQ(p.alpha(0, 0), 0) << name << ": the corner is not cut";
      EXPECT_EQ(p.alpha(icon.size - 1, icon.size - 1), 0) << name;
      EXPECT_EQ(p.alpha(mid, mid), 255) << name;
      // The remaining checks expect an icon opaque right into its corners, which the plain ones
      // are not.
      continue;
    }
    // The safe circle's radius is 40% of the icon's width, 204.8 pixels for a 512-pixel icon.
    const double safe = 0.4 * icon.size;
    int opaque = 0, beyond = 0;
    for (int y = 0; y < icon.size; ++y)
      for (int x = 0; x < icon.size; ++x) {
        opaque += p.alpha(x, y) == 255;
        // Distance is measured from the pixel's centre, hence the 0.5. A summed difference of up
        // to 6 still counts as sky, which leaves room for small variations along a row.
        if (std::hypot(x + 0.5 - mid, y + 0.5 - mid) > safe && off_sky(x, y) > 6) ++beyond;
      }
    EXPECT_EQ(opaque, icon.size * icon.size) << name << " is not filled to the edge";
    EXPECT_EQ(beyond, 0) << name << ": " << beyond << " pixels of the picture outside the safe circle";
  }
}

// The generator must report the font once, by name, and count no files, rather than add an error
// for each image it could not letter.
TEST(GeneratedSet, AMissingFontStopsTheGeneratorWithAReason) {
  const fs::path dir = fs::temp_directory_path() / ("dusk-assets-nofont-" + std::to_string(::getpid()));
  const GenerateReport r = generate_assets(dir, dir / "no-such-font.ttf", 1);
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_NE(r.errors[0].find("no-such-font.ttf"), std::string::npos) << r.errors[0];
  EXPECT_EQ(r.files, 0);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace dusk::assets
