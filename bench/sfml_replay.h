#pragma once

#include <SFML/Graphics.hpp>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/sprite_replay.h"

// The same captured frame through SFML 2.5's own renderer, drawn the way an SFML game that
// batches would draw it: one sf::Texture per texture and one vertex-array draw per run of
// consecutive quads with one texture and blend mode.
namespace dusk::bench {

// SFML's window on the X display (its GL context is GLX; under Xvfb Mesa's llvmpipe draws).
class SfmlWindow {
 public:
  SfmlWindow(int width, int height);
  bool ok() const { return window_ != nullptr; }
  const std::string& error() const { return error_; }
  sf::RenderWindow& window() { return *window_; }
  // Makes SFML's context current, after leaving no SDL context current: the GL dispatcher
  // refuses a GLX context on a thread that still has an EGL one.
  void activate();
  // Leaves no SFML context current, so SDL's can be made current again.
  void deactivate();
  // Shows the frame and waits until the rasteriser has drawn it, like present_game_frame.
  void present_and_wait();

 private:
  std::unique_ptr<sf::RenderWindow> window_;
  std::string error_;
};

// True when $DISPLAY names an X server that answers; the reason otherwise.
bool x_display_opens(std::string* error);

// Made on first use, like the SDL windows; an error when there is no X display (SFML would
// abort the process there).
SfmlWindow& sfml_window();

class SfmlReplay {
 public:
  // Needs the SFML window active.
  SfmlReplay(const SpriteFrame& frame, sf::RenderWindow& window, int window_h);
  // Frees the textures in SFML's own context: left to itself, SFML would make its hidden one
  // current over whatever EGL context is, which the GL dispatcher refuses (an X error).
  ~SfmlReplay();
  // Clears, builds the frame's vertices and draws each run: SFML hands every draw to GL at
  // once, so when this returns the frame is submitted (as after the game renderer's end_frame).
  void draw_frame();
  // The frame just drawn, top-down RGBA; call before display().
  std::vector<std::uint8_t> read_pixels() const;
  std::size_t quads() const { return quads_.size(); }
  std::size_t draw_calls() const { return runs_.size(); }

 private:
  // One quad's corners in window pixels (y down) and texels, in the game's corner order.
  struct Quad {
    sf::Vector2f pos[4];
    sf::Vector2f tex[4];
    sf::Color color;
  };
  struct Run {
    const sf::Texture* texture;  // null: untextured, the vertex colour alone
    sf::BlendMode blend;
    std::size_t first_quad, quad_count;
  };
  sf::RenderWindow& window_;
  std::vector<std::unique_ptr<sf::Texture>> textures_;
  std::vector<Quad> quads_;
  std::vector<Run> runs_;
  std::vector<sf::Vertex> vertices_;
};

}  // namespace dusk::bench
