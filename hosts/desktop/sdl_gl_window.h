#pragma once

#include <SDL.h>

#include <string>

namespace dusk::desktop {

// The game's window: resizable, with an OpenGL ES 2.0 context as on a phone.
// SDL_Init(SDL_INIT_VIDEO) must have succeeded before one is made.
class SdlGlWindow {
 public:
  SdlGlWindow(const char* title, int width, int height);
  ~SdlGlWindow();
  SdlGlWindow(const SdlGlWindow&) = delete;
  SdlGlWindow& operator=(const SdlGlWindow&) = delete;

  bool ok() const { return context_ != nullptr; }
  const std::string& error() const { return error_; }
  SDL_Window* sdl() const { return window_; }

  void window_size(int* w, int* h) const { SDL_GetWindowSize(window_, w, h); }
  void drawable_size(int* w, int* h) const { SDL_GL_GetDrawableSize(window_, w, h); }
  void swap() { SDL_GL_SwapWindow(window_); }
  void toggle_fullscreen();
  // Drops the context and every GL object in it and makes a fresh one current: what a phone
  // does to a game in the background. The renderer must then be restored.
  bool recreate_context();

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::string error_;
};

}  // namespace dusk::desktop
