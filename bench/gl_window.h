#pragma once

#include <SDL.h>

#include <string>

#include "hosts/desktop/sdl_gl_window.h"

// The two offscreen windows of the GPU benchmarks (SDL's offscreen driver on Mesa's
// llvmpipe): one with the OpenGL ES 2.0 context the game's renderer draws into, one with
// SDL2's own renderer on its opengles2 driver for the baseline.
namespace dusk::bench {

inline constexpr int kWindowW = 1024, kWindowH = 768;

class SdlRendererWindow {
 public:
  // Hidden, or shown at (shown_at_x, 0) when that is 0 or more (on an X display: a real swap).
  SdlRendererWindow(int width, int height, int shown_at_x = -1);
  ~SdlRendererWindow();
  SdlRendererWindow(const SdlRendererWindow&) = delete;
  SdlRendererWindow& operator=(const SdlRendererWindow&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  const std::string& error() const { return error_; }
  SDL_Renderer* renderer() const { return renderer_; }
  // The driver SDL picked ("opengles2" when it could).
  const std::string& driver() const { return driver_; }
  // Whether SDL took the batching hint when it made the renderer (it is off by default once a
  // driver is named).
  bool batching() const { return batching_; }
  // Makes SDL's context current, as the game's make_current does for its own: SDL would
  // otherwise switch contexts inside its first call of a frame, and time that as drawing.
  void make_current();
  void present_and_wait();

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_GLContext context_ = nullptr;  // the one SDL's renderer made for itself
  std::string driver_;
  bool batching_ = false;
  std::string error_;
};

// A window shown at (x, 0) of an X display with an OpenGL ES 2.0 context of its own, no vsync:
// what the game's window is on a desktop, for timing frames up to a real swap.
class ShownGlWindow {
 public:
  ShownGlWindow(int x, int width, int height);
  ~ShownGlWindow();
  ShownGlWindow(const ShownGlWindow&) = delete;
  ShownGlWindow& operator=(const ShownGlWindow&) = delete;
  bool ok() const { return context_ != nullptr; }
  const std::string& error() const { return error_; }
  void make_current() { SDL_GL_MakeCurrent(window_, context_); }
  void swap() { SDL_GL_SwapWindow(window_); }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::string error_;
};

// Starts SDL's video on its X11 driver with EGL contexts (as the desktop game runs under X),
// whatever SDL_VIDEODRIVER says; false, with the reason, when there is no X display. Call
// before any window is made.
bool use_x11_video(std::string* error);

// Made on first use and kept to the end of the process: tearing a context down at exit
// unloads Mesa while other GL objects may still be around.
desktop::SdlGlWindow& game_window();
// Presents the game window's frame and waits until the rasteriser has drawn it, so the next
// timed frame does not share the CPU with the last one's fragments.
void present_game_frame();
SdlRendererWindow& sdl_renderer_window();

// Makes the game window's context current; false, with the reason, when there is none.
bool use_game_context(std::string* error);

// Waits for the current context's GPU work (glFinish).
void gl_finish();

// Leaves no SDL context current on this thread, so a context of another window system (SFML's
// GLX one) can be made current: GL's dispatcher refuses two systems' contexts at once.
void release_sdl_context();

}  // namespace dusk::bench
