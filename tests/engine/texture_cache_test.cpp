/*
 * Drives the texture cache through sprites, labels and scene swaps, and checks the result on both
 * sides: the cache's own counts and the record the test renderer keeps of live, destroyed and
 * drawn textures. Images load as sprites are created, so a scene still waiting to run already
 * fills the cache; a frame then makes the swap, and images the new scene lacks are released. Other
 * cases rebuild textures after a lost graphics context and feed in files that cannot be decoded,
 * expecting a placeholder and one log line per file name.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "tests/engine/engine_fixture.h"

namespace dusk::test {
namespace {

// Every case runs against a headless-style renderer (sizes only) and a pixel-hungry one.
class TextureCacheTest : public ::testing::TestWithParam<bool> {
 protected:
  bool pixels() const { return GetParam(); }
  TextureCache& cache() { return director.textures(); }

  // Loads happen here, before the scene is handed to the director. A name given twice makes two
  // sprites over one cache entry.
  MadeScene scene_with(std::initializer_list<std::string_view> images) {
    MadeScene made = make_scene(director);
    for (std::string_view img : images) made.layer->add_child(Sprite::create(director, img));
    return made;
  }

  // Must stay above `director`: members are initialised in declaration order, and the reference is
  // taken from this object.
  World world{GetParam()};
  Director& director = world.director();
};

TEST_P(TextureCacheTest, EachImageIsReadOnceAndSharedBySprites) {
  TestLayer* layer = run_test_scene(director);
  std::vector<Sprite*> sprites;
  for (int i = 0; i < 5; ++i) sprites.push_back(layer->add_child(Sprite::create(director, "b.png")));
  sprites.push_back(layer->add_child(Sprite::create(director, "a.png")));
  EXPECT_EQ(cache().load_count("b.png"), 1);
  EXPECT_EQ(cache().load_count("a.png"), 1);
  EXPECT_EQ(cache().cached_count(), 2u);
  EXPECT_EQ(world.renderer.live.size(), 2u);
  for (Sprite* s : sprites) EXPECT_EQ(s->content_size(), s->image() == "b.png" ? (Size{64, 48}) : (Size{40, 30}));
  EXPECT_EQ(sprites[0]->texture().id, sprites[4]->texture().id);
  EXPECT_NE(sprites[0]->texture().id, sprites[5]->texture().id);

  const auto* rec = world.renderer.texture(sprites[0]->texture().id);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->width, 64);
  EXPECT_EQ(rec->height, 48);
  EXPECT_EQ(rec->had_pixels, pixels());
  if (pixels()) {
    // The solid colour the fixture wrote, 0xff8040ff.
    EXPECT_EQ(std::vector<std::uint8_t>(rec->rgba.begin(), rec->rgba.begin() + 4),
              (std::vector<std::uint8_t>{0xff, 0x80, 0x40, 0xff}));
  }
  world.frames(1);
  // One quad per sprite, five of b.png and one of a.png: sharing a texture does not merge the
  // draws.
  EXPECT_EQ(world.renderer.quads.size(), 6u);
}

TEST_P(TextureCacheTest, ImagesNoSceneUsesAreReleasedAtTheSwap) {
  MadeScene first = scene_with({"a.png", "b.png"});
  director.run_with_scene(std::move(first.scene));
  // The ids are copied out now because a.png's texture is gone after the swap, and the destroyed
  // list is compared by id.
  const TextureId a_id = cache().get("a.png")->id;
  const TextureId b_id = cache().get("b.png")->id;

  director.replace_scene(scene_with({"b.png", "c.png"}).scene);
  // Until the swap the old scene still holds its images.
  EXPECT_EQ(cache().cached_count(), 3u);
  world.frames(1);
  EXPECT_EQ(cache().cached_count(), 2u);
  // Exactly one entry: b.png was neither destroyed nor destroyed and made again under another
  // name.
  EXPECT_EQ(world.renderer.destroyed, std::vector<TextureId>{a_id});
  EXPECT_EQ(world.renderer.texture(b_id) != nullptr, true) << "an image both scenes use stays";
  EXPECT_EQ(cache().load_count("b.png"), 1);

  // Coming back reads the released image again, once.
  director.replace_scene(scene_with({"a.png", "a.png"}).scene);
  world.frames(1);
  // The load count runs on across releases: one load for the first scene, one for this one, though
  // two sprites ask for the image.
  EXPECT_EQ(cache().load_count("a.png"), 2);
  EXPECT_EQ(cache().cached_count(), 1u);
}

TEST_P(TextureCacheTest, MemoryDoesNotGrowWithTheNumberOfScenesPlayed) {
  director.run_with_scene(scene_with({"a.png"}).scene);
  for (int round = 0; round < 30; ++round) {
    const auto& img = kImages[static_cast<std::size_t>(round) % std::size(kImages)];
    MadeScene next = scene_with({img.name, "c.png"});
    // The text differs every round, so a label texture left behind by an old scene would pile up
    // in the renderer's live set.
    next.layer->add_child(Label::create(director, "Level " + std::to_string(round), " Arial", 24));
    director.replace_scene(std::move(next.scene));
    world.frames(2);
    ASSERT_LE(cache().cached_count(), 2u) << "round " << round;
    // Two images at most plus the label's own texture, which the cache's count leaves out.
    ASSERT_LE(world.renderer.live.size(), 3u) << "round " << round;
  }
}

TEST_P(TextureCacheTest, ReloadAllRecreatesEveryLiveTextureWithNewNames) {
  TestLayer* layer = run_test_scene(director);
  Sprite* a = layer->add_child(Sprite::create(director, "a.png"));
  Sprite* missing = layer->add_child(Sprite::create(director, "missing.png"));
  Label* label = layer->add_child(Label::create(director, "Case 1", " Arial", 30));
  a->set_position(100, 100);
  world.frames(1);
  const std::set<TextureId> before{a->texture().id, missing->texture().id};
  // Taken after missing.png has been reported, so the later comparison sees only what the reload
  // itself logs.
  const std::size_t log_lines = world.log.lines.size();

  // The context is lost: the renderer forgets every name, then the engine rebuilds.
  director.invalidate_graphics_state();
  director.reload_default_shaders();
  director.reinit_primitives();
  director.reload_all_textures();
  director.restore_default_graphics();

  // a.png, the placeholder for missing.png and the label's text.
  EXPECT_EQ(world.renderer.live.size(), 3u);
  for (const Texture* t : {&a->texture(), &missing->texture()}) {
    EXPECT_FALSE(before.count(t->id)) << t->file << " kept a dead name";
    const auto* rec = world.renderer.texture(t->id);
    ASSERT_NE(rec, nullptr) << t->file;
    EXPECT_EQ(rec->width, t->width);
    EXPECT_EQ(rec->had_pixels, pixels());
  }
  EXPECT_EQ(a->content_size(), (Size{40, 30}));
  EXPECT_EQ(missing->content_size(), (Size{64, 64}));
  EXPECT_EQ(world.log.lines.size(), log_lines) << "a known bad file is not reported again";
  EXPECT_EQ(label->string(), "Case 1");

  // Drawing a frame also covers the label, whose texture id is not checked above: a quad still
  // carrying an old name would find no texture in the renderer.
  world.frames(1);
  std::set<TextureId> drawn;
  for (const DrawQuad& q : world.renderer.quads) drawn.insert(q.texture);
  for (TextureId id : drawn) EXPECT_NE(world.renderer.texture(id), nullptr) << "drew with a dead texture " << id;
  EXPECT_EQ(drawn.size(), 3u);
}

struct BadImage {
  const char* what;
  const char* file;
  std::string_view contents;  // empty: no file at all
};

TEST_P(TextureCacheTest, ABadImageLogsOnceAndDrawsAPlaceholder) {
  const BadImage cases[] = {
      {"missing", "gone.png", {}},
      {"not an image", "notes.png", "this is no picture"},
      {"empty", "empty.png", std::string_view("", 0)},
  };
  TestLayer* layer = run_test_scene(director);
  for (const BadImage& c : cases) {
    // The test is on the pointer, not the length. A default string_view has null data, so
    // "missing" writes nothing, while the "empty" case points at a real zero-length string and
    // gets a file of 0 bytes.
    if (c.contents.data() != nullptr) world.assets.write_file(c.file, c.contents);
    Sprite* s = layer->add_child(Sprite::create(director, c.file));
    layer->add_child(Sprite::create(director, c.file));
    s->set_image(c.file);
    // Three requests for the same name, two sprites and a set_image, must leave a single line.
    EXPECT_EQ(world.log.count_containing(std::string("\"") + c.file + "\""), 1) << c.what;
    EXPECT_TRUE(s->texture().placeholder) << c.what;
    EXPECT_EQ(s->content_size(), (Size{64, 64})) << c.what;
    const auto* rec = world.renderer.texture(s->texture().id);
    ASSERT_NE(rec, nullptr) << c.what;
    EXPECT_EQ(std::pair(rec->width, rec->height), std::pair(64, 64));
    if (pixels()) {
      // Visible: not one flat colour inside its frame, and a frame unlike the inside.
      ASSERT_EQ(rec->rgba.size(), 64u * 64u * 4u);
      // Four bytes per pixel in rows of 64: pixel (12, 4) starts at (4 * 64 + 12) * 4 = 1072.
      auto pixel = [&](int x, int y) {
        const auto at = rec->rgba.begin() + (y * 64 + x) * 4;
        return std::vector<std::uint8_t>(at, at + 4);
      };
      EXPECT_NE(pixel(4, 4), pixel(12, 4)) << c.what;
      EXPECT_NE(pixel(0, 4), pixel(4, 4)) << c.what;
      EXPECT_NE(pixel(0, 12), pixel(4, 12)) << c.what;
    }
  }
  const std::string& line = world.log.lines.front();
  EXPECT_NE(line.find("image: cannot load \"gone.png\""), std::string::npos) << line;
  world.frames(1);
  EXPECT_EQ(world.renderer.quads.size(), 6u);
  // Still once per run, also when a later scene asks again after the placeholder was released.
  director.replace_scene(scene_with({"a.png"}).scene);
  world.frames(1);
  // Shows that the placeholders really were released, so the next request for gone.png is a fresh
  // load and not a cache hit.
  ASSERT_EQ(cache().cached_count(), 1u);
  director.replace_scene(scene_with({"gone.png"}).scene);
  world.frames(1);
  // A failed load counts too: the file is tried again, but its log line is not repeated.
  EXPECT_EQ(cache().load_count("gone.png"), 2);
  EXPECT_EQ(world.log.count_containing("\"gone.png\""), 1);
  // One line for each of the three bad files; a.png and the second try at gone.png add none.
  EXPECT_EQ(world.log.lines.size(), 3u);
}

TEST(TextureCacheDecoding, ACorruptBodyBehindAValidHeaderIsCaughtWhenDecoding) {
  World world(true);
  // A real PNG cut short after its header.
  world.assets.write_png("whole.png", 16, 16);
  // The PNG signature takes 8 bytes and the IHDR chunk 25, so 40 bytes keep the header whole and
  // end 7 bytes into the next chunk, before any image data.
  world.assets.write_file("cut.png", world.assets.read_file("whole.png").substr(0, 40));
  // Declared after `world`, so it is destroyed first, while the director it was made with still
  // exists.
  Sprite s(world.director(), "cut.png");
  EXPECT_TRUE(s.texture().placeholder);
  EXPECT_EQ(s.content_size(), (Size{64, 64}));
  EXPECT_EQ(world.log.count_containing("\"cut.png\""), 1);
}

INSTANTIATE_TEST_SUITE_P(Renderers, TextureCacheTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           // Readable suffixes for the test names; gtest accepts only letters,
                           // digits and underscores here.
                           return info.param ? std::string("pixels") : std::string("sizes_only");
                         });

}  // namespace
}  // namespace dusk::test
