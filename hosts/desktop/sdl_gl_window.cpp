/*
 * Opens an SDL window with an OpenGL ES 2.0 context and owns both until destruction. A
 * construction step that fails leaves its message in error_ and no context, which ok() reports, so
 * callers check that before drawing.
 */
#include "hosts/desktop/sdl_gl_window.h"

#include "hosts/desktop/gles2_context.h"

namespace dusk::desktop {

SdlGlWindow::SdlGlWindow(const char* title, int width, int height, Kind kind)
    : swap_interval_(kind == Kind::kGame ? 1 : 0) {
  // SDL applies context attributes when it creates the window, so they are requested first.
  desktop::request_gles2_context();
  const Uint32 flags =
      kind == Kind::kGame ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI : Uint32{SDL_WINDOW_HIDDEN};
  window_ =
      SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_OPENGL | flags);
  if (!window_) {
    error_ = std::string("cannot open a window: ") + SDL_GetError();
    return;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error_ = std::string("cannot create an OpenGL ES 2.0 context: ") + SDL_GetError();
    return;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // Vsync paces the game's loop where the driver offers it; the frame clock does not depend on it.
  SDL_GL_SetSwapInterval(swap_interval_);
}

SdlGlWindow::~SdlGlWindow() {
  // The context goes before its window, and is released as current before it is deleted; either
  // may be null after a failed construction.
  if (context_) {
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
}

void SdlGlWindow::toggle_fullscreen() {
  // The desktop flag contains the plain fullscreen bit, so a nonzero result catches both
  // fullscreen modes.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlGlWindow::recreate_context() {
  SDL_GL_MakeCurrent(window_, nullptr);
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error_ = std::string("cannot re-create the OpenGL ES context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // The interval belongs to the context, so the new one needs it set again.
  SDL_GL_SetSwapInterval(swap_interval_);
  return true;
}

}  // namespace dusk::desktop
