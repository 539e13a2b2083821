// Writes the busiest frame's quads and their textures for the browser comparison
// (bench/web/): the same capture the desktop peers draw, so the page's renderer and pixi.js are
// timed on exactly the same work.
//
//   web_quads_export DIR    writes DIR/quads.json and DIR/texture-N.rgba (raw RGBA rows, top first)
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/gl_window.h"
#include "bench/sprite_replay.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: web_quads_export DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::string error;
  const dusk::bench::SpriteFrame& frame = dusk::bench::busiest_sprites(&error);
  if (frame.quads.empty()) {
    std::fprintf(stderr, "web_quads_export: %s\n", error.c_str());
    return 1;
  }
  std::string json = "{\"width\":" + std::to_string(dusk::bench::kWindowW) +
                     ",\"height\":" + std::to_string(dusk::bench::kWindowH) + ",\"textures\":[";
  for (std::size_t i = 0; i < frame.textures.size(); ++i) {
    const auto& t = frame.textures[i];
    const std::string name = "texture-" + std::to_string(i + 1) + ".rgba";
    std::ofstream out(dir + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(t.rgba.data()), static_cast<std::streamsize>(t.rgba.size()));
    if (!out) {
      std::fprintf(stderr, "web_quads_export: cannot write %s/%s\n", dir.c_str(), name.c_str());
      return 1;
    }
    json += (i ? "," : "") + std::string("{\"file\":\"") + name + "\",\"width\":" + std::to_string(t.width) +
            ",\"height\":" + std::to_string(t.height) + "}";
  }
  // Each quad: texture (1 + index, 0 untextured), four corners x y (design space, y up, bottom
  // left, bottom right, top left, top right), their u v, r g b a, and 1 for additive blending.
  json += "],\"quads\":[";
  char buf[512];
  for (std::size_t i = 0; i < frame.quads.size(); ++i) {
    const dusk::DrawQuad& q = frame.quads[i];
    std::snprintf(buf, sizeof buf,
                  "%s[%u,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.6f,%.6f,%.6f,%.6f,%.6f,%.6f,%.6f,%.6f,%d,%d,%d,%d,%d]",
                  i ? "," : "", q.texture, q.pos[0].x, q.pos[0].y, q.pos[1].x, q.pos[1].y, q.pos[2].x, q.pos[2].y,
                  q.pos[3].x, q.pos[3].y, q.uv[0].x, q.uv[0].y, q.uv[1].x, q.uv[1].y, q.uv[2].x, q.uv[2].y, q.uv[3].x,
                  q.uv[3].y, q.r, q.g, q.b, q.a, q.blend == dusk::BlendMode::kAdditive ? 1 : 0);
    json += buf;
  }
  json += "]}\n";
  std::ofstream out(dir + "/quads.json");
  out << json;
  if (!out) {
    std::fprintf(stderr, "web_quads_export: cannot write %s/quads.json\n", dir.c_str());
    return 1;
  }
  std::printf("web_quads_export: %zu quads on %zu textures into %s\n", frame.quads.size(), frame.textures.size(),
              dir.c_str());
  return 0;
}
