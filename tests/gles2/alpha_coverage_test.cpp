// Which texel rectangles are wholly opaque, across the word boundaries of the bitmap and after
// parts of a texture are replaced.
#include "engine/gles2/alpha_coverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace dusk::gles2 {
namespace {

// 130 x 6 texels (three words a row): alpha 255 everywhere except a transparent column at
// x = 70 in rows 0-2, and texels of alpha 128 at (127, 4) and (129, 5).
std::vector<std::uint8_t> sample_pixels() {
  std::vector<std::uint8_t> px(130 * 6 * 4, 200);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 130; ++x) {
      std::uint8_t a = 255;
      if (x == 70 && y < 3) a = 0;
      if ((x == 127 && y == 4) || (x == 129 && y == 5)) a = 128;
      px[(static_cast<std::size_t>(y) * 130 + static_cast<std::size_t>(x)) * 4 + 3] = a;
    }
  return px;
}

struct Case {
  const char* what;
  TexelRect rect;
  bool opaque;
};

constexpr Case kSampleCases[] = {
    {"left of the gap", {0, 0, 70, 6}, true},
    {"the gap's column", {70, 0, 71, 3}, false},
    {"the gap's column below it", {70, 3, 71, 6}, true},
    {"a row across the gap", {60, 1, 80, 2}, false},
    {"the last word, up to the half-alpha texel", {64, 3, 127, 6}, true},
    {"the half-alpha texel", {127, 4, 128, 5}, false},
    {"the last texel of a row", {129, 5, 130, 6}, false},
    {"the texel before it", {128, 5, 129, 6}, true},
    {"reaching past every edge, clipped", {-5, -5, 500, 500}, false},
    {"the opaque part, reaching past the top and left edges", {-5, -5, 70, 3}, true},
    {"wholly outside", {200, 0, 210, 6}, false},
    {"empty", {10, 2, 10, 4}, false},
};

TEST(AlphaCoverage, OpaqueAndVisibleRectangles) {
  const auto px = sample_pixels();
  const AlphaCoverage c(130, 6, px.data());
  for (const Case& k : kSampleCases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(c.opaque(k.rect), k.opaque);
  }
}

// A big image reaches the GPU a strip of rows at a time, into a texture made without pixels.
TEST(AlphaCoverage, FilledStripByStripItAnswersAsUploadedWhole) {
  const auto px = sample_pixels();
  for (int rows : {1, 2, 4}) {
    SCOPED_TRACE(rows);
    AlphaCoverage c(130, 6, nullptr);
    for (int y = 0; y < 6; y += rows)
      c.update(0, y, 130, std::min(rows, 6 - y), px.data() + static_cast<std::size_t>(y) * 130 * 4);
    for (const Case& k : kSampleCases) {
      SCOPED_TRACE(k.what);
      EXPECT_EQ(c.opaque(k.rect), k.opaque);
    }
  }
  // An opaque image so filled is opaque everywhere, and a later transparent patch still counts.
  const std::vector<std::uint8_t> solid(130 * 6 * 4, 255);
  AlphaCoverage c(130, 6, nullptr);
  c.update(0, 0, 130, 4, solid.data());
  EXPECT_FALSE(c.opaque({0, 0, 130, 6})) << "rows 4 and 5 are not filled yet";
  c.update(0, 4, 130, 2, solid.data());
  EXPECT_TRUE(c.opaque({0, 0, 130, 6}));
  const std::vector<std::uint8_t> clear(2 * 2 * 4, 0);
  c.update(128, 0, 2, 2, clear.data());
  EXPECT_FALSE(c.opaque({0, 0, 130, 6}));
  EXPECT_FALSE(c.opaque({129, 1, 130, 2}));
  EXPECT_TRUE(c.opaque({0, 0, 128, 6}));
  EXPECT_TRUE(c.opaque({128, 2, 130, 6}));
}

TEST(AlphaCoverage, UpdatesChangeTheAnswers) {
  // All opaque at first (one flag), then text with transparent texels drawn into a corner.
  std::vector<std::uint8_t> solid(100 * 100 * 4, 255);
  AlphaCoverage c(100, 100, solid.data());
  EXPECT_TRUE(c.opaque({0, 0, 100, 100}));
  std::vector<std::uint8_t> opaque_patch(10 * 10 * 4, 255);
  c.update(5, 5, 10, 10, opaque_patch.data());
  EXPECT_TRUE(c.opaque({0, 0, 100, 100})) << "an opaque patch keeps it opaque";
  std::vector<std::uint8_t> clear_patch(10 * 10 * 4, 0);
  c.update(90, 95, 10, 10, clear_patch.data());  // half of it lies outside and is ignored
  EXPECT_FALSE(c.opaque({0, 0, 100, 100}));
  EXPECT_TRUE(c.opaque({0, 0, 90, 100}));
  EXPECT_TRUE(c.opaque({90, 0, 100, 95}));
  EXPECT_FALSE(c.opaque({89, 94, 91, 96}));

  // Null pixels are a blank texture: transparent until something opaque is drawn into it.
  AlphaCoverage blank(40, 8, nullptr);
  EXPECT_FALSE(blank.opaque({0, 0, 1, 1}));
  std::vector<std::uint8_t> dot(2 * 4, 255);
  blank.update(33, 7, 2, 1, dot.data());
  EXPECT_TRUE(blank.opaque({33, 7, 35, 8}));
  EXPECT_FALSE(blank.opaque({32, 7, 35, 8}));
}

}  // namespace
}  // namespace dusk::gles2
