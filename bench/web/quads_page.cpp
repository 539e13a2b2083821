// The game's renderer drawing a captured frame in a page (bench/web/quads.html): textures and
// quads are handed over once, then every animation frame draws them all, as the game's page
// draws its screen.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/gles2/gles2_renderer.h"

namespace {

class ConsoleLog final : public dusk::Log {
 public:
  void write(std::string_view line) override { std::printf("%.*s\n", static_cast<int>(line.size()), line.data()); }
};

ConsoleLog g_log;
std::unique_ptr<dusk::gles2::Gles2Renderer> g_renderer;
std::vector<dusk::TextureId> g_textures;
std::vector<dusk::DrawQuad> g_quads;
dusk::Size g_design{1024, 768};

}  // namespace

extern "C" {

// The same context the game's page asks for.
EMSCRIPTEN_KEEPALIVE int quads_start(int width, int height) {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_FALSE;
  attrs.stencil = EM_FALSE;
  attrs.antialias = EM_FALSE;
  attrs.premultipliedAlpha = EM_FALSE;
  attrs.majorVersion = 1;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attrs);
  if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) return 0;
  g_renderer = std::make_unique<dusk::gles2::Gles2Renderer>(g_log);
  g_renderer->set_viewport(width, height);
  g_design = {static_cast<float>(width), static_cast<float>(height)};
  return 1;
}

EMSCRIPTEN_KEEPALIVE void quads_texture(int width, int height, const std::uint8_t* rgba) {
  g_textures.push_back(g_renderer->create_texture(width, height, rgba));
}

// `count` quads of 22 floats each, in the order bench/web_quads_export.cpp writes them.
EMSCRIPTEN_KEEPALIVE void quads_set(const float* f, int count) {
  g_quads.clear();
  for (int i = 0; i < count; ++i, f += 22) {
    dusk::DrawQuad q;
    const auto texture = static_cast<std::size_t>(f[0]);
    q.texture = texture == 0 || texture > g_textures.size() ? 0 : g_textures[texture - 1];
    for (int k = 0; k < 4; ++k) {
      q.pos[k] = {f[1 + 2 * k], f[2 + 2 * k]};
      q.uv[k] = {f[9 + 2 * k], f[10 + 2 * k]};
    }
    q.r = static_cast<std::uint8_t>(f[17]);
    q.g = static_cast<std::uint8_t>(f[18]);
    q.b = static_cast<std::uint8_t>(f[19]);
    q.a = static_cast<std::uint8_t>(f[20]);
    q.blend = f[21] != 0 ? dusk::BlendMode::kAdditive : dusk::BlendMode::kAlpha;
    g_quads.push_back(q);
  }
}

EMSCRIPTEN_KEEPALIVE void quads_frame() {
  g_renderer->set_cull_area(g_design);
  g_renderer->begin_frame(g_design);
  for (const dusk::DrawQuad& q : g_quads) g_renderer->submit(q);
  g_renderer->end_frame();
}

}  // extern "C"
