/*
 * Builds the world the engine tests run in: a director wired to a renderer that records instead of
 * drawing, a log that can be searched, and a temporary folder of generated images plus a font. A
 * test makes a World, starts a scene with run_test_scene, steps time with frames and then reads
 * what was recorded. TestLayer reports touches, timer calls and its own destruction back to the
 * test.
 */
#include "tests/engine/engine_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#ifdef DUSK_STB_IMPLEMENT_HERE
#define STB_IMAGE_WRITE_IMPLEMENTATION
#endif
#include <stb_image_write.h>

namespace dusk::test {

namespace {
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
}

// Null pixels are allowed and leave the record's buffer empty. Ids come from a counter and are not
// reused, so a stale id cannot match a newer texture.
TextureId RecordingRenderer::create_texture(int width, int height, const std::uint8_t* rgba) {
  TextureRecord r;
  r.width = width;
  r.height = height;
  r.had_pixels = rgba != nullptr;
  if (rgba) r.rgba.assign(rgba, rgba + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  const TextureId id = next_id_++;
  live.emplace(id, std::move(r));
  return id;
}

TextureId RecordingRenderer::allocate_texture(int width, int height) {
  ++allocations;
  return create_texture(width, height, nullptr);
}

// The id is noted even if it is not live, so a repeated destroy shows up in the list.
void RecordingRenderer::destroy_texture(TextureId id) {
  destroyed.push_back(id);
  live.erase(id);
}

// Unknown ids are ignored and not counted. A live texture counts the call even when the region is
// then rejected for being empty or reaching past an edge.
void RecordingRenderer::update_texture(TextureId id, int x, int y, int w, int h, const std::uint8_t* rgba) {
  auto it = live.find(id);
  if (it == live.end()) return;
  ++updates;
  TextureRecord& t = it->second;
  if (t.rgba.empty()) t.rgba.assign(static_cast<std::size_t>(t.width) * t.height * 4, 0);
  if (!rgba || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > t.width || y + h > t.height) return;
  // The source rows are tightly packed while the target rows are t.width apart. With t.width 8, x
  // 3 and y 1, row 0 goes to byte (1 * 8 + 3) * 4 = 44 and row 1 to byte 76.
  for (int row = 0; row < h; ++row)
    std::copy_n(rgba + static_cast<std::size_t>(row) * w * 4, static_cast<std::size_t>(w) * 4,
                t.rgba.begin() + (static_cast<std::ptrdiff_t>(y + row) * t.width + x) * 4);
}

// Clearing here, not at the end of a frame, keeps the last frame's quads readable between frames.
void RecordingRenderer::begin_frame(Size design_size) {
  quads.clear();
  frame_design_size = design_size;
  ++frames_begun;
}

// Null if the id is not live; the pointer is good only until that texture is destroyed.
const RecordingRenderer::TextureRecord* RecordingRenderer::texture(TextureId id) const {
  auto it = live.find(id);
  return it == live.end() ? nullptr : &it->second;
}

// Counts lines, not occurrences: a line holding the text twice adds one.
int RecordingLog::count_containing(std::string_view text) const {
  int n = 0;
  for (const std::string& l : lines) n += l.find(text) != std::string::npos;
  return n;
}

TempAssets::TempAssets() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "dusk-engine-XXXXXX").string();
  // mkdtemp creates the folder and writes its unique name over the X's in place, so it needs a
  // writable buffer.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temporary folder");
  dir_ = tmpl;
}

TempAssets::~TempAssets() {
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of a destructor.
  std::filesystem::remove_all(dir_, ec);
}

void TempAssets::write_png(std::string_view name, int width, int height, std::uint32_t rgba) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  // Red is the top byte and alpha the lowest: 0xFF8000FF gives 255, 128, 0, 255.
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i + 0] = static_cast<std::uint8_t>(rgba >> 24);
    px[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
    px[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
    px[i + 3] = static_cast<std::uint8_t>(rgba);
  }
  write_png(name, width, height, px);
}

void TempAssets::write_png(std::string_view name, int width, int height, const std::vector<std::uint8_t>& rgba) {
  const std::string path = (dir_ / name).string();
  if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 ||
      !stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
    throw std::runtime_error("cannot write " + path);
}

void TempAssets::write_file(std::string_view name, std::string_view contents) {
  std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

void TempAssets::remove(std::string_view name) { std::filesystem::remove(dir_ / name); }

std::string TempAssets::read_file(std::string_view name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

World::World(bool wants_pixels, Size surface) : renderer(wants_pixels) {
  for (const FixtureImage& img : kImages) assets.write_png(img.name, img.width, img.height);
  // Throws if the font is not installed, so no World can be built without it.
  std::filesystem::copy_file(kSystemFont, assets.dir() / kFontFile);
  director_ = std::make_unique<Director>(Services{renderer, audio, store, host, log, random, assets.dir().string()});
  director_->attach_view();
  director_->set_frame_size(surface);
  // Exact fit scales each axis on its own: on a 1280 x 720 surface, pixel x 640 is design x 512.
  director_->set_design_resolution({1024, 768}, ResolutionPolicy::kExactFit);
  // The statistics box would add a quad to every frame.
  director_->set_display_stats(false);
}

World::~World() = default;

void World::frames(int n, double dt) {
  for (int i = 0; i < n; ++i) director_->main_loop(dt);
}

// The flag is cleared now and set by the destructor, so it must outlive the layer.
TestLayer::TestLayer(Director& director, bool* destroyed) : Layer(director), destroyed_(destroyed) {
  set_touch_enabled(true);
  set_keypad_enabled(true);
  if (destroyed_) *destroyed_ = false;
}

TestLayer::~TestLayer() {
  if (destroyed_) *destroyed_ = true;
}

void TestLayer::on_touches_began(const std::vector<Touch>& touches) {
  if (on_began) on_began(touches);
}

// The hook runs last, so it sees counts that include this call.
void TestLayer::fire(int i) {
  ++calls[i];
  call_frames[i].push_back(director().frames());
  if (hook[i]) hook[i]();
}

MadeScene make_scene(Director& director, bool* destroyed) {
  auto layer = std::make_unique<TestLayer>(director, destroyed);
  // Taken before the move; it stays valid for as long as the scene keeps the layer.
  TestLayer* raw = layer.get();
  return {Scene::with_layer(std::move(layer)), raw};
}

TestLayer* run_test_scene(Director& director, bool* destroyed) {
  MadeScene made = make_scene(director, destroyed);
  director.run_with_scene(std::move(made.scene));
  return made.layer;
}

// The mean of the corners does not depend on their order, nor on rotation or scale about the
// centre.
Vec2 quad_centre(const DrawQuad& q) {
  return {(q.pos[0].x + q.pos[1].x + q.pos[2].x + q.pos[3].x) / 4,
          (q.pos[0].y + q.pos[1].y + q.pos[2].y + q.pos[3].y) / 4};
}

}  // namespace dusk::test
