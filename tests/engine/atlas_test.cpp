// Atlas pages, the spare area for text, the budget of unused images and the decoding thread.
#include "engine/resources/atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/ports/file_arrivals.h"
#include "engine/resources/image_decoder.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "tests/engine/engine_fixture.h"

namespace dusk::test {
namespace {

// A 128 x 128 page: f1 (16 x 16) at its corner, f2 (8 x 8) beside it, text room below.
constexpr std::string_view kIndex =
    "page atlas-0.png 128 128\n"
    "spare 0 0 64 128 64\n"
    "frame f1.png 0 0 0 16 16 0\n"
    "frame f2.png 0 16 0 8 8 0\n";

void write_atlas(TempAssets& assets, std::string_view index = kIndex) {
  assets.write_png("atlas-0.png", 128, 128, 0x20c040ff);
  assets.write_file("atlas.index", index);
}

int atlas_lines(const RecordingLog& log) { return log.count_containing("atlas:"); }

class AtlasTest : public ::testing::TestWithParam<bool> {
 protected:
  AtlasTest() { write_atlas(world.assets); }
  World world{GetParam()};
  Director& director = world.director();
};

TEST_P(AtlasTest, FramesKeepTheirOwnSizeAndDrawFromOnePage) {
  TestLayer* layer = run_test_scene(director);
  Sprite* f1 = layer->add_child(Sprite::create(director, "f1.png"));
  Sprite* f2 = layer->add_child(Sprite::create(director, "f2.png"));
  layer->add_child(Sprite::create(director, "a.png"));  // loose, not in the index
  EXPECT_EQ(f1->content_size(), (Size{16, 16}));
  EXPECT_EQ(f2->content_size(), (Size{8, 8}));
  EXPECT_EQ(director.textures().load_count("atlas-0.png"), 1);
  EXPECT_EQ(director.textures().load_count("f1.png"), 0) << "a frame reads no loose file";
  world.frames(1);
  const auto& q = world.renderer.quads;
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[0].texture, q[1].texture);
  EXPECT_NE(q[0].texture, q[2].texture);
  // f2's rectangle of the page: u 16..24 of 128, v 0..8 (top row first), corners bl br tl tr.
  EXPECT_FLOAT_EQ(q[1].uv[0].x, 16.0f / 128);
  EXPECT_FLOAT_EQ(q[1].uv[0].y, 8.0f / 128);
  EXPECT_FLOAT_EQ(q[1].uv[3].x, 24.0f / 128);
  EXPECT_FLOAT_EQ(q[1].uv[3].y, 0.0f);
  const auto* page = world.renderer.texture(q[0].texture);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(std::pair(page->width, page->height), std::pair(128, 128));
  EXPECT_EQ(atlas_lines(world.log), 0);
}

TEST_P(AtlasTest, ALooseFileOtherThanThePackedOneWins) {
  // f1 was packed from a file of 0 bytes by the index: any real f1.png differs and wins.
  world.assets.write_png("f1.png", 20, 10);
  // f2 recorded with the size of the loose file beside it: the same file, the frame serves.
  world.assets.write_png("f2.png", 8, 8);
  const auto bytes = std::filesystem::file_size(world.assets.dir() / "f2.png");
  std::string index(kIndex);
  index.replace(index.rfind(" 0\n"), 3, " " + std::to_string(bytes) + "\n");
  write_atlas(world.assets, index);
  Sprite f1(director, "f1.png"), f2(director, "f2.png");
  EXPECT_EQ(f1.content_size(), (Size{20, 10}));
  EXPECT_EQ(f1.texture().page, nullptr);
  EXPECT_EQ(director.textures().load_count("f1.png"), 1);
  EXPECT_NE(f2.texture().page, nullptr);
  EXPECT_EQ(director.textures().load_count("f2.png"), 0);
}

TEST_P(AtlasTest, TextDrawsFromThePageSpareAreaAndBatchesWithIt) {
  TestLayer* layer = run_test_scene(director);
  layer->add_child(Sprite::create(director, "f1.png"));
  Label* a = layer->add_child(Label::create(director, "Time:", " Arial", 20));
  Label* b = layer->add_child(Label::create(director, "12", " Arial", 20));
  world.frames(1);
  const auto& q = world.renderer.quads;
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[0].texture, q[1].texture);
  EXPECT_EQ(q[1].texture, q[2].texture);
  // Each in a rectangle of its own inside the spare area.
  EXPECT_NE(a->texture().frame_x, b->texture().frame_x);
  EXPECT_GE(a->texture().frame_y, 64);
  if (GetParam()) {
    // The text's own pixels are on the page where its frame says.
    const auto* page = world.renderer.texture(q[0].texture);
    ASSERT_NE(page, nullptr);
    const Texture& t = a->texture();
    int covered = 0;
    for (int y = 0; y < t.height; ++y)
      for (int x = 0; x < t.width; ++x) {
        const std::size_t at = (static_cast<std::size_t>(t.frame_y + y) * 128 + t.frame_x + x) * 4;
        EXPECT_EQ(page->rgba[at + 3], t.pixels[(static_cast<std::size_t>(y) * t.width + x) * 4 + 3]);
        covered += page->rgba[at + 3] > 0;
      }
    EXPECT_GT(covered, 0);
  }
}

struct BadAtlas {
  const char* what;
  std::string index;
  bool page_missing;
};

TEST_P(AtlasTest, ABadAtlasFallsBackToLooseFilesWithOneLogLine) {
  const BadAtlas cases[] = {
      {"garbage index", "page atlas-0.png 128\nframe f1.png", false},
      {"frame outside its page", "page atlas-0.png 128 128\nframe f1.png 0 120 0 16 16 0\n", false},
      {"page of another size", "page atlas-0.png 256 128\nframe f1.png 0 0 0 16 16 0\n", false},
      {"page missing", std::string(kIndex), true},
  };
  for (const BadAtlas& c : cases) {
    World w(GetParam());
    write_atlas(w.assets, c.index);
    if (c.page_missing) w.assets.remove("atlas-0.png");
    w.assets.write_png("f1.png", 16, 16);
    Sprite loose(w.director(), "f1.png");
    Sprite again(w.director(), "f2.png");  // in no loose file either: the usual placeholder
    EXPECT_EQ(atlas_lines(w.log), 1) << c.what;
    EXPECT_EQ(loose.texture().page, nullptr) << c.what;
    EXPECT_FALSE(loose.texture().placeholder) << c.what;
    EXPECT_TRUE(again.texture().placeholder) << c.what;
  }
}

// A page whose header reads but whose pixels do not (a truncated file) is one more atlas
// fault: its frames and the text in its spare area come from their own files, not the
// checkerboard, on the main thread and through the worker alike.
TEST(AtlasPage, APageThatDoesNotDecodeFallsBackToTheLooseFiles) {
  for (const bool worker : {false, true}) {
    SCOPED_TRACE(worker ? "decoded on the worker" : "decoded at once");
    World w(true);
    write_atlas(w.assets);
    w.assets.write_file("atlas-0.png", w.assets.read_file("atlas-0.png").substr(0, 60));
    w.assets.write_png("f1.png", 16, 16, 0x112233ff);
    w.assets.write_png("f2.png", 8, 8, 0x445566ff);
    TextureCache& cache = w.director().textures();
    cache.set_decoding_thread(worker);
    TestLayer* layer = run_test_scene(w.director());
    Sprite* f1 = layer->add_child(Sprite::create(w.director(), "f1.png"));
    const TexturePtr text = cache.create_generated(4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 0xff));
    cache.finish_decoding();
    Sprite* f2 = layer->add_child(Sprite::create(w.director(), "f2.png"));
    cache.finish_decoding();
    for (const Sprite* s : {f1, f2}) {
      EXPECT_EQ(s->texture().page, nullptr);
      EXPECT_FALSE(s->texture().placeholder);
      EXPECT_FALSE(s->texture().pending);
    }
    EXPECT_EQ(text->page, nullptr) << "the text left the broken page";
    EXPECT_EQ(w.log.count_containing("atlas: cannot decode page \"atlas-0.png\""), 1);
    EXPECT_EQ(w.log.count_containing("its images load as loose files"), 1);
    w.frames(1);
    ASSERT_EQ(w.renderer.quads.size(), 2u);
    const auto* first = w.renderer.texture(w.renderer.quads[0].texture);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(first->rgba.begin(), first->rgba.begin() + 4),
              (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0xff}));
    cache.set_decoding_thread(false);
  }
}

INSTANTIATE_TEST_SUITE_P(Renderers, AtlasTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Pixels" : "SizesOnly"; });

TEST(AtlasIndex, ReadsWhatTheGeneratorWritesAndRejectsMalformedLines) {
  AtlasIndex index;
  index.pages = {{"atlas-0.png", 256, 128}, {"atlas-1.png", 64, 64}};
  index.frames["x.png"] = {1, 2, 3, 40, 50, 999};
  index.spares = {{0, 0, 64, 256, 64}};
  std::string error;
  const auto back = parse_atlas_index(format_atlas_index(index), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->pages.size(), 2u);
  EXPECT_EQ(back->frames.at("x.png").file_bytes, 999u);
  EXPECT_EQ(back->frames.at("x.png").height, 50);
  EXPECT_EQ(back->spares.size(), 1u);

  const char* bad[] = {
      "",                                                                      // no pages
      "page a.png 0 10\n",                                                     // empty page
      "page a.png 10 10\nframe x.png 1 0 0 1 1 0\n",                           // unknown page
      "page a.png 10 10\nframe x.png 0 5 5 6 1 0\n",                           // outside
      "page a.png 10 10\nframe x.png 0 0 0 1 1 0\nframe x.png 0 0 0 1 1 0\n",  // twice
      "page a.png 10 10\nframe x.png 0 -1 0 1 1 0\n",                          // negative
      "page a.png 10 10\nspare 0 0 0 11 1\n",                                  // spare outside
      "page a.png 10 10\nsprite x.png\n",                                      // unknown line
  };
  for (const char* text : bad) EXPECT_FALSE(parse_atlas_index(text, &error)) << text;
}

TEST(SpareAllocator, FreedRectanglesAreReusedAndMergeAgain) {
  SpareAllocator spare(0, 100, 100, 40, 20);  // two rows of 20
  const auto a = spare.allocate(60, 10), b = spare.allocate(40, 20), c = spare.allocate(50, 15);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->y, 100);
  EXPECT_EQ(b->x, 60);
  EXPECT_EQ(c->y, 120) << "the first row is full";
  EXPECT_FALSE(spare.allocate(60, 5)) << "no row has 60 free";
  EXPECT_FALSE(spare.allocate(10, 21)) << "taller than any row";
  spare.release(*b);
  spare.release(*a);
  EXPECT_EQ(spare.allocate(100, 20)->x, 0) << "the freed spans merged into the whole row";
  spare.release({0, 100, 100, 20});
  spare.release(*c);
  EXPECT_EQ(spare.free_pixels(), 100 * 40);
}

TEST(TextureBudget, UnusedImagesStayWhileTheyFitLeastRecentlyUsedGoFirst) {
  World world;
  TextureCache& cache = world.director().textures();
  // a.png 40x30 (4,800 bytes), b.png 64x48 (12,288), c.png 20x20 (1,600).
  cache.set_budget_mib(14000.0 / (1024 * 1024));
  auto scene_of = [&](std::string_view image) {
    MadeScene made = make_scene(world.director());
    made.layer->add_child(Sprite::create(world.director(), image));
    return std::move(made.scene);
  };
  world.director().run_with_scene(scene_of("a.png"));
  for (std::string_view next : {"b.png", "c.png", "a.png"}) {
    world.director().replace_scene(scene_of(next));
    world.frames(1);
  }
  // After c: a (older) and b fit 17,088 > 14,000, so a went; coming back to a read it again.
  EXPECT_EQ(cache.load_count("a.png"), 2);
  EXPECT_EQ(cache.load_count("b.png"), 1);
  // c comes back without a read; at that swap b, the least recently used, goes to fit.
  world.director().replace_scene(scene_of("c.png"));
  world.frames(1);
  EXPECT_EQ(cache.load_count("c.png"), 1) << "kept within the budget";
  EXPECT_LE(cache.cached_bytes(), 14000u + 1600u);
}

TEST(DecodingThread, AScreenLaysOutAtOnceAndItsImagesFollow) {
  World world(true);
  world.assets.write_png("whole.png", 16, 16, 0x336699ff);
  world.assets.write_file("cut.png", world.assets.read_file("whole.png").substr(0, 40));
  TextureCache& cache = world.director().textures();
  cache.set_decoding_thread(true);
  TestLayer* layer = run_test_scene(world.director());
  Sprite* whole = layer->add_child(Sprite::create(world.director(), "whole.png"));
  Sprite* cut = layer->add_child(Sprite::create(world.director(), "cut.png"));
  // Sizes from the headers, before any pixel is decoded.
  EXPECT_EQ(whole->content_size(), (Size{16, 16}));
  EXPECT_EQ(cut->content_size(), (Size{16, 16}));
  cache.finish_decoding();
  world.frames(1);
  ASSERT_EQ(world.renderer.quads.size(), 2u);
  const auto* rec = world.renderer.texture(world.renderer.quads[0].texture);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(std::vector<std::uint8_t>(rec->rgba.begin(), rec->rgba.begin() + 4),
            (std::vector<std::uint8_t>{0x33, 0x66, 0x99, 0xff}));
  // The body that does not decode is found on the worker: logged once, drawn as the checkerboard.
  EXPECT_TRUE(cut->texture().placeholder);
  EXPECT_EQ(world.log.count_containing("\"cut.png\""), 1);
  // Until the worker is done nothing half-made is drawn: a sprite whose pixels are on their way
  // is left out of the frame, never drawn with a blank texture.
  Sprite* late = layer->add_child(Sprite::create(world.director(), "b.png"));
  EXPECT_TRUE(late->texture().pending || late->texture().id != 0);
  world.frames(1);
  for (const DrawQuad& q : world.renderer.quads) EXPECT_NE(q.texture, 0u);
  cache.set_decoding_thread(false);
  EXPECT_FALSE(late->texture().pending);
}

TEST(DecodingThread, AHeldWorkerDecodesNothingUntilSomeoneWaitsForIt) {
  World world(true);
  world.assets.write_png("a.png", 8, 8, 0x102030ff);
  TextureCache& cache = world.director().textures();
  cache.set_decoding_thread(true);
  cache.hold_decoding(true);
  TestLayer* layer = run_test_scene(world.director());
  Sprite* a = layer->add_child(Sprite::create(world.director(), "a.png"));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  world.frames(3);
  EXPECT_EQ(cache.decoding_count(), 1u);
  EXPECT_TRUE(a->texture().pending);
  EXPECT_TRUE(world.renderer.quads.empty());
  // Waiting overrides the hold, so a host that must show a frame whole never hangs on it.
  cache.finish_decoding();
  EXPECT_EQ(cache.decoding_count(), 0u);
  EXPECT_FALSE(a->texture().pending);
  cache.set_decoding_thread(false);
}

TEST(DecodingThread, ImagesOfAScreenLeftBeforeTheyArriveAreNotDecoded) {
  World world(true);
  constexpr int kImages = 24;
  for (int i = 0; i < kImages; ++i) world.assets.write_png("i" + std::to_string(i) + ".png", 128, 128, 0x804020ff);
  TextureCache& cache = world.director().textures();
  cache.set_decoding_thread(true);
  cache.hold_decoding(true);  // the worker reaches none of them before the screen is left
  MadeScene left = make_scene(world.director());
  for (int i = 0; i < kImages; ++i)
    left.layer->add_child(Sprite::create(world.director(), "i" + std::to_string(i) + ".png"));
  world.director().run_with_scene(std::move(left.scene));
  MadeScene next = make_scene(world.director());
  next.layer->add_child(Sprite::create(world.director(), "b.png"));
  world.director().replace_scene(std::move(next.scene));
  world.frames(1);
  // Whatever the worker had not reached is dropped at the swap; only the new screen waits.
  EXPECT_EQ(cache.decoding_count(), 1u);
  // An image asked for again is decoded afresh.
  Sprite* again = next.layer->add_child(Sprite::create(world.director(), "i0.png"));
  cache.finish_decoding();
  EXPECT_EQ(cache.decoding_count(), 0u);
  ASSERT_FALSE(again->texture().pending);
  EXPECT_FALSE(again->texture().placeholder);
  const auto* rec = world.renderer.texture(again->texture().id);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(std::vector<std::uint8_t>(rec->rgba.begin(), rec->rgba.begin() + 4),
            (std::vector<std::uint8_t>{0x80, 0x40, 0x20, 0xff}));
  EXPECT_EQ(world.log.count_containing("image:"), 0);
}

TEST(ImageDecoderCancel, DroppedFilesNeverArriveAndTheRestDo) {
  TempAssets assets;
  std::vector<std::uint64_t> tickets;
  ImageDecoder decoder;
  decoder.set_held(true);
  for (int i = 0; i < 16; ++i) {
    assets.write_png("d" + std::to_string(i) + ".png", 64, 64, 0x102030ff);
    tickets.push_back(decoder.submit((assets.dir() / ("d" + std::to_string(i) + ".png")).string(), ImageLimits{}));
  }
  const std::vector<std::uint64_t> odd = {tickets[1], tickets[3], tickets[5], tickets[7], tickets[9], tickets[15]};
  EXPECT_EQ(decoder.cancel(odd), odd.size());
  EXPECT_EQ(decoder.cancel(odd), 0u) << "dropped twice";
  decoder.wait_idle();  // returns although dropped files never run
  const auto results = decoder.take_finished();
  ASSERT_EQ(results.size(), tickets.size() - odd.size());
  for (const auto& r : results) {
    EXPECT_TRUE(r.image.has_value()) << r.error;
    EXPECT_EQ(std::count(odd.begin(), odd.end(), r.ticket), 0) << "a dropped file arrived after all";
  }
}

TEST(DecodingThread, AContextRestoreRedecodesWhatIsShownAtOnceAndTheCachedRestOnTheWorker) {
  World world(true);
  write_atlas(world.assets);
  world.assets.write_png("shown.png", 12, 12, 0x445566ff);
  world.assets.write_png("kept.png", 10, 10);
  TextureCache& cache = world.director().textures();
  cache.set_decoding_thread(true);
  cache.set_budget_mib(1);
  // kept.png and the page (through f1) were shown by the first screen and stay cached.
  TestLayer* first = run_test_scene(world.director());
  first->add_child(Sprite::create(world.director(), "kept.png"));
  first->add_child(Sprite::create(world.director(), "f1.png"));
  cache.finish_decoding();
  world.frames(1);
  MadeScene second = make_scene(world.director());
  Sprite* shown = second.layer->add_child(Sprite::create(world.director(), "shown.png"));
  world.director().replace_scene(std::move(second.scene));
  world.frames(1);
  cache.finish_decoding();

  world.renderer.invalidate_state();
  world.director().reload_all_textures();
  EXPECT_FALSE(shown->texture().pending);
  EXPECT_NE(world.renderer.texture(shown->texture().id), nullptr) << "the shown image is in the new context";
  EXPECT_EQ(cache.decoding_count(), 2u) << "kept.png and the page went to the worker";
  cache.finish_decoding();
  for (const char* file : {"shown.png", "kept.png", "atlas-0.png"}) EXPECT_EQ(cache.load_count(file), 2) << file;
  // Both arrived in the new context: the first screen comes back without reading a file.
  MadeScene again = make_scene(world.director());
  again.layer->add_child(Sprite::create(world.director(), "kept.png"));
  again.layer->add_child(Sprite::create(world.director(), "f1.png"));
  world.director().replace_scene(std::move(again.scene));
  world.frames(1);
  EXPECT_EQ(cache.decoding_count(), 0u);
  ASSERT_EQ(world.renderer.quads.size(), 2u);
  for (const DrawQuad& q : world.renderer.quads) EXPECT_NE(world.renderer.texture(q.texture), nullptr);
  EXPECT_EQ(cache.load_count("kept.png"), 2);
  EXPECT_EQ(cache.load_count("atlas-0.png"), 2);
  cache.set_decoding_thread(false);
}

// ---- files that reach the folder while the game runs (the browser page fetches them)

// The page's loader in small: what is on its way and what screens asked for, in order.
struct LateFiles final : FileArrivals {
  std::set<std::string> coming;
  std::vector<std::string> asked;
  bool on_its_way(const std::string& file) override { return coming.contains(file); }
  void wanted(const std::string& file) override { asked.push_back(file); }
};

// A cache on the worker over a folder whose index knows the late files' sizes; the atlas's
// page and late.png are not there yet.
struct LateWorld {
  LateWorld() {
    files.coming = {"late.png", "atlas-0.png", "never.png"};
    cache.set_decoding_thread(true);
    cache.set_file_arrivals(&files);
  }
  ~LateWorld() { cache.set_decoding_thread(false); }
  // The host's side of an arrival: the file is in the folder, then the cache is told.
  void arrive(const std::string& file, int w, int h, std::uint32_t rgba) {
    world.assets.write_png(file, w, h, rgba);
    files.coming.erase(file);
    cache.file_arrived(file);
  }
  const RecordingRenderer::TextureRecord* drawn(const Texture& t) {
    return t.drawable() ? world.renderer.texture(t.draw_id()) : nullptr;
  }
  World world{true};
  LateFiles files;
  // Made once the index is in the folder, as the cache reads it at start.
  std::unique_ptr<TextureCache> owned = [this] {
    world.assets.write_file("image-sizes.txt", "late.png 24 12\nf1.png 16 16\nf2.png 8 8\nnever.png 10 6\n");
    world.assets.write_file("atlas.index", kIndex);
    return std::make_unique<TextureCache>(world.renderer, world.log, world.assets.dir().string());
  }();
  TextureCache& cache = *owned;
};

TEST(FilesArriving, AScreenLaysOutAtOnceAndEachImageIsDrawnWhenItsFileComes) {
  LateWorld w;
  TexturePtr late = w.cache.get("late.png");
  TexturePtr f1 = w.cache.get("f1.png");
  TexturePtr f2 = w.cache.get("f2.png");
  TexturePtr never = w.cache.get("never.png");
  TexturePtr here = w.cache.get("a.png");
  // Sizes from the index, nothing read, nothing taken for missing; each file asked for once.
  EXPECT_EQ((std::pair{late->width, late->height}), (std::pair{24, 12}));
  EXPECT_EQ((std::pair{f2->width, f2->height}), (std::pair{8, 8}));
  EXPECT_EQ(w.files.asked, (std::vector<std::string>{"late.png", "atlas-0.png", "never.png"}));
  w.cache.finish_decoding();  // does not wait for files that are not here
  EXPECT_NE(w.drawn(*here), nullptr);
  for (const TexturePtr& t : {late, f1, f2, never}) {
    EXPECT_EQ(w.drawn(*t), nullptr) << t->file;
    EXPECT_FALSE(t->placeholder) << t->file;
  }
  EXPECT_EQ(w.cache.decoding_count(), 3u) << "late.png, never.png and the page both frames wait for";
  EXPECT_EQ(w.cache.load_count("late.png") + w.cache.load_count("atlas-0.png"), 0);
  EXPECT_EQ(w.world.log.lines, std::vector<std::string>{});

  w.arrive("late.png", 24, 12, 0x102030ff);
  w.arrive("atlas-0.png", 128, 128, 0x20c040ff);
  w.cache.file_failed("never.png", "cannot fetch assets/never.png (404)");
  w.cache.finish_decoding();
  const auto* rec = w.drawn(*late);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(std::vector<std::uint8_t>(rec->rgba.begin(), rec->rgba.begin() + 4),
            (std::vector<std::uint8_t>{0x10, 0x20, 0x30, 0xff}));
  EXPECT_NE(w.drawn(*f1), nullptr);
  EXPECT_EQ(f1->draw_id(), f2->draw_id()) << "both frames draw from the one page";
  EXPECT_TRUE(never->placeholder);
  EXPECT_EQ((std::pair{never->width, never->height}), (std::pair{10, 6}));
  EXPECT_EQ(w.world.log.count_containing(
                "image: cannot load \"never.png\" (cannot fetch assets/never.png (404)); drawing a 10x6 placeholder"),
            1);
  EXPECT_EQ(w.cache.decoding_count(), 0u);
  EXPECT_EQ(w.cache.load_count("late.png"), 1);
}

TEST(FilesArriving, WhatComesWrongOrFailsFallsBackAsADamagedFileDoes) {
  // A file that comes at another size than its screen was laid out at is one more damaged
  // image; a page that cannot be fetched is one more broken page: its frames load loose.
  LateWorld w;
  TexturePtr late = w.cache.get("late.png");
  TexturePtr f1 = w.cache.get("f1.png");
  w.world.assets.write_png("f1.png", 16, 16, 0x445566ff);  // what a broken page's frames fall back to
  w.arrive("late.png", 30, 30, 0x102030ff);
  w.cache.file_failed("atlas-0.png", "cannot fetch assets/atlas-0.png (Failed to fetch)");
  w.cache.finish_decoding();
  EXPECT_TRUE(late->placeholder);
  EXPECT_EQ((std::pair{late->width, late->height}), (std::pair{24, 12}));
  EXPECT_EQ(w.world.log.count_containing("\"late.png\" (its pixels are not the size it was laid out at)"), 1);
  EXPECT_EQ(f1->page, nullptr);
  EXPECT_FALSE(f1->placeholder);
  EXPECT_NE(w.drawn(*f1), nullptr);
  EXPECT_EQ(w.world.log.count_containing("atlas: cannot decode page \"atlas-0.png\" (cannot fetch"), 1);
}

TEST(FilesArriving, AScreenWaitsOnlyForFilesOfImagesItHolds) {
  LateWorld w;
  TexturePtr late = w.cache.get("late.png");
  TexturePtr f1 = w.cache.get("f1.png");
  TexturePtr f2 = w.cache.get("f2.png");
  EXPECT_EQ(w.cache.files_awaited_in_use(), 2u);
  late.reset();  // kept by the cache alone
  f1.reset();
  EXPECT_EQ(w.cache.files_awaited_in_use(), 1u) << "f2 still holds the page";
  f2.reset();
  EXPECT_EQ(w.cache.files_awaited_in_use(), 0u);
  // Text drawn into the page's spare area holds it too.
  TexturePtr text = w.cache.create_generated(4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 0xff));
  ASSERT_NE(text->page, nullptr);
  EXPECT_EQ(w.cache.files_awaited_in_use(), 1u);
  w.arrive("atlas-0.png", 128, 128, 0x20c040ff);
  EXPECT_EQ(w.cache.files_awaited_in_use(), 0u);
}

TEST(FilesArriving, AnImageLetGoOrAContextLostWhileItsFileIsOnItsWay) {
  LateWorld w;
  // Let go before it came: the file still arrives, and nothing is decoded for it.
  w.cache.get("late.png");
  w.cache.release_unused();
  EXPECT_EQ(w.cache.decoding_count(), 0u);
  w.arrive("late.png", 24, 12, 0x102030ff);
  w.cache.finish_decoding();
  EXPECT_EQ(w.cache.load_count("late.png"), 0);
  // A context lost while the page is on its way: the page still waits, then draws in the new one.
  TexturePtr f1 = w.cache.get("f1.png");
  w.world.renderer.invalidate_state();
  w.cache.reload_all();
  EXPECT_EQ(w.drawn(*f1), nullptr);
  w.arrive("atlas-0.png", 128, 128, 0x20c040ff);
  w.cache.finish_decoding();
  ASSERT_NE(w.drawn(*f1), nullptr);
  EXPECT_EQ(w.cache.load_count("atlas-0.png"), 1);
}

// ---- uploads within a budget a frame

// Every row different, so a strip sent to the wrong rows shows.
std::vector<std::uint8_t> row_pattern(int width, int height) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4];
      p[0] = static_cast<std::uint8_t>(y * 5);
      p[1] = static_cast<std::uint8_t>(x);
      p[2] = 7;
      p[3] = static_cast<std::uint8_t>(x % 3 ? 255 : 90);
    }
  return px;
}

// Frames until the worker's pixels reach the renderer (its first strip), at most a few seconds.
bool frames_until_uploading(World& world, const Texture& tex) {
  for (int i = 0; i < 5000 && tex.id == 0; ++i) {
    world.frames(1);
    if (tex.id == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return tex.id != 0;
}

// Rows of the texture the renderer holds that equal the image's, counted from the top.
int rows_matching(const RecordingRenderer::TextureRecord& rec, const std::vector<std::uint8_t>& px, int width) {
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  int n = 0;
  while (static_cast<std::size_t>(n + 1) * row <= rec.rgba.size() &&
         std::equal(px.begin() + static_cast<std::ptrdiff_t>(n * row), px.begin() + static_cast<std::ptrdiff_t>((n + 1) * row),
                    rec.rgba.begin() + static_cast<std::ptrdiff_t>(n * row)))
    ++n;
  return n;
}

TEST(UploadBudget, ABigImageArrivesAStripAFrameAndIsDrawnOnlyWhole) {
  struct Case {
    int width;
    std::size_t budget_kib;
    int rows_a_frame;  // 0: the whole image in one upload
  };
  const Case cases[] = {
      {256, 8, 8},  // 1 KiB rows: eight a frame
      {512, 1, 1},  // a row over the budget still goes, one a frame
      {256, 0, 0},  // no budget: at once, as without one
      {64, 16, 0},  // an image within the budget: at once, never as strips
  };
  constexpr int kHeight = 40;
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.width << " px wide, " << k.budget_kib << " KiB a frame");
    World world(true);
    const std::vector<std::uint8_t> px = row_pattern(k.width, kHeight);
    world.assets.write_png("big.png", k.width, kHeight, px);
    TextureCache& cache = world.director().textures();
    cache.set_decoding_thread(true);
    cache.set_upload_budget_kib(k.budget_kib);
    TestLayer* layer = run_test_scene(world.director());
    Sprite* big = layer->add_child(Sprite::create(world.director(), "big.png"));
    ASSERT_TRUE(frames_until_uploading(world, big->texture()));
    const TextureId id = big->texture().id;
    const auto* rec = world.renderer.texture(id);
    ASSERT_NE(rec, nullptr);
    if (k.rows_a_frame == 0) {
      EXPECT_FALSE(big->texture().pending);
      EXPECT_TRUE(rec->had_pixels);
      EXPECT_EQ(world.renderer.allocations, 0);
      EXPECT_EQ(rows_matching(*rec, px, k.width), kHeight);
    } else {
      EXPECT_FALSE(rec->had_pixels) << "storage made without sending a blank image";
      EXPECT_EQ(world.renderer.allocations, 1);
      int frames = 1;
      while (big->texture().pending) {
        EXPECT_EQ(rows_matching(*rec, px, k.width), frames * k.rows_a_frame);
        for (const DrawQuad& q : world.renderer.quads) EXPECT_NE(q.texture, id) << "drawn half-uploaded";
        world.frames(1);
        ++frames;
        ASSERT_LE(frames, kHeight) << "the strips do not end";
      }
      EXPECT_EQ(frames, (kHeight + k.rows_a_frame - 1) / k.rows_a_frame);
      EXPECT_EQ(big->texture().id, id) << "one texture, filled in place";
      EXPECT_EQ(rows_matching(*rec, px, k.width), kHeight);
    }
    EXPECT_EQ(cache.decoding_count(), 0u);
    world.frames(1);
    ASSERT_EQ(world.renderer.quads.size(), 1u);
    EXPECT_EQ(world.renderer.quads[0].texture, id);
    cache.set_decoding_thread(false);
  }
}

TEST(UploadBudget, ImagesWaitInArrivalOrderAndAWaitForTheWorkerSendsTheRestAtOnce) {
  World world(true);
  const std::vector<std::uint8_t> px = row_pattern(256, 40);
  world.assets.write_png("big.png", 256, 40, px);
  TextureCache& cache = world.director().textures();
  cache.set_decoding_thread(true);
  cache.set_upload_budget_kib(4);
  TestLayer* layer = run_test_scene(world.director());
  Sprite* big = layer->add_child(Sprite::create(world.director(), "big.png"));
  Sprite* small = layer->add_child(Sprite::create(world.director(), "c.png"));  // 1.6 KB, asked second
  ASSERT_TRUE(frames_until_uploading(world, big->texture()));
  EXPECT_TRUE(big->texture().pending);
  EXPECT_TRUE(small->texture().pending) << "behind the big one";
  EXPECT_EQ(cache.decoding_count(), 2u);
  cache.finish_decoding();
  EXPECT_FALSE(big->texture().pending);
  EXPECT_FALSE(small->texture().pending);
  EXPECT_EQ(cache.decoding_count(), 0u);
  EXPECT_EQ(rows_matching(*world.renderer.texture(big->texture().id), px, 256), 40);
  cache.set_decoding_thread(false);
}

TEST(UploadBudget, AContextLostMidwayGetsTheWholeImageFromThePixelsKept) {
  World world(true);
  const std::vector<std::uint8_t> px = row_pattern(256, 40);
  world.assets.write_png("big.png", 256, 40, px);
  TextureCache& cache = world.director().textures();
  cache.set_decoding_thread(true);
  cache.set_upload_budget_kib(8);
  TestLayer* layer = run_test_scene(world.director());
  Sprite* big = layer->add_child(Sprite::create(world.director(), "big.png"));
  ASSERT_TRUE(frames_until_uploading(world, big->texture()));
  world.frames(1);  // two strips of five in the old context
  ASSERT_TRUE(big->texture().pending);
  world.renderer.invalidate_state();
  world.director().reload_all_textures();
  EXPECT_EQ(big->texture().id, 0u) << "the old context's name is forgotten";
  for (int i = 0; i < 5; ++i) world.frames(1);
  EXPECT_FALSE(big->texture().pending);
  const auto* rec = world.renderer.texture(big->texture().id);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rows_matching(*rec, px, 256), 40) << "every row again, not only the last three strips";
  EXPECT_EQ(cache.load_count("big.png"), 1) << "read once; the strips came from the pixels kept";
  cache.set_decoding_thread(false);
}

TEST(UploadBudget, AScreenLeftMidwaySendsNoMoreAndLetsThePixelsGo) {
  World world(true);
  world.assets.write_png("big.png", 256, 40, row_pattern(256, 40));
  TextureCache& cache = world.director().textures();
  cache.set_decoding_thread(true);
  cache.set_upload_budget_kib(8);
  TestLayer* layer = run_test_scene(world.director());
  Sprite* big = layer->add_child(Sprite::create(world.director(), "big.png"));
  ASSERT_TRUE(frames_until_uploading(world, big->texture()));
  const TextureId id = big->texture().id;
  MadeScene next = make_scene(world.director());
  world.director().replace_scene(std::move(next.scene));
  world.frames(1);
  EXPECT_EQ(cache.decoding_count(), 0u);
  EXPECT_NE(std::find(world.renderer.destroyed.begin(), world.renderer.destroyed.end(), id),
            world.renderer.destroyed.end());
  const int updates = world.renderer.updates;
  world.frames(5);
  EXPECT_EQ(world.renderer.updates, updates);
  cache.set_decoding_thread(false);
}

}  // namespace
}  // namespace dusk::test
