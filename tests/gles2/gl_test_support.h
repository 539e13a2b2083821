#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gles2/gles2_renderer.h"
#include "engine/ports/audio.h"
#include "engine/ports/host_bridge.h"
#include "engine/ports/random.h"
#include "engine/ports/settings_store.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "hosts/desktop/sdl_gl_window.h"

// An offscreen GLES 2.0 context on Mesa, pictures read back from it, and a world of engine
// services around the real renderer.
namespace dusk::gles2::test {

struct Rgb {
  int r, g, b;
};

// Read-back pixels, rows from the top of the picture.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  static Picture read(int width, int height);
  Rgb at(int x, int y) const;
};

// Every channel within `tolerance` of `want` (LOVE's compareImg idea: rasterisers differ by a
// step or two, never by more).
::testing::AssertionResult color_near(Rgb got, Rgb want, int tolerance = 3);
::testing::AssertionResult pixel_near(const Picture& p, int x, int y, Rgb want, int tolerance = 3);

class PlainLayer final : public Layer {
 public:
  explicit PlainLayer(Director& director) : Layer(director) {}
  std::string_view class_name() const override { return "PlainLayer"; }
};

class CaptureLog final : public Log {
 public:
  void write(std::string_view line) override { lines.emplace_back(line); }
  bool contains(std::string_view text) const;
  std::vector<std::string> lines;
};

// A scratch asset folder with PNGs drawn by a function of the pixel and the Liberation font.
class AssetFolder {
 public:
  AssetFolder();
  ~AssetFolder();
  const std::string& dir() const { return dir_; }
  using PixelFn = std::function<std::uint32_t(int x, int y)>;  // 0xRRGGBBAA
  void write_png(std::string_view name, int width, int height, const PixelFn& fn);
  void solid_png(std::string_view name, int width, int height, std::uint32_t rgba) {
    write_png(name, width, height, [rgba](int, int) { return rgba; });
  }

 private:
  std::string dir_;
};

// The real renderer behind a director, a layer to put nodes on, and a viewport that maps the
// 1024 x 768 design space onto `view_w` x `view_h` pixels at the lower left of the window.
class RenderWorld {
 public:
  RenderWorld(std::string assets_dir, int view_w, int view_h);
  ~RenderWorld();

  Director& director() { return *director_; }
  Gles2Renderer& renderer() { return *renderer_; }
  Layer& layer() { return *layer_; }
  // Draws one frame and reads the viewport back.
  Picture frame();
  // The view pixel (origin top left) a design point lands on.
  int view_x(float design_x) const;
  int view_y(float design_y) const;
  // The steps native-init runs after a lost context, in its order.
  void restore_after_context_loss();

  CaptureLog log;

 private:
  int view_w_, view_h_;
  NullAudio audio_;
  MemorySettingsStore store_;
  NullHostBridge host_;
  Mt19937Random random_{7};
  std::unique_ptr<Gles2Renderer> renderer_;
  std::unique_ptr<Director> director_;
  Layer* layer_ = nullptr;
};

// The window every pixel test draws into; made once per test program.
// The hidden window every GL test draws into (SDL's offscreen driver in CI).
desktop::SdlGlWindow& shared_window();
inline constexpr int kWindowW = 1280, kWindowH = 720;

}  // namespace dusk::gles2::test
