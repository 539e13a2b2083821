#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ports/audio.h"
#include "engine/ports/host_bridge.h"
#include "engine/ports/log.h"
#include "engine/ports/random.h"
#include "engine/ports/renderer.h"
#include "engine/ports/settings_store.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"

// Fakes and a small world for driving the engine frame by frame without a window.
namespace dusk::test {

// Records textures and the quads of the last frame. With `wants_pixels` it keeps a copy of
// every uploaded image, like a GPU backend would need them.
class RecordingRenderer final : public Renderer {
 public:
  struct TextureRecord {
    int width = 0;
    int height = 0;
    bool had_pixels = false;
    std::vector<std::uint8_t> rgba;
  };

  explicit RecordingRenderer(bool wants_pixels) : wants_pixels_(wants_pixels) {}

  bool wants_pixels() const override { return wants_pixels_; }
  int max_texture_size() const override { return max_texture; }
  TextureId create_texture(int width, int height, const std::uint8_t* rgba) override;
  TextureId allocate_texture(int width, int height) override;
  void destroy_texture(TextureId id) override;
  void update_texture(TextureId id, int x, int y, int width, int height, const std::uint8_t* rgba) override;
  void set_viewport(int width, int height) override {
    viewport = {static_cast<float>(width), static_cast<float>(height)};
  }
  void begin_frame(Size design_size) override;
  void draw(const DrawQuad& quad) override { quads.push_back(quad); }
  void end_frame() override {}
  // Every GPU name dies with the context.
  void invalidate_state() override { live.clear(); }
  void reload_shaders() override {}
  void reset_primitives() override {}
  void restore_defaults() override {}

  const TextureRecord* texture(TextureId id) const;

  int max_texture = 4096;
  std::map<TextureId, TextureRecord> live;
  std::vector<TextureId> destroyed;
  int allocations = 0;  // textures made without pixels, for filling by update_texture
  int updates = 0;      // update_texture calls on live textures
  std::vector<DrawQuad> quads;  // the last frame's, in drawing order
  Size viewport;
  Size frame_design_size;
  int frames_begun = 0;

 private:
  bool wants_pixels_;
  TextureId next_id_ = 1;
};

class RecordingLog final : public Log {
 public:
  void write(std::string_view line) override { lines.emplace_back(line); }
  int count_containing(std::string_view text) const;
  std::vector<std::string> lines;
};

// A fresh folder of assets for one test, removed afterwards.
class TempAssets {
 public:
  TempAssets();
  ~TempAssets();
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  // A solid-colour PNG.
  void write_png(std::string_view name, int width, int height, std::uint32_t rgba = 0xff8040ff);
  // Any pixels: RGBA8, rows top first.
  void write_png(std::string_view name, int width, int height, const std::vector<std::uint8_t>& rgba);
  void write_file(std::string_view name, std::string_view contents);
  void remove(std::string_view name);
  std::string read_file(std::string_view name) const;

 private:
  std::filesystem::path dir_;
};

// The images and font every test world starts with.
inline constexpr std::string_view kFontFile = "LiberationSans-Regular.ttf";
struct FixtureImage {
  std::string_view name;
  int width;
  int height;
};
inline constexpr FixtureImage kImages[] = {
    {"a.png", 40, 30}, {"b.png", 64, 48}, {"c.png", 20, 20}, {"wide.png", 100, 50}, {"spark.png", 8, 8},
};

// Services, assets and a director set up as the game's launch does (1024 x 768, exact fit).
class World {
 public:
  explicit World(bool wants_pixels = false, Size surface = {1024, 768});
  ~World();

  Director& director() { return *director_; }
  void frames(int n, double dt = 1.0 / 60.0);

  RecordingRenderer renderer;
  NullAudio audio;
  MemorySettingsStore store;
  NullHostBridge host;
  RecordingLog log;
  Mt19937Random random{12345};
  TempAssets assets;

 private:
  std::unique_ptr<Director> director_;
};

// A screen for tests: touch handlers and timer callbacks call hooks, and calls are counted.
class TestLayer : public Layer {
 public:
  explicit TestLayer(Director& director, bool* destroyed = nullptr);
  ~TestLayer() override;
  std::string_view class_name() const override { return "TestLayer"; }

  void on_touches_began(const std::vector<Touch>& touches) override;

  // Timer callbacks: each counts its calls, remembers the frames it ran in and runs its hook.
  void tick_a() { fire(0); }
  void tick_b() { fire(1); }
  void tick_c() { fire(2); }

  std::function<void(const std::vector<Touch>&)> on_began;
  std::function<void()> hook[3];
  int calls[3] = {0, 0, 0};
  std::vector<long> call_frames[3];

 private:
  void fire(int i);
  bool* destroyed_;
};

// Makes a scene holding a new TestLayer and returns both; the layer pointer stays valid as
// long as the scene lives.
struct MadeScene {
  std::unique_ptr<Scene> scene;
  TestLayer* layer;
};
MadeScene make_scene(Director& director, bool* destroyed = nullptr);

// Runs a new TestLayer scene right away and returns its layer.
TestLayer* run_test_scene(Director& director, bool* destroyed = nullptr);

// The centre of a quad (the average of its corners).
Vec2 quad_centre(const DrawQuad& q);

}  // namespace dusk::test
