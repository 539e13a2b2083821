// A small known scene drawn by the real renderer on Mesa and checked pixel by pixel, before and
// after a lost context.
#include <algorithm>
#include <cmath>

#include "engine/resources/texture_cache.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "tests/gles2/gl_test_support.h"

namespace dusk::gles2::test {
namespace {

// Background quadrant colours; the image is 64 x 64 in 32 x 32 blocks, so each quadrant's
// colour is pure (no filtering across blocks) to within a few pixels of the middle lines.
constexpr Rgb kTopLeft{200, 30, 30}, kTopRight{30, 200, 30}, kBottomLeft{30, 30, 200}, kBottomRight{220, 220, 40};
constexpr Rgb kWhite{255, 255, 255};

std::uint32_t pack(Rgb c, int a = 255) {
  return (static_cast<std::uint32_t>(c.r) << 24) | (static_cast<std::uint32_t>(c.g) << 16) |
         (static_cast<std::uint32_t>(c.b) << 8) | static_cast<std::uint32_t>(a);
}

// src over dst with straight alpha a (0-255).
constexpr Rgb over(Rgb src, int a, Rgb dst) {
  const double k = a / 255.0;
  auto mix = [k](int s, int d) { return static_cast<int>(s * k + d * (1 - k) + 0.5); };
  return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b)};
}

struct Probe {
  const char* what;
  float x, y;  // design point
  Rgb want;
};

class ScenePixels : public ::testing::Test {
 protected:
  static constexpr int kViewW = 512, kViewH = 384;  // half the design size: 2 design units a pixel

  void SetUp() override {
    ASSERT_TRUE(shared_window().ok()) << shared_window().error();
    assets_.write_png("quadrants.png", 64, 64, [](int x, int y) {
      if (y < 32) return pack(x < 32 ? kTopLeft : kTopRight);
      return pack(x < 32 ? kBottomLeft : kBottomRight);
    });
    assets_.solid_png("white.png", 16, 16, 0xffffffff);
    assets_.solid_png("blue_quarter.png", 16, 16, 0x0000ff40);  // straight alpha 64
    // Left half white, right half magenta: shows which way a rotation turned it.
    assets_.write_png("bar.png", 40, 10, [](int x, int) { return x < 20 ? 0xffffffffu : 0xff00ffffu; });
    world_ = std::make_unique<RenderWorld>(assets_.dir(), kViewW, kViewH);
    build_scene();
  }

  Sprite* add_sprite(const char* file, float x, float y, float scale = 1) {
    auto* s = world_->layer().add_child(Sprite::create(world_->director(), file));
    s->set_position(x, y);
    s->set_scale(scale);
    return s;
  }

  void build_scene() {
    auto* bg = add_sprite("quadrants.png", 512, 384);
    bg->set_scale(16, 12);
    add_sprite("white.png", 150, 650, 4);                             // opaque
    add_sprite("white.png", 350, 650, 4)->set_opacity(128);           // translucent node
    add_sprite("white.png", 150, 480, 4)->set_color({40, 160, 240});  // tinted
    add_sprite("blue_quarter.png", 350, 480, 4);                      // translucent pixels
    auto* bar = add_sprite("bar.png", 700, 600, 2);                   // 80 x 20, turned upright
    bar->set_rotation(90);
    label_ = world_->layer().add_child(Label::create(world_->director(), "DUSK", " Arial", 64));
    label_->set_position(250, 200);
    label_->set_color({255, 220, 0});
  }

  static constexpr Probe kProbes[] = {
      {"background top left", 60, 740, kTopLeft},
      {"background top right", 980, 740, kTopRight},
      {"background bottom left", 60, 30, kBottomLeft},
      {"background bottom right", 980, 30, kBottomRight},
      {"opaque sprite", 150, 650, kWhite},
      {"opaque sprite, inside its edge", 178, 622, kWhite},
      {"just outside the opaque sprite", 190, 650, kTopLeft},
      {"translucent node", 350, 650, over(kWhite, 128, kTopLeft)},
      {"tinted sprite", 150, 480, {40, 160, 240}},
      {"straight-alpha pixels", 350, 480, over({0, 0, 255}, 64, kTopLeft)},
      {"bar's left half, turned clockwise to the top", 700, 625, kWhite},
      {"bar's right half, now below", 700, 575, {255, 0, 255}},
      {"beside the upright bar", 726, 600, kTopRight},
      {"above the upright bar", 700, 650, kTopRight},
      {"beside the label", 250, 290, kBottomLeft},
  };

  Picture frame() { return world_->frame(); }
  ::testing::AssertionResult probe(const Picture& p, const Probe& pr) {
    auto r = pixel_near(p, world_->view_x(pr.x), world_->view_y(pr.y), pr.want);
    if (!r) r << " (" << pr.what << ")";
    return r;
  }

  // The brightest pixel inside the label's box and the share of lit pixels there.
  void label_ink(const Picture& p, Rgb* brightest, double* lit_share) {
    const Rect box = label_->bounding_box();
    int lit = 0, total = 0, best = -1;
    for (int y = world_->view_y(box.max_y()) + 1; y < world_->view_y(box.min_y()); ++y) {
      for (int x = world_->view_x(box.min_x()) + 1; x < world_->view_x(box.max_x()); ++x) {
        const Rgb c = p.at(x, y);
        ++total;
        if (c.r > 150 && c.g > 150) ++lit;
        if (c.r + c.g > best) {
          best = c.r + c.g;
          *brightest = c;
        }
      }
    }
    *lit_share = total ? static_cast<double>(lit) / total : 0;
  }

  AssetFolder assets_;
  std::unique_ptr<RenderWorld> world_;
  Label* label_ = nullptr;
};

TEST_F(ScenePixels, KnownSceneDrawsExpectedPixels) {
  const Picture p = frame();
  for (const Probe& pr : kProbes) EXPECT_TRUE(probe(p, pr));

  Rgb ink{};
  double share = 0;
  label_ink(p, &ink, &share);
  // Solid strokes take the label's colour; a word of four capitals covers a fair part of its box.
  EXPECT_TRUE(color_near(ink, {255, 220, 0}, 6));
  EXPECT_GT(share, 0.15);
  EXPECT_LT(share, 0.8);
  EXPECT_FALSE(world_->log.contains("GL error")) << world_->log.lines.front();
}

TEST_F(ScenePixels, SamePictureAfterContextLossAndRestore) {
  const Picture before = frame();
  const auto textures = world_->renderer().live_textures();

  ASSERT_TRUE(shared_window().recreate_context()) << shared_window().error();
  world_->restore_after_context_loss();
  const Picture after = frame();

  for (const Probe& pr : kProbes) EXPECT_TRUE(probe(after, pr));
  int worst = 0;
  for (std::size_t i = 0; i < before.rgba.size(); ++i)
    worst = std::max(worst, std::abs(before.rgba[i] - after.rgba[i]));
  EXPECT_LE(worst, 1) << "the rebuilt picture differs from the first one";
  EXPECT_EQ(world_->renderer().live_textures(), textures) << "every image and the label came back once";
  EXPECT_FALSE(world_->log.contains("GL error"));

  // Text set after the restore renders on the new context too.
  label_->set_string("LEDGER");
  Rgb ink{};
  double share = 0;
  label_ink(frame(), &ink, &share);
  EXPECT_GT(share, 0.15);
}

// A browser page sends big images to GL a strip of rows a frame, into textures made without
// pixels: once they are all in, the picture is the one whole uploads give, byte for byte (the
// opacity map that lets opaque quads skip blending is built from the strips too).
TEST_F(ScenePixels, SamePictureFromImagesUploadedInStrips) {
  const Picture whole = frame();
  world_ = std::make_unique<RenderWorld>(assets_.dir(), kViewW, kViewH);
  TextureCache& cache = world_->director().textures();
  cache.set_decoding_thread(true);
  cache.set_upload_budget_kib(1);  // the 64 x 64 background in sixteen strips of four rows
  build_scene();
  Picture strips;
  int frames = 0;
  for (; frames < 2000 && (frames == 0 || cache.decoding_count() > 0); ++frames) {
    strips = frame();
    if (cache.decoding_count() > 0) SDL_Delay(1);
  }
  EXPECT_EQ(cache.decoding_count(), 0u);
  EXPECT_GE(frames, 16);
  strips = frame();
  ASSERT_EQ(strips.rgba.size(), whole.rgba.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < whole.rgba.size(); ++i) differing += whole.rgba[i] != strips.rgba[i];
  EXPECT_EQ(differing, 0u);
  for (const Probe& pr : kProbes) EXPECT_TRUE(probe(strips, pr));
  EXPECT_FALSE(world_->log.contains("GL error"));
  cache.set_decoding_thread(false);
}

// Without the texture step, the images of the lost context are gone: the renderer refuses
// their stale ids (drawing white) instead of binding whatever the new context calls by that name.
TEST_F(ScenePixels, StaleTexturesAfterContextLossAreNotReused) {
  frame();
  ASSERT_TRUE(shared_window().recreate_context()) << shared_window().error();
  Director& d = world_->director();
  d.invalidate_graphics_state();
  d.reload_default_shaders();
  d.reinit_primitives();
  d.restore_default_graphics();
  const Picture p = frame();
  EXPECT_TRUE(pixel_near(p, world_->view_x(60), world_->view_y(740), kWhite));
  EXPECT_TRUE(world_->log.contains("is unknown"));
  EXPECT_FALSE(world_->log.contains("GL error"));
}

// Frames that arrive before every restore step ran (a host calling in an odd order) still draw.
TEST_F(ScenePixels, FrameAfterOnlyInvalidateRebuildsWhatItNeeds) {
  ASSERT_TRUE(shared_window().recreate_context()) << shared_window().error();
  world_->director().invalidate_graphics_state();
  world_->director().reload_all_textures();
  const Picture p = frame();
  for (const Probe& pr : kProbes) EXPECT_TRUE(probe(p, pr));
  EXPECT_FALSE(world_->log.contains("GL error"));
}

}  // namespace
}  // namespace dusk::gles2::test
