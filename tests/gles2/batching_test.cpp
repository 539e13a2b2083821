// Quads are drawn with one call per run of equal texture and blend mode in drawing order, and
// the renderer's odd inputs have sound fallbacks.

#include <algorithm>
#include <string>

#include "engine/gles2/gl.h"
#include "engine/scene/sprite.h"
#include "tests/gles2/gl_test_support.h"

namespace dusk::gles2::test {
namespace {

DrawQuad quad(TextureId tex, float x, float y, float size, BlendMode blend = BlendMode::kAlpha) {
  DrawQuad q;
  q.texture = tex;
  q.pos[0] = {x, y};
  q.pos[1] = {x + size, y};
  q.pos[2] = {x, y + size};
  q.pos[3] = {x + size, y + size};
  q.blend = blend;
  return q;
}

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(shared_window().ok()) << shared_window().error();
    renderer_ = std::make_unique<Gles2Renderer>(log_);
    renderer_->set_error_check_interval(1);  // the tests look for GL errors after every frame
    renderer_->set_viewport(kW, kH);
    tex_[0] = renderer_->create_texture(4, 4, solid(255, 0, 0, 255).data());
    tex_[1] = renderer_->create_texture(4, 4, solid(0, 0, 255, 255).data());
  }
  void TearDown() override { renderer_.reset(); }

  static std::vector<std::uint8_t> solid(int r, int g, int b, int a) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < 16; ++i)
      for (int c : {r, g, b, a}) px.push_back(static_cast<std::uint8_t>(c));
    return px;
  }
  // Design space equals the viewport here, so a design point is a pixel (y up).
  Rgb pixel(const Picture& p, int x, int y_up) const { return p.at(x, kH - 1 - y_up); }

  static constexpr int kW = 256, kH = 256;
  CaptureLog log_;
  std::unique_ptr<Gles2Renderer> renderer_;
  TextureId tex_[2]{};
};

struct BatchCase {
  const char* name;
  // per quad: 'a'/'b' texture, 'A'/'B' the same with additive blend, 'w' untextured, 'i' texture b
  // at alpha 0
  std::string sequence;
  int draw_calls;
  friend void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name << " \"" << c.sequence << "\""; }
};

class Batching : public RendererTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(Batching, DrawCallsFollowTextureAndBlendChanges) {
  const BatchCase& c = GetParam();
  renderer_->begin_frame({kW, kH});
  float x = 0;
  for (char ch : c.sequence) {
    const TextureId t = ch == 'w' ? 0 : tex_[(ch == 'b' || ch == 'B' || ch == 'i') ? 1 : 0];
    const BlendMode m = (ch == 'A' || ch == 'B') ? BlendMode::kAdditive : BlendMode::kAlpha;
    DrawQuad q = quad(t, x, 10, 4, m);
    if (ch == 'i') q.a = 0;
    renderer_->draw(q);
    x += 5;
  }
  renderer_->end_frame();
  const RenderStats& s = renderer_->last_frame_stats();
  EXPECT_EQ(s.draw_calls, c.draw_calls);
  EXPECT_EQ(s.quads, static_cast<int>(c.sequence.size()));
  EXPECT_EQ(s.invisible_quads, static_cast<int>(std::count(c.sequence.begin(), c.sequence.end(), 'i')));
  EXPECT_LE(s.vertex_uploads, 1) << "a frame's vertices go up in one buffer upload";
  EXPECT_EQ(s.vertex_state_sets, c.draw_calls > 0 ? 1 : 0) << "attribute pointers are set once a frame";
}

INSTANTIATE_TEST_SUITE_P(Sequences, Batching,
                         ::testing::Values(BatchCase{"one_texture", std::string(40, 'a'), 1},
                                           BatchCase{"empty_frame", "", 0}, BatchCase{"runs_of_two", "aaaabbbb", 2},
                                           BatchCase{"alternating", "ababab", 6},
                                           BatchCase{"blend_change_splits", "aaAAaa", 3},
                                           BatchCase{"untextured_is_its_own_texture", "aawwaa", 3},
                                           BatchCase{"back_to_the_first", "aabbaa", 3},
                                           BatchCase{"invisible_quads_split_nothing", "aaiiaaibb", 2},
                                           BatchCase{"only_invisible_quads", "iii", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Through the engine: sprites of one image in a scene cost one draw call.
TEST(SceneBatching, SpritesOfOneImageAreOneDrawCall) {
  ASSERT_TRUE(shared_window().ok()) << shared_window().error();
  AssetFolder assets;
  assets.solid_png("star.png", 8, 8, 0xffcc00ff);
  assets.solid_png("other.png", 8, 8, 0x00ccffff);
  RenderWorld world(assets.dir(), 512, 384);
  for (int i = 0; i < 60; ++i) {
    auto* s = world.layer().add_child(Sprite::create(world.director(), "star.png"));
    s->set_position(20.0f + static_cast<float>(i % 10) * 40, 100.0f + static_cast<float>(i / 10) * 40);
  }
  world.frame();
  EXPECT_EQ(world.renderer().last_frame_stats().draw_calls, 1);
  EXPECT_EQ(world.renderer().last_frame_stats().quads, 60);

  world.layer().add_child(Sprite::create(world.director(), "other.png"))->set_position(900, 700);
  world.layer().add_child(Sprite::create(world.director(), "star.png"))->set_position(950, 700);
  world.frame();
  EXPECT_EQ(world.renderer().last_frame_stats().draw_calls, 3);
}

// More quads than 16-bit indices reach in one call: the batch is split, and the last quads
// still land where they belong.
TEST_F(RendererTest, LongBatchIsDrawnInPasses) {
  const int n = Gles2Renderer::kMaxQuadsPerDraw + 500;
  renderer_->begin_frame({kW, kH});
  for (int i = 0; i < n - 1; ++i) renderer_->draw(quad(tex_[0], static_cast<float>(i % 100), 0, 1));
  renderer_->draw(quad(tex_[0], 200, 200, 20));
  renderer_->end_frame();
  EXPECT_EQ(renderer_->last_frame_stats().draw_calls, 2);
  const Picture p = Picture::read(kW, kH);
  EXPECT_TRUE(color_near(pixel(p, 210, 210), {255, 0, 0}));
  EXPECT_TRUE(color_near(pixel(p, 150, 150), {0, 0, 0}));
}

TEST_F(RendererTest, UntexturedAndAdditiveQuads) {
  renderer_->begin_frame({kW, kH});
  DrawQuad base = quad(0, 0, 0, 100);
  base.r = 20, base.g = 40, base.b = 80;
  renderer_->draw(base);
  DrawQuad glow = quad(0, 10, 10, 30, BlendMode::kAdditive);
  glow.r = glow.g = glow.b = 100;
  glow.a = 128;
  renderer_->draw(glow);
  DrawQuad half = quad(0, 60, 10, 30);
  half.r = 255, half.g = half.b = 0;
  half.a = 128;
  renderer_->draw(half);
  // At alpha 0 neither blend mode changes a pixel, so these are never drawn.
  for (BlendMode m : {BlendMode::kAlpha, BlendMode::kAdditive}) {
    DrawQuad gone = quad(tex_[1], 0, 0, 100, m);
    gone.a = 0;
    renderer_->draw(gone);
  }
  renderer_->end_frame();
  EXPECT_EQ(renderer_->last_frame_stats().invisible_quads, 2);
  const Picture p = Picture::read(kW, kH);
  EXPECT_TRUE(color_near(pixel(p, 5, 5), {20, 40, 80}));
  EXPECT_TRUE(color_near(pixel(p, 20, 20), {20 + 50, 40 + 50, 80 + 50})) << "additive adds src * alpha";
  EXPECT_TRUE(color_near(pixel(p, 70, 20), {138, 20, 40})) << "alpha blends src over dst";
}

TEST_F(RendererTest, OddTexturesHaveSoundFallbacks) {
  // Null pixels: a blank texture, drawn as nothing over what is there.
  const TextureId blank = renderer_->create_texture(8, 8, nullptr);
  // No GPU holds these: a 1 x 1 blank one comes back, with a log line.
  const TextureId huge = renderer_->create_texture(1 << 20, 4, nullptr);
  const TextureId empty = renderer_->create_texture(0, -3, nullptr);
  EXPECT_NE(blank, 0u);
  EXPECT_NE(huge, 0u);
  EXPECT_NE(empty, 0u);
  EXPECT_TRUE(log_.contains("cannot make a 1048576x4 texture"));
  EXPECT_TRUE(log_.contains("cannot make a 0x-3 texture"));

  renderer_->destroy_texture(tex_[1]);
  renderer_->destroy_texture(tex_[1]);  // twice
  renderer_->destroy_texture(0);
  renderer_->destroy_texture(987654);

  renderer_->begin_frame({kW, kH});
  renderer_->draw(quad(tex_[0], 0, 0, 100));
  renderer_->draw(quad(blank, 0, 0, 40));
  renderer_->draw(quad(huge, 50, 0, 40));
  renderer_->draw(quad(tex_[1], 0, 50, 40));  // freed: drawn white
  renderer_->draw(quad(tex_[1], 50, 50, 40));
  renderer_->end_frame();
  const Picture p = Picture::read(kW, kH);
  EXPECT_TRUE(color_near(pixel(p, 20, 20), {255, 0, 0}));
  EXPECT_TRUE(color_near(pixel(p, 70, 20), {255, 0, 0}));
  EXPECT_TRUE(color_near(pixel(p, 20, 70), {255, 255, 255}));
  int unknown_lines = 0;
  for (const auto& l : log_.lines) unknown_lines += l.find("is unknown") != std::string::npos;
  EXPECT_EQ(unknown_lines, 1) << "a stale id is reported once";
  EXPECT_FALSE(log_.contains("GL error"));
}

// A texture freed while its quads wait for the end of the frame still draws in that frame.
TEST_F(RendererTest, TextureFreedMidFrameStillDrawsThatFrame) {
  renderer_->begin_frame({kW, kH});
  renderer_->draw(quad(tex_[1], 0, 0, 50));
  renderer_->destroy_texture(tex_[1]);
  renderer_->end_frame();
  const Picture p = Picture::read(kW, kH);
  EXPECT_TRUE(color_near(pixel(p, 25, 25), {0, 0, 255}));
  EXPECT_FALSE(log_.contains("GL error"));
}

// GL is asked for errors on the first frame of a context and then on every Nth frame only
// (each ask waits for the GPU); an error made between asks is still reported at the next one,
// and again after the context is rebuilt.
TEST_F(RendererTest, ErrorsAreAskedOnSampledFramesAndNoneIsLost) {
  const auto errors = [&] {
    int n = 0;
    for (const auto& l : log_.lines) n += l.find("GL error 0x0500") != std::string::npos;
    return n;
  };
  const auto frame = [&] {
    renderer_->begin_frame({kW, kH});
    renderer_->draw(quad(tex_[0], 0, 0, 10));
    renderer_->end_frame();
  };
  renderer_->set_error_check_interval(3);
  glEnable(0x1234);  // GL_INVALID_ENUM, before the context's first frame
  frame();
  EXPECT_EQ(errors(), 1) << "the first frame is checked";
  glEnable(0x1234);
  frame();
  frame();
  EXPECT_EQ(errors(), 1) << "frames 2 and 3 are not asked";
  frame();
  EXPECT_EQ(errors(), 2) << "frame 4, three after the last check, reports the error made before frame 2";
  frame();
  EXPECT_EQ(errors(), 2);

  renderer_->set_error_check_interval(0);
  glEnable(0x1234);
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(errors(), 2) << "interval 0 never asks in a frame";
  renderer_->report_gl_errors("the test");
  EXPECT_EQ(errors(), 3) << "an explicit check still finds it";

  renderer_->set_error_check_interval(100);
  glEnable(0x1234);
  renderer_->invalidate_state();
  renderer_->reload_shaders();
  renderer_->reset_primitives();
  renderer_->restore_defaults();
  tex_[0] = renderer_->create_texture(4, 4, solid(255, 0, 0, 255).data());
  frame();
  EXPECT_EQ(errors(), 4) << "a rebuilt context's first frame is checked";
}

}  // namespace
}  // namespace dusk::gles2::test
