// The design space is stretched over the whole viewport, whatever its shape.
#include "engine/scene/sprite.h"
#include "tests/gles2/gl_test_support.h"

namespace dusk::gles2::test {
namespace {

// Each square gets its own colour, so a picture that is mirrored or turned fails at a corner
// instead of passing by symmetry.
constexpr Rgb kGrey{90, 90, 90}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0};

struct ViewCase {
  int width, height;
};

class StretchedViewport : public ::testing::TestWithParam<ViewCase> {};

// A 32 x 32 design square in each corner, and a grey middle square.
TEST_P(StretchedViewport, DesignCornersLandOnViewportCorners) {
  ASSERT_TRUE(shared_window().ok()) << shared_window().error();
  const ViewCase v = GetParam();
  AssetFolder assets;
  assets.solid_png("white.png", 32, 32, 0xffffffff);
  RenderWorld world(assets.dir(), v.width, v.height);
  struct Corner {
    float x, y;
    Rgb color;
  };
  // Positions are square centres with y pointing up: a 32-wide square at (16, 752) covers x 0 to
  // 32 and y 736 to 768, which is the top-left corner of the design.
  const Corner corners[] = {
      {16, 752, kRed}, {1008, 752, kGreen}, {16, 16, kBlue}, {1008, 16, kYellow}, {512, 384, kGrey}};
  for (const Corner& c : corners) {
    auto* s = world.layer().add_child(Sprite::create(world.director(), "white.png"));
    s->set_position(c.x, c.y);
    s->set_color({static_cast<std::uint8_t>(c.color.r), static_cast<std::uint8_t>(c.color.g),
                  static_cast<std::uint8_t>(c.color.b)});
  }
  const Picture p = world.frame();
  const int r = v.width - 1, b = v.height - 1;
  // Each corner square spans 32/1024 of the width and 32/768 of the height.
  const int sq_w = v.width * 32 / 1024, sq_h = v.height * 32 / 768;
  EXPECT_TRUE(pixel_near(p, 0, 0, kRed));
  EXPECT_TRUE(pixel_near(p, r, 0, kGreen));
  EXPECT_TRUE(pixel_near(p, 0, b, kBlue));
  EXPECT_TRUE(pixel_near(p, r, b, kYellow));
  EXPECT_TRUE(pixel_near(p, sq_w - 2, sq_h - 2, kRed)) << "inner corner of the top-left square";
  EXPECT_TRUE(pixel_near(p, sq_w + 2, 1, {0, 0, 0})) << "right of the top-left square";
  EXPECT_TRUE(pixel_near(p, 1, sq_h + 2, {0, 0, 0})) << "below the top-left square";
  EXPECT_TRUE(pixel_near(p, r - sq_w + 2, b - sq_h + 2, kYellow));
  EXPECT_TRUE(pixel_near(p, r - sq_w - 2, b - 1, {0, 0, 0}));
  EXPECT_TRUE(pixel_near(p, v.width / 2, v.height / 2, kGrey));
  // The middle square reaches half its width either side of the centre. At 1280 x 720 that is 620
  // to 660, so the sample at 662 is just past it.
  EXPECT_TRUE(pixel_near(p, v.width / 2 + sq_w / 2 + 2, v.height / 2, {0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Shapes, StretchedViewport,
                         ::testing::Values(ViewCase{1280, 720}, ViewCase{600, 600}, ViewCase{960, 720},
                                           ViewCase{400, 700}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// A resized window keeps the picture filling it: the next frame uses the new viewport.
TEST(Viewport, FrameSizeChangeStretchesTheNextFrame) {
  ASSERT_TRUE(shared_window().ok()) << shared_window().error();
  AssetFolder assets;
  assets.solid_png("white.png", 32, 32, 0xffffffff);
  RenderWorld world(assets.dir(), 512, 384);
  auto* s = world.layer().add_child(Sprite::create(world.director(), "white.png"));
  s->set_position(1008, 16);  // bottom-right corner square
  // Draws once at 512 x 384 first, so the resize meets a renderer that has already used the old
  // viewport.
  world.frame();
  world.director().set_frame_size({1280, 720});
  EXPECT_EQ(world.renderer().viewport_width(), 1280);
  EXPECT_EQ(world.renderer().viewport_height(), 720);
  world.director().draw_frame();
  const Picture p = Picture::read(1280, 720);
  EXPECT_TRUE(pixel_near(p, 1279, 719, {255, 255, 255}));
  // The square is now 1280 * 32 / 1024 = 40 pixels wide and covers 1240 to 1279. Pixel 1237 must
  // be black, which shows that the square was scaled and not merely moved to the new corner.
  EXPECT_TRUE(pixel_near(p, 1279 - 40 - 2, 719, {0, 0, 0}));
}

}  // namespace
}  // namespace dusk::gles2::test
