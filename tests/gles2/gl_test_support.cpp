/*
 * Gives the GLES tests one shared GL context, pictures read back from it, tolerant colour checks,
 * a temporary asset folder and an engine world around the real renderer. A test first gets the
 * window, writes its PNGs, then builds a world on that folder. Each frame is drawn by the director
 * and read back as top-down RGBA, which the checks sample at pixels converted from design points.
 * Log lines gather in the world's own log, where tests search for GL errors.
 */
#include "tests/gles2/gl_test_support.h"

#include <stb_image_write.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace dusk::gles2::test {

namespace fs = std::filesystem;

// The static's initialiser runs on the first call only, so every later caller gets the same window
// and context.
desktop::SdlGlWindow& shared_window() {
  // Kept to the end of the process on purpose: tearing the context down at exit unloads Mesa's
  // driver, and LeakSanitizer can then neither name nor suppress what the driver kept.
  static desktop::SdlGlWindow* window = [] {
    SDL_Init(SDL_INIT_VIDEO);  // a failure shows as the window's error
    return new desktop::SdlGlWindow("gles2 tests", kWindowW, kWindowH, desktop::SdlGlWindow::Kind::kHidden);
  }();
  return *window;
}

Picture Picture::read(int width, int height) { return {width, height, read_pixels_top_down(width, height)}; }

Rgb Picture::at(int x, int y) const {
  // Rows are packed four bytes a pixel: in a picture 512 wide, (30, 14) starts at (14 * 512 + 30)
  // * 4 = 28792. Coordinates are not checked here, so callers keep them inside the picture.
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

::testing::AssertionResult pixel_near(const Picture& p, int x, int y, Rgb want, int tolerance) {
  // Must come before the read, because Picture::at would index outside the buffer.
  if (x < 0 || y < 0 || x >= p.width || y >= p.height)
    return ::testing::AssertionFailure() << "(" << x << "," << y << ") is outside the " << p.width << "x" << p.height
                                         << " picture";
  auto r = color_near(p.at(x, y), want, tolerance);
  if (!r) r << " at pixel (" << x << "," << y << ")";
  return r;
}

::testing::AssertionResult color_near(Rgb got, Rgb want, int tolerance) {
  const bool near = std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
                    std::abs(got.b - want.b) <= tolerance;
  if (near) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "colour (" << got.r << "," << got.g << "," << got.b << "), want (" << want.r
                                       << "," << want.g << "," << want.b << ") within " << tolerance;
}

// Searches each line separately, so text split over two writes is not found.
bool CaptureLog::contains(std::string_view text) const {
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

AssetFolder::AssetFolder() {
  std::string templ = (fs::temp_directory_path() / "dusk-gles2-XXXXXX").string();
  // mkdtemp replaces the X's in place, so templ holds the real folder name afterwards. ADD_FAILURE
  // marks the test failed but does not stop the constructor.
  if (mkdtemp(templ.data()) == nullptr) ADD_FAILURE() << "cannot make a scratch folder";
  dir_ = templ;
  const fs::path font = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
  std::error_code ec;
  // With an error code, a missing font becomes a test failure rather than an exception.
  fs::copy_file(font, fs::path(dir_) / "LiberationSans-Regular.ttf", ec);
  if (ec) ADD_FAILURE() << "cannot copy " << font << ": " << ec.message();
}

AssetFolder::~AssetFolder() {
  // The error code keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

void AssetFolder::write_png(std::string_view name, int width, int height, const PixelFn& fn) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = fn(x, y);
      std::uint8_t* p =
          &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
      // Shifts fix the byte order on any host: 0x0000ff40 is stored as 0, 0, 255, 64.
      p[0] = static_cast<std::uint8_t>(c >> 24);
      p[1] = static_cast<std::uint8_t>(c >> 16);
      p[2] = static_cast<std::uint8_t>(c >> 8);
      p[3] = static_cast<std::uint8_t>(c);
    }
  }
  const std::string path = (fs::path(dir_) / name).string();
  if (!stbi_write_png(path.c_str(), width, height, 4, px.data(), width * 4)) ADD_FAILURE() << "cannot write " << path;
}

RenderWorld::RenderWorld(std::string assets_dir, int view_w, int view_h) : view_w_(view_w), view_h_(view_h) {
  renderer_ = std::make_unique<Gles2Renderer>(log);
  renderer_->set_error_check_interval(1);  // the tests look for GL errors after every frame
  director_ =
      std::make_unique<Director>(Services{*renderer_, audio_, store_, host_, log, random_, std::move(assets_dir)});
  director_->set_frame_size({static_cast<float>(view_w), static_cast<float>(view_h)});
  director_->set_design_resolution({1024, 768}, ResolutionPolicy::kExactFit);
  director_->set_display_stats(false);
  auto layer = std::make_unique<PlainLayer>(*director_);
  // Taken before the move; the scene owns the layer from then on, and this pointer only borrows
  // it.
  layer_ = layer.get();
  director_->run_with_scene(Scene::with_layer(std::move(layer)));
}

RenderWorld::~RenderWorld() {
  // Nodes give their textures back to the renderer, so the director goes first.
  director_.reset();
  renderer_.reset();
}

Picture RenderWorld::frame() {
  director_->draw_frame();
  return Picture::read(view_w_, view_h_);
}

int RenderWorld::view_x(float design_x) const {
  return static_cast<int>(design_x * static_cast<float>(view_w_) / 1024.0f);
}
int RenderWorld::view_y(float design_y) const {
  // Design y grows upwards and picture rows grow downwards, hence the flip: with a view 384 high,
  // y = 740 gives 28 * 384 / 768 = row 14. The 1024 and 768 here must match the design resolution
  // set in the constructor.
  return static_cast<int>((768.0f - design_y) * static_cast<float>(view_h_) / 768.0f);
}

// Call once the new context exists. Without the texture reload, sprites keep stale ids and draw
// white.
void RenderWorld::restore_after_context_loss() {
  director_->invalidate_graphics_state();
  director_->reload_default_shaders();
  director_->reinit_primitives();
  director_->reload_all_textures();
  director_->restore_default_graphics();
}

}  // namespace dusk::gles2::test
