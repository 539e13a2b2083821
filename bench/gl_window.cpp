#include "bench/gl_window.h"

#include "engine/gles2/gl.h"

#include <cstdlib>

#include "hosts/desktop/gles2_context.h"

namespace dusk::bench {

namespace {
bool init_video(std::string* error) {
  static const bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!ok) *error = std::string("SDL_Init: ") + SDL_GetError();
  return ok;
}
}  // namespace

void gl_finish() { glFinish(); }

void release_sdl_context() { SDL_GL_MakeCurrent(game_window().sdl(), nullptr); }

void present_game_frame() {
  game_window().swap();
  glFinish();
}

bool use_x11_video(std::string* error) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    *error = "no X display (run under xvfb-run)";
    return false;
  }
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  return init_video(error);
}

ShownGlWindow::ShownGlWindow(int x, int width, int height) {
  if (!init_video(&error_)) return;
  desktop::request_gles2_context();
  window_ = SDL_CreateWindow("dusk bench", x, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (!window_) {
    error_ = std::string("SDL_CreateWindow: ") + SDL_GetError();
    return;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error_ = std::string("SDL_GL_CreateContext: ") + SDL_GetError();
    return;
  }
  SDL_GL_MakeCurrent(window_, context_);
  SDL_GL_SetSwapInterval(0);
}

ShownGlWindow::~ShownGlWindow() {
  if (context_) {
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
}

SdlRendererWindow::SdlRendererWindow(int width, int height, int shown_at_x) {
  if (!init_video(&error_)) return;
  const bool shown = shown_at_x >= 0;
  window_ = SDL_CreateWindow("dusk bench sdl", shown ? shown_at_x : SDL_WINDOWPOS_UNDEFINED, shown ? 0 : SDL_WINDOWPOS_UNDEFINED,
                             width, height, SDL_WINDOW_OPENGL | (shown ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN));
  if (!window_) {
    error_ = std::string("SDL_CreateWindow: ") + SDL_GetError();
    return;
  }
  // The same kind of context as the game's: OpenGL ES 2.0. SDL falls back to another driver
  // only if that one cannot start; driver() says which one ran.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // SDL's renderer at its best: consecutive copies of one texture and blend go out as one draw,
  // as ours do. Without the hint it draws every copy on its own.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) {
    error_ = std::string("SDL_CreateRenderer: ") + SDL_GetError();
    return;
  }
  context_ = SDL_GL_GetCurrentContext();  // SDL's renderer leaves its new context current
  batching_ = SDL_GetHintBoolean(SDL_HINT_RENDER_BATCHING, SDL_FALSE) == SDL_TRUE;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) driver_ = info.name;
}

SdlRendererWindow::~SdlRendererWindow() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

void SdlRendererWindow::make_current() {
  if (context_) SDL_GL_MakeCurrent(window_, context_);
}

void SdlRendererWindow::present_and_wait() {
  SDL_RenderPresent(renderer_);
  glFinish();  // SDL's context is the current one after its own calls
}

bool use_game_context(std::string* error) {
  desktop::SdlGlWindow& w = game_window();
  if (!w.ok()) {
    *error = w.error();
    return false;
  }
  w.make_current();
  return true;
}

desktop::SdlGlWindow& game_window() {
  static desktop::SdlGlWindow* window = [] {
    std::string error;
    init_video(&error);  // a failure shows as the window's error
    return new desktop::SdlGlWindow("dusk bench", kWindowW, kWindowH, desktop::SdlGlWindow::Kind::kHidden);
  }();
  return *window;
}

SdlRendererWindow& sdl_renderer_window() {
  static SdlRendererWindow* window = new SdlRendererWindow(kWindowW, kWindowH);
  return *window;
}

}  // namespace dusk::bench
