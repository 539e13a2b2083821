/*
 * Gives each test a headless game of its own, with short ways to drive it and read back what it
 * did. The host behind host_ carries the running game, so make_host or start must come before the
 * helpers that reach through it. A scene change is requested first and takes effect on a following
 * frame, which is why enter runs one. The banner flag lives outside the host and has to be put
 * back by hand.
 */
#include "tests/game/game_fixture.h"

#include <cmath>
#include <cstdio>

#include "engine/scene/layer.h"
#include "game/platform/host_services.h"

namespace dusk::test {

void GameTest::SetUp() {
  game::HostServices::banner_advert_showing = true;
}

void GameTest::TearDown() { host_.reset(); }

headless::HeadlessHost& GameTest::make_host(headless::HostOptions options) {
  if (options.assets_dir.empty()) options.assets_dir = DUSK_ASSETS_DIR;
  host_ = std::make_unique<headless::HeadlessHost>(std::move(options));
  return *host_;
}

headless::HeadlessHost& GameTest::start(headless::HostOptions options) {
  // The options count only when no host exists yet; after make_host the seeded host is kept and
  // they are ignored.
  if (!host_) make_host(std::move(options));
  host_->start();
  return *host_;
}

void GameTest::restart_process() {
  host_.reset();
  game::HostServices::banner_advert_showing = true;
}

std::string GameTest::scene_name() const {
  Layer* l = host_->layer();
  return l ? std::string(l->class_name()) : std::string();
}

void GameTest::enter(std::unique_ptr<Scene> scene) {
  ASSERT_NE(scene, nullptr);
  director().replace_scene(std::move(scene));
  host_->frames(1);
}

Vec2 GameTest::tap_point(const Node* node) const {
  const Rect b = node->bounding_box();
  return {std::round(b.origin.x + b.size.width / 2), std::round(b.origin.y + b.size.height / 2)};
}

void GameTest::tap_node(const Node* node) {
  const Vec2 p = tap_point(node);
  host_->tap(p.x, p.y);
}

void GameTest::clear_records() {
  host_->trace().clear();
  host_->audio().clear();
  host_->host_bridge().clear();
  host_->log().clear();
}

std::vector<std::string> GameTest::game_log() const {
  std::vector<std::string> out;
  for (const std::string& l : host_->log().lines())
    if (!l.starts_with("image: cannot load") && !l.starts_with("font: cannot load")) out.push_back(l);
  return out;
}

std::string GameTest::dump_line(std::string_view name) const {
  // Asking for the space after the name keeps lock1 from matching a longer name such as lock10.
  for (const std::string& l : host_->dump())
    if (l.size() > name.size() && l.starts_with(name) && l[name.size()] == ' ') return l;
  return {};
}

std::string touch_line(Vec2 p) {
  char b[96];
  std::snprintf(b, sizeof b, "x--->%f,y--->%f", static_cast<double>(p.x), static_cast<double>(p.y));
  return b;
}

}  // namespace dusk::test
