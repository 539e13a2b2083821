/*
 * Checks the box a node reports once anchor, scale, rotation and position are applied, and the
 * edge rules of the rectangle type that holds it. A table of cases drives one parameterised test
 * on a bare 100 x 50 node, and sprites follow, sized by their image instead of by hand. The last
 * two tests use plain rectangles to pin down that touching counts as containing or overlapping.
 * Rectangles are written as minimum corner, then size.
 */
#include <gtest/gtest.h>

#include "engine/scene/sprite.h"
#include "tests/engine/engine_fixture.h"

namespace dusk::test {
namespace {

struct BoxCase {
  const char* name;
  Vec2 anchor;
  float scale_x, scale_y;
  float rotation;
  Vec2 position;
  Rect expected;
};
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

// Comparing edges catches an error in either the corner or the size. The tolerance absorbs float
// rounding, such as a cosine of 90 degrees that is not exactly zero.
void expect_rect_near(const Rect& got, const Rect& want) {
  constexpr float kTol = 1e-3f;
  EXPECT_NEAR(got.min_x(), want.min_x(), kTol);
  EXPECT_NEAR(got.min_y(), want.min_y(), kTol);
  EXPECT_NEAR(got.max_x(), want.max_x(), kTol);
  EXPECT_NEAR(got.max_y(), want.max_y(), kTol);
}

// A 100 x 50 node.
constexpr float kHalfDiagonal45 = (100.0f + 50.0f) / 2.0f * 0.70710678f;

// The anchor is the fraction of the node that lands on position, and scale and rotation work about
// that point. In scale_with_corner_anchor the size is 200 x 150, so the box starts at x 10 - 0 *
// 200 = 10 and y 10 - 1 * 150 = -140. A negative scale must still give a positive size.
const BoxCase kBoxCases[] = {
    {"centre_anchor", {0.5f, 0.5f}, 1, 1, 0, {200, 300}, {{150, 275}, {100, 50}}},
    {"lower_left_anchor", {0, 0}, 1, 1, 0, {200, 300}, {{200, 300}, {100, 50}}},
    {"upper_right_anchor", {1, 1}, 1, 1, 0, {200, 300}, {{100, 250}, {100, 50}}},
    {"uniform_scale", {0.5f, 0.5f}, 2, 2, 0, {200, 300}, {{100, 250}, {200, 100}}},
    {"scale_x_y", {0.5f, 0.5f}, 0.5f, 2, 0, {200, 300}, {{175, 250}, {50, 100}}},
    {"scale_with_corner_anchor", {0, 1}, 2, 3, 0, {10, 10}, {{10, -140}, {200, 150}}},
    {"scale_zero", {0.5f, 0.5f}, 0, 0, 0, {200, 300}, {{200, 300}, {0, 0}}},
    {"mirrored", {0.5f, 0.5f}, -1, 1, 0, {200, 300}, {{150, 275}, {100, 50}}},
    {"rotate_90_centre", {0.5f, 0.5f}, 1, 1, 90, {200, 300}, {{175, 250}, {50, 100}}},
    // Clockwise as seen: the node's +x edge now points down.
    {"rotate_90_lower_left", {0, 0}, 1, 1, 90, {0, 0}, {{0, -100}, {50, 100}}},
    {"rotate_minus_90_lower_left", {0, 0}, 1, 1, -90, {0, 0}, {{-50, 0}, {50, 100}}},
    {"rotate_45",
     {0.5f, 0.5f},
     1,
     1,
     45,
     {200, 300},
     {{200 - kHalfDiagonal45, 300 - kHalfDiagonal45}, {2 * kHalfDiagonal45, 2 * kHalfDiagonal45}}},
    {"rotate_180_scaled", {0, 0}, 2, 1, 180, {0, 0}, {{-200, -50}, {200, 50}}},
};

class BoundingBox : public ::testing::TestWithParam<BoxCase> {
 protected:
  World world;
};

TEST_P(BoundingBox, IsTheAxisAlignedBoxOfTheDisplayedRectangle) {
  const BoxCase& c = GetParam();
  Node n(world.director());
  n.set_content_size({100, 50});
  n.set_anchor(c.anchor);
  n.set_scale(c.scale_x, c.scale_y);
  n.set_rotation(c.rotation);
  n.set_position(c.position);
  expect_rect_near(n.bounding_box(), c.expected);
}

// Each case name becomes part of a test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Transforms, BoundingBox, ::testing::ValuesIn(kBoxCases),
                         [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST(BoundingBoxOfSprite, IsSizedToTheImageAndCentredOnItsPosition) {
  World world;
  Sprite s(world.director(), "wide.png");
  EXPECT_EQ(s.content_size(), (Size{100, 50}));
  s.set_position(512, 384);
  // Half the image comes off each axis: 512 - 50 = 462 and 384 - 25 = 359.
  expect_rect_near(s.bounding_box(), {{462, 359}, {100, 50}});
}

TEST(BoundingBoxOfSprite, ScaledToZeroStillContainsItsPosition) {
  World world;
  Sprite s(world.director(), "a.png");
  s.set_position(300, 200);
  s.set_scale(0);
  // The box has shrunk to the point (300, 200), which it contains only because edges are
  // inclusive.
  const Rect box = s.bounding_box();
  EXPECT_TRUE(box.contains({300, 200}));
  EXPECT_FALSE(box.contains({300.5f, 200}));
  EXPECT_TRUE(box.intersects({{290, 190}, {10, 10}}));  // touching at a corner
}

struct PointCase {
  Vec2 p;
  bool inside;
};

TEST(RectContains, IsInclusiveOfEveryEdgeAndCorner) {
  // Spans x 10 to 40 and y 20 to 60.
  const Rect r{{10, 20}, {30, 40}};
  const PointCase cases[] = {
      {{10, 20}, true},      {{40, 60}, true},      {{10, 60}, true},      {{40, 20}, true},
      {{25, 20}, true},      {{10, 40}, true},      {{25, 40}, true},      {{9.99f, 40}, false},
      {{40.01f, 40}, false}, {{25, 19.99f}, false}, {{25, 60.01f}, false},
  };
  for (const PointCase& c : cases) EXPECT_EQ(r.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
}

struct OverlapCase {
  const char* what;
  Rect other;
  bool overlaps;
};

TEST(RectIntersects, CountsRectanglesThatOnlyTouchAsOverlapping) {
  const Rect r{{0, 0}, {10, 10}};
  const OverlapCase cases[] = {
      {"overlapping", {{5, 5}, {10, 10}}, true},
      {"inside", {{2, 2}, {1, 1}}, true},
      {"around", {{-5, -5}, {30, 30}}, true},
      {"touching the right edge", {{10, 3}, {5, 5}}, true},
      {"touching the top edge", {{-3, 10}, {5, 5}}, true},
      {"touching a corner", {{10, 10}, {5, 5}}, true},
      {"a point on the edge", {{10, 5}, {0, 0}}, true},
      {"just right of it", {{10.01f, 0}, {5, 5}}, false},
      {"just below it", {{0, -5.01f}, {5, 5}}, false},
      {"far away", {{100, 100}, {5, 5}}, false},
  };
  for (const OverlapCase& c : cases) {
    EXPECT_EQ(r.intersects(c.other), c.overlaps) << c.what;
    // Overlap must not depend on which rectangle is asked: "around" has no corner inside r, so
    // looking only for corners of the argument would miss it.
    EXPECT_EQ(c.other.intersects(r), c.overlaps) << c.what << " (swapped)";
  }
}

}  // namespace
}  // namespace dusk::test
