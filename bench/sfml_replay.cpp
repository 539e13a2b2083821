#include "bench/sfml_replay.h"

#include "bench/gl_window.h"

namespace dusk::bench {

namespace {

// The game's blends are glBlendFunc(SRC_ALPHA, ONE_MINUS_SRC_ALPHA) and (SRC_ALPHA, ONE) for
// colour and alpha alike. sf::BlendAlpha and sf::BlendAdd weight the alpha channel otherwise
// (ONE for the source), which changes nothing on screen but is not the same blend.
const sf::BlendMode kStraightAlpha(sf::BlendMode::SrcAlpha, sf::BlendMode::OneMinusSrcAlpha, sf::BlendMode::Add);
const sf::BlendMode kAdditive(sf::BlendMode::SrcAlpha, sf::BlendMode::One, sf::BlendMode::Add);

}  // namespace

SfmlWindow::SfmlWindow(int width, int height) {
  if (!x_display_opens(&error_)) return;
  release_sdl_context();
  sf::ContextSettings settings;  // no depth, stencil or multisampling, as the game's surface
  window_ =
      std::make_unique<sf::RenderWindow>(sf::VideoMode(static_cast<unsigned>(width), static_cast<unsigned>(height)),
                                         "dusk bench sfml", sf::Style::None, settings);
  window_->setVerticalSyncEnabled(false);
  const sf::Vector2u size = window_->getSize();
  if (size.x != static_cast<unsigned>(width) || size.y != static_cast<unsigned>(height)) {
    error_ = "SFML's window is " + std::to_string(size.x) + "x" + std::to_string(size.y);
    window_.reset();
    return;
  }
  window_->setActive(false);
}

void SfmlWindow::activate() {
  release_sdl_context();
  window_->setActive(true);
}

void SfmlWindow::deactivate() { window_->setActive(false); }

void SfmlWindow::present_and_wait() {
  window_->display();
  gl_finish();
  // Nothing reads the window's events, but an X connection left unread fills up.
  sf::Event e;
  while (window_->pollEvent(e)) {
  }
}

SfmlWindow& sfml_window() {
  static SfmlWindow* window = new SfmlWindow(kWindowW, kWindowH);
  return *window;
}

SfmlReplay::SfmlReplay(const SpriteFrame& frame, sf::RenderWindow& window, int window_h) : window_(window) {
  for (const auto& t : frame.textures) {
    auto texture = std::make_unique<sf::Texture>();
    if (texture->create(static_cast<unsigned>(t.width), static_cast<unsigned>(t.height))) {
      texture->update(t.rgba.data());
      texture->setSmooth(true);  // bilinear, as the game samples
    }
    textures_.push_back(std::move(texture));
  }
  const auto h = static_cast<float>(window_h);
  for (const DrawQuad& q : frame.quads) {
    const sf::Texture* texture = q.texture == 0 ? nullptr : textures_[q.texture - 1].get();
    const sf::BlendMode blend = q.blend == BlendMode::kAdditive ? kAdditive : kStraightAlpha;
    Quad out;
    // sf::Texture takes texel coordinates; the game's uv are fractions of the size.
    const float tw = texture ? static_cast<float>(texture->getSize().x) : 1.0f;
    const float th = texture ? static_cast<float>(texture->getSize().y) : 1.0f;
    for (int i = 0; i < 4; ++i) {
      out.pos[i] = {q.pos[i].x, h - q.pos[i].y};
      out.tex[i] = {q.uv[i].x * tw, q.uv[i].y * th};
    }
    out.color = sf::Color(q.r, q.g, q.b, q.a);
    if (runs_.empty() || runs_.back().texture != texture || runs_.back().blend != blend)
      runs_.push_back({texture, blend, quads_.size(), 0});
    ++runs_.back().quad_count;
    quads_.push_back(out);
  }
  vertices_.reserve(quads_.size() * 6);
}

SfmlReplay::~SfmlReplay() {
  release_sdl_context();
  window_.setActive(true);
  textures_.clear();
  window_.setActive(false);
}

void SfmlReplay::draw_frame() {
  window_.clear(sf::Color::Black);
  // Two triangles per quad over the same diagonal as the game's index buffer (bl br tl, tl br
  // tr). Six vertices also keep SFML off its path for tiny draws, which transforms them itself.
  vertices_.clear();
  for (const Quad& q : quads_) {
    for (int i : {0, 1, 2, 2, 1, 3}) vertices_.emplace_back(q.pos[i], q.color, q.tex[i]);
  }
  for (const Run& r : runs_) {
    sf::RenderStates states(r.blend, sf::Transform::Identity, r.texture, nullptr);
    window_.draw(&vertices_[r.first_quad * 6], r.quad_count * 6, sf::Triangles, states);
  }
}

std::vector<std::uint8_t> SfmlReplay::read_pixels() const {
  sf::Texture copy;
  const sf::Vector2u size = window_.getSize();
  if (!copy.create(size.x, size.y)) return {};
  copy.update(window_);
  const sf::Image image = copy.copyToImage();
  const std::uint8_t* p = image.getPixelsPtr();
  return std::vector<std::uint8_t>(p, p + static_cast<std::size_t>(size.x) * size.y * 4);
}

}  // namespace dusk::bench
