// The renderer's pixel savings (opaque quads without blending, no clear under a covering opaque
// quad) leave every pixel, alpha included, exactly as the plain path draws it, and each saving
// is taken only where it is sound.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/gles2/gl_test_support.h"

namespace dusk::gles2::test {
namespace {

constexpr int kW = 256, kH = 256;  // viewport and design size: a design point is a pixel

// A 64 x 64 "atlas page" with a 1-texel border around each image, as the asset generator packs:
//   [ 1,  1, 20, 20) opaque gradient, its edge repeated in the border;
//   [23,  1, 20, 20) opaque, its edge repeated above and below but not beside it;
//   [45,  1, 17, 20) opaque, its edge repeated beside it but not above or below;
//   [ 1, 24, 30, 30) a disc: opaque middle, soft edge, transparent corners;
//   [40, 40, 16, 16) transparent with its transparent border.
std::vector<std::uint8_t> atlas_page() {
  std::vector<std::uint8_t> px(64 * 64 * 4, 0);
  const auto put = [&](int x, int y, int r, int g, int b, int a) {
    std::uint8_t* p = &px[(static_cast<std::size_t>(y) * 64 + static_cast<std::size_t>(x)) * 4];
    p[0] = static_cast<std::uint8_t>(r), p[1] = static_cast<std::uint8_t>(g), p[2] = static_cast<std::uint8_t>(b);
    p[3] = static_cast<std::uint8_t>(a);
  };
  for (int y = 0; y <= 21; ++y)
    for (int x = 0; x <= 21; ++x) {
      const int cx = std::clamp(x, 1, 20), cy = std::clamp(y, 1, 20);
      put(x, y, cx * 12, cy * 12, 90, 255);
    }
  for (int y = 0; y <= 21; ++y)
    for (int x = 23; x < 43; ++x) put(x, y, 240, 40 + std::clamp(y, 1, 20) * 5, 10, 255);
  for (int y = 1; y < 21; ++y)
    for (int x = 44; x <= 62; ++x) put(x, y, 40 + std::clamp(x, 45, 61) * 3, 240, 10, 255);
  for (int y = 24; y < 54; ++y)
    for (int x = 1; x < 31; ++x) {
      const float d = std::hypot(static_cast<float>(x) - 15.5f, static_cast<float>(y) - 38.5f);
      const int a = d < 10 ? 255 : d < 15 ? static_cast<int>(255 * (15 - d) / 5) : 0;
      put(x, y, 30, 200, 250, a);
    }
  return px;
}

DrawQuad quad(TextureId tex, float x, float y, float w, float h, float u0, float v0, float u1, float v1) {
  DrawQuad q;
  q.texture = tex;
  q.pos[0] = {x, y};
  q.pos[1] = {x + w, y};
  q.pos[2] = {x, y + h};
  q.pos[3] = {x + w, y + h};
  // v = 0 is the image's top row, at the quad's top corners.
  q.uv[0] = {u0, v1};
  q.uv[1] = {u1, v1};
  q.uv[2] = {u0, v0};
  q.uv[3] = {u1, v0};
  return q;
}

// The same quad turned by `degrees` about its centre.
DrawQuad turned(DrawQuad q, float degrees) {
  const float c = std::cos(degrees * 3.14159265f / 180), s = std::sin(degrees * 3.14159265f / 180);
  const Vec2 mid{(q.pos[0].x + q.pos[3].x) / 2, (q.pos[0].y + q.pos[3].y) / 2};
  for (Vec2& p : q.pos) {
    const float dx = p.x - mid.x, dy = p.y - mid.y;
    p = {mid.x + dx * c + dy * s, mid.y - dx * s + dy * c};
  }
  return q;
}

class Savings : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(shared_window().ok()) << shared_window().error();
    renderer_ = std::make_unique<Gles2Renderer>(log_);
    renderer_->set_error_check_interval(1);
    renderer_->set_viewport(kW, kH);
    const auto page = atlas_page();
    page_ = renderer_->create_texture(64, 64, page.data());
    std::vector<std::uint8_t> backdrop(32 * 32 * 4);
    for (std::size_t i = 0; i < backdrop.size(); i += 4) {
      backdrop[i] = static_cast<std::uint8_t>(i % 251), backdrop[i + 1] = static_cast<std::uint8_t>(i % 97);
      backdrop[i + 2] = 60, backdrop[i + 3] = 255;
    }
    backdrop_ = renderer_->create_texture(32, 32, backdrop.data());
  }
  void TearDown() override {
    renderer_.reset();
    EXPECT_TRUE(log_.lines.empty()) << log_.lines.front();
  }

  // One frame of `quads`; returns the viewport read back.
  std::vector<std::uint8_t> frame(const std::vector<DrawQuad>& quads) {
    renderer_->begin_frame({kW, kH});
    for (const DrawQuad& q : quads) renderer_->draw(q);
    renderer_->end_frame();
    return Picture::read(kW, kH).rgba;
  }
  // The quads drawn with the savings and without, each after a frame that leaves a bright
  // picture behind (so a clear wrongly skipped would show), must give the same pixels.
  ::testing::AssertionResult same_with_and_without(const std::vector<DrawQuad>& quads) {
    const std::vector<DrawQuad> leftover{quad(0, 0, 0, kW, kH, 0, 0, 1, 1)};
    std::vector<std::uint8_t> pictures[2];
    for (int saved = 0; saved < 2; ++saved) {
      renderer_->set_pixel_savings(saved ? gles2::PixelSavings{} : gles2::PixelSavings{false, false});
      frame(leftover);
      pictures[saved] = frame(quads);
    }
    stats_ = renderer_->last_frame_stats();
    std::size_t differing = 0, first = 0;
    for (std::size_t i = 0; i < pictures[0].size(); i += 4) {
      if (std::equal(&pictures[0][i], &pictures[0][i] + 4, &pictures[1][i])) continue;
      if (differing++ == 0) first = i / 4;
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, the first at (" << first % kW << ","
                                         << first / kW << ")";
  }

  CaptureLog log_;
  std::unique_ptr<Gles2Renderer> renderer_;
  TextureId page_ = 0, backdrop_ = 0;
  RenderStats stats_;
};

// A full-screen backdrop, then sprites from the page in every way the game draws them.
TEST_F(Savings, AScreenOfSpritesIsTheSamePicture) {
  const float t = 1.0f / 64;
  std::vector<DrawQuad> quads{quad(backdrop_, 0, 0, kW, kH, 0, 0, 1, 1)};
  const auto from_page = [&](float x, float y, float w, float h, int tx, int ty, int tw, int th) {
    return quad(page_, x, y, w, h, tx * t, ty * t, (tx + tw) * t, (ty + th) * t);
  };
  // Each first of its texture after another, so it would start an unblended run if it were
  // taken for opaque.
  quads.push_back(from_page(60, 80, 50, 50, 23, 1, 20, 20));  // opaque; filtering reads the clear page beside it
  quads.push_back(quad(0, 0, 0, 1, 1, 0, 0, 1, 1));
  quads.push_back(from_page(115, 80, 50, 50, 45, 1, 17, 20));  // the same above and below it
  quads.push_back(quad(backdrop_, 0, 0, 1, 1, 0, 0, 1, 1));
  quads.push_back(from_page(10, 10, 20, 20, 1, 1, 20, 20));          // opaque, one texel a pixel
  quads.push_back(from_page(40.3f, 12.7f, 47, 31, 1, 1, 20, 20));    // opaque, scaled off the grid
  quads.push_back(turned(from_page(100, 20, 40, 40, 1, 1, 20, 20), 33));  // opaque, rotated
  DrawQuad mirrored = from_page(150, 20, 30, 30, 1, 1, 20, 20);
  std::swap(mirrored.uv[0], mirrored.uv[1]);
  std::swap(mirrored.uv[2], mirrored.uv[3]);
  quads.push_back(mirrored);                                          // opaque, mirrored
  DrawQuad tinted = from_page(190, 20, 40, 40, 1, 1, 20, 20);
  tinted.r = 200, tinted.g = 90, tinted.b = 30;
  quads.push_back(tinted);                                            // opaque, tinted
  DrawQuad faded = from_page(10, 80, 40, 40, 1, 1, 20, 20);
  faded.a = 254;
  quads.push_back(faded);                                             // not at full alpha
  quads.push_back(from_page(120, 80, 45, 45, 1, 24, 30, 30));         // soft disc
  DrawQuad glow = from_page(150, 100, 60, 60, 1, 24, 30, 30);
  glow.blend = BlendMode::kAdditive;
  quads.push_back(glow);
  DrawQuad additive_opaque = from_page(200, 150, 40, 40, 1, 1, 20, 20);
  additive_opaque.blend = BlendMode::kAdditive;
  quads.push_back(additive_opaque);                                   // opaque texels, yet it adds
  quads.push_back(from_page(20, 160, 60, 60, 40, 40, 16, 16));        // nothing but transparent texels
  DrawQuad white = quad(0, 100, 170, 30, 30, 0, 0, 1, 1);
  white.r = 10, white.g = 250, white.b = 120;
  quads.push_back(white);                                             // untextured, opaque
  quads.push_back(from_page(15, 15, 12, 12, 1, 1, 20, 20));           // opaque after blended ones

  EXPECT_TRUE(same_with_and_without(quads));
  EXPECT_TRUE(stats_.clear_skipped);
  // Unblended: the backdrop and its one-pixel copy, an untextured pixel, the five opaque page
  // quads after the backdrop's copy (a run of their own), the untextured one and the last,
  // which follows it.
  EXPECT_EQ(stats_.unblended_quads, 10);
}

// Where the first quad does not hide the whole surface the clear stays.
TEST_F(Savings, TheClearStaysUnlessAnOpaqueQuadCoversEverything) {
  struct Case {
    const char* what;
    std::vector<DrawQuad> quads;
    bool skipped;
  };
  DrawQuad translucent = quad(backdrop_, 0, 0, kW, kH, 0, 0, 1, 1);
  translucent.a = 200;
  const Case cases[] = {
      {"covering", {quad(backdrop_, 0, 0, kW, kH, 0, 0, 1, 1)}, true},
      {"reaching past the edges", {quad(backdrop_, -10, -10, kW + 20, kH + 20, 0, 0, 1, 1)}, true},
      {"one pixel short", {quad(backdrop_, 0, 0, kW - 1, kH, 0, 0, 1, 1)}, false},
      {"turned a little", {turned(quad(backdrop_, -5, -5, kW + 10, kH + 10, 0, 0, 1, 1), 1)}, false},
      {"translucent", {translucent}, false},
      {"second, not first", {quad(0, 5, 5, 5, 5, 0, 0, 1, 1), quad(backdrop_, 0, 0, kW, kH, 0, 0, 1, 1)}, false},
      {"no quads at all", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(same_with_and_without(c.quads));
    EXPECT_EQ(stats_.clear_skipped, c.skipped);
  }
}

// Text drawn into a texture later (update_texture) is taken into account.
TEST_F(Savings, ATextureChangedLaterIsJudgedByItsNewTexels) {
  std::vector<std::uint8_t> hole(8 * 8 * 4, 0);
  renderer_->update_texture(backdrop_, 12, 12, 8, 8, hole.data());
  EXPECT_TRUE(same_with_and_without({quad(backdrop_, 0, 0, kW, kH, 0, 0, 1, 1)}));
  EXPECT_FALSE(stats_.clear_skipped) << "the backdrop has a hole now";
  EXPECT_EQ(stats_.unblended_quads, 0);
  // The transparent image painted opaque: a quad that reads only its inside is opaque now.
  const std::vector<std::uint8_t> paint(16 * 16 * 4, 255);
  renderer_->update_texture(page_, 40, 40, 16, 16, paint.data());
  const DrawQuad inside = quad(page_, 20, 20, 64, 64, 41.0f / 64, 41.0f / 64, 55.0f / 64, 55.0f / 64);
  EXPECT_TRUE(same_with_and_without({inside}));
  EXPECT_EQ(stats_.unblended_quads, 1);
}

}  // namespace
}  // namespace dusk::gles2::test
