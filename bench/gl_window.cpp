#include "bench/gl_window.h"

#include "engine/gles2/gl.h"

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

SdlRendererWindow::SdlRendererWindow(int width, int height) {
  if (!init_video(&error_)) return;
  window_ = SDL_CreateWindow("dusk bench sdl", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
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
  batching_ = SDL_GetHintBoolean(SDL_HINT_RENDER_BATCHING, SDL_FALSE) == SDL_TRUE;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) driver_ = info.name;
}

SdlRendererWindow::~SdlRendererWindow() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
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
