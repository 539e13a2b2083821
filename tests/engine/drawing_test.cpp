#include <gtest/gtest.h>

#include "engine/sprite.h"
#include "tests/engine/engine_fixture.h"

namespace dusk::test {
namespace {

class Drawing : public ::testing::Test {
 protected:
  // Quads of the last frame, identified by their centre's x (each test node has its own).
  std::vector<int> drawn_xs() const {
    std::vector<int> xs;
    for (const DrawQuad& q : world.renderer.quads) xs.push_back(static_cast<int>(std::lround(quad_centre(q).x)));
    return xs;
  }

  World world;
  Director& director = world.director();
  TestLayer* layer = run_test_scene(director);
};

TEST_F(Drawing, ChildrenDrawByZOrderThenByTheOrderTheyWereAdded) {
  struct Add {
    int x;
    int z;
  };
  constexpr Add kAdds[] = {{10, 0}, {20, -1}, {30, 2}, {40, 0}, {50, -1}, {60, 2}, {70, 1}, {80, 0}};
  for (const Add& a : kAdds) {
    Sprite* s = layer->add_child(Sprite::create(director, "c.png"), a.z);
    s->set_position(static_cast<float>(a.x), 100);
  }
  const std::vector<int> expected{20, 50, 10, 40, 80, 70, 30, 60};

  std::vector<int> children_xs;
  for (const auto& c : layer->children()) children_xs.push_back(static_cast<int>(c->position().x));
  EXPECT_EQ(children_xs, expected);
  world.frames(1);
  EXPECT_EQ(drawn_xs(), expected);
}

TEST_F(Drawing, ANodeDrawsBetweenItsNegativeAndItsOtherChildren) {
  Sprite* parent = layer->add_child(Sprite::create(director, "a.png"));
  parent->set_anchor({0, 0});
  parent->set_position(100, 100);
  // Children sit in the parent's content coordinates: x 0 is the parent's left edge at 100.
  for (auto [x, z] : {std::pair{1, 0}, std::pair{2, -5}, std::pair{3, 1}}) {
    Sprite* c = parent->add_child(Sprite::create(director, "c.png"), z);
    c->set_position(static_cast<float>(x * 100), 0);
  }
  world.frames(1);
  // Centres: the parent's at 100 + 20; the children's at 100 + x * 100.
  EXPECT_EQ(drawn_xs(), (std::vector<int>{300, 120, 200, 400}));
}

TEST_F(Drawing, HiddenNodesDrawNothingAndTakeTheirChildrenAlong) {
  Sprite* hidden = layer->add_child(Sprite::create(director, "a.png"));
  hidden->set_position(10, 10);
  hidden->add_child(Sprite::create(director, "c.png"));
  Sprite* shown = layer->add_child(Sprite::create(director, "b.png"));
  shown->set_position(500, 500);
  hidden->set_visible(false);
  world.frames(1);
  ASSERT_EQ(world.renderer.quads.size(), 1u);
  EXPECT_EQ(world.renderer.quads[0].texture, shown->texture().id);
  hidden->set_visible(true);
  world.frames(1);
  EXPECT_EQ(world.renderer.quads.size(), 3u);
}

TEST_F(Drawing, QuadsCarryTheNodesTransformColourAndOpacity) {
  Sprite* s = layer->add_child(Sprite::create(director, "wide.png"));  // 100 x 50
  s->set_position(300, 200);
  s->set_scale(2, 1);
  s->set_rotation(90);
  s->set_color({10, 20, 30});
  s->set_opacity(128);
  world.frames(1);
  ASSERT_EQ(world.renderer.quads.size(), 1u);
  const DrawQuad& q = world.renderer.quads[0];
  EXPECT_EQ(q.texture, s->texture().id);
  EXPECT_EQ(std::tuple(q.r, q.g, q.b, q.a), std::tuple(10, 20, 30, 128));
  EXPECT_EQ(q.blend, BlendMode::kAlpha);
  // Turned clockwise: the image's bottom-left corner is now its top-left.
  EXPECT_NEAR(q.pos[0].x, 300 - 25, 1e-3f);
  EXPECT_NEAR(q.pos[0].y, 200 + 100, 1e-3f);
  EXPECT_NEAR(q.pos[3].x, 300 + 25, 1e-3f);
  EXPECT_NEAR(q.pos[3].y, 200 - 100, 1e-3f);
}

}  // namespace
}  // namespace dusk::test
