#pragma once

#include <SDL.h>

#include <string>

namespace dusk::desktop {

// A window with a current OpenGL ES 2.0 context, as on a phone. The game's is resizable and
// synchronised to the display; a hidden one (GL tests, benchmarks) keeps its size and does
// not wait for vsync, as its caller paces itself. SDL_Init(SDL_INIT_VIDEO) must have
// succeeded before one is made.
class SdlGlWindow {
 public:
  enum class Kind { kGame, kHidden };
  SdlGlWindow(const char* title, int width, int height, Kind kind = Kind::kGame);
  ~SdlGlWindow();
  SdlGlWindow(const SdlGlWindow&) = delete;
  SdlGlWindow& operator=(const SdlGlWindow&) = delete;

  bool ok() const { return context_ != nullptr; }
  const std::string& error() const { return error_; }
  SDL_Window* sdl() const { return window_; }

  void window_size(int* w, int* h) const { SDL_GetWindowSize(window_, w, h); }
  void drawable_size(int* w, int* h) const { SDL_GL_GetDrawableSize(window_, w, h); }
  void swap() { SDL_GL_SwapWindow(window_); }
  // For a process with more than one context: makes this window's the current one.
  void make_current() { SDL_GL_MakeCurrent(window_, context_); }
  void toggle_fullscreen();
  // Drops the context and every GL object in it and makes a fresh one current: what a phone
  // does to a game in the background. The renderer must then be restored.
  bool recreate_context();

 private:
  int swap_interval_ = 1;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::string error_;
};

}  // namespace dusk::desktop
