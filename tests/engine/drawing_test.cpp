#include <gtest/gtest.h>

#include "engine/scene/sprite.h"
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

// Nodes parked off-screen never reach the backend; anything touching the design area does.
TEST_F(Drawing, QuadsWhollyOutsideTheDesignAreaAreNotHandedToTheRenderer) {
  struct Place {
    float x, y;
    bool drawn;
  };
  // "a.png" is 40 x 30 around its centre; the design area is 1024 x 768, edges included.
  constexpr Place kPlaces[] = {
      {512, 384, true},   {-19, 384, true},  {-21, 384, false}, {1043, 384, true}, {1045, 384, false},
      {512, -14, true},   {512, -16, false}, {512, 782, true},  {512, 784, false}, {-100, -100, false},
      {2000, 384, false}, {1044, 783, true},  // the last one only touches the area's corner
  };
  Sprite* s = layer->add_child(Sprite::create(director, "a.png"));
  for (const Place& p : kPlaces) {
    s->set_position(p.x, p.y);
    world.frames(1);
    EXPECT_EQ(world.renderer.quads.size(), p.drawn ? 1u : 0u) << "at " << p.x << ", " << p.y;
  }
  s->set_visible(false);
  // A child drawn on-screen under a parent parked off it is still drawn.
  Sprite* parked = layer->add_child(Sprite::create(director, "a.png"));
  parked->set_position(-500, 100);
  parked->add_child(Sprite::create(director, "c.png"))->set_position(600, 0);
  world.frames(1);
  ASSERT_EQ(world.renderer.quads.size(), 1u);
  EXPECT_NEAR(quad_centre(world.renderer.quads[0]).x, -520 + 600, 1e-3f);
}

// The local transform is kept between frames; every setter must invalidate it.
TEST_F(Drawing, EveryTransformSetterShowsInTheNextFrame) {
  Sprite* s = layer->add_child(Sprite::create(director, "wide.png"));  // 100 x 50
  s->set_position(300, 200);
  world.frames(1);
  // The top-right corner: with the anchor at the bottom-left, it still moves with every change.
  const auto corner = [this] { return world.renderer.quads.at(0).pos[3]; };
  const std::pair<const char*, std::function<void()>> kChanges[] = {
      {"position", [s] { s->set_position(310, 200); }},
      {"anchor",
       [s] {
         s->set_anchor({0, 0});
       }},
      {"scale", [s] { s->set_scale(2); }},
      {"scale x", [s] { s->set_scale_x(3); }},
      {"scale y", [s] { s->set_scale_y(3); }},
      {"rotation", [s] { s->set_rotation(30); }},
      {"content size",
       [s] {
         s->set_content_size({20, 20});
       }},
  };
  for (const auto& [what, change] : kChanges) {
    const Vec2 before = corner();
    change();
    world.frames(1);
    EXPECT_NE(corner(), before) << what;
  }
}

}  // namespace
}  // namespace dusk::test
