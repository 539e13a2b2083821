/*
 * Checks text labels from font name to drawn pixels. A label takes its font through the director's
 * font cache, measures its text into a content size, and after a frame appears as one quad whose
 * texture the recording renderer can look up. The LabelTest cases run twice, with a World made
 * with false and with true, and covered pixels are counted only in worlds made with true. Cases
 * that damage the font file build their own World and change the file before the first label asks
 * for it.
 */
#include "engine/scene/label.h"

#include <gtest/gtest.h>

#include "engine/resources/font.h"
#include "tests/engine/engine_fixture.h"

namespace dusk::test {
namespace {

// Number of pixels with any coverage in a label's texture.
int covered_pixels(const RecordingRenderer& r, TextureId id) {
  // -1 tells a texture the renderer does not know from one that is fully transparent, which gives
  // 0. Both fail the lower bounds the tests set.
  const auto* rec = r.texture(id);
  if (!rec) return -1;
  int n = 0;
  // Starts at 3 because alpha is the fourth byte of an RGBA pixel: a buffer of two pixels, 8
  // bytes, is read at 3 and 7.
  for (std::size_t i = 3; i < rec->rgba.size(); i += 4) n += rec->rgba[i] > 0;
  return n;
}

TEST(FontNames, ArialAndItsSpellingsResolveToLiberationSans) {
  struct Case {
    std::string_view name;
    std::string_view file;
  };
  constexpr Case kCases[] = {
      {" Arial", "LiberationSans-Regular.ttf"},    {"Arial", "LiberationSans-Regular.ttf"},
      {"  arial  ", "LiberationSans-Regular.ttf"}, {"Other.ttf", "Other.ttf"},
      {" fonts/Mono.TTF", "fonts/Mono.TTF"},
  };
  for (const Case& c : kCases) EXPECT_EQ(FontCache::file_for(c.name), c.file) << "'" << c.name << "'";
}

class LabelTest : public ::testing::TestWithParam<bool> {
 protected:
  // Members are initialised in the order they are declared, and director and layer are each built
  // from the one above, so the order must stay.
  World world{GetParam()};
  Director& director = world.director();
  TestLayer* layer = run_test_scene(director);
};

TEST_P(LabelTest, ArialLoadsTheShippedTrueTypeFace) {
  Label* l = layer->add_child(Label::create(director, "Case 1", " Arial", 32));
  EXPECT_FALSE(director.fonts().get(" Arial").built_in());
  // The streamed front() is evaluated only when the check fails, so it never runs on an empty log.
  EXPECT_TRUE(world.log.lines.empty()) << world.log.lines.front();
  EXPECT_EQ(l->describe(), "text=\"Case 1\"");
  // Liberation Sans: a 32 px line is about 37 px high.
  EXPECT_NEAR(l->content_size().height, 37, 2);
}

TEST_P(LabelTest, ContentSizeGrowsWithTheTextAndFollowsSetString) {
  float last_width = 0;
  // Each text extends the one before it, so the width must grow strictly. Starting last_width at 0
  // makes the first text prove a positive width too.
  for (std::string_view text : {"1", "12", "12:", "12:3", "12:34", "12:34 left"}) {
    Label l(director, text, " Arial", 24);
    EXPECT_GT(l.content_size().width, last_width) << text;
    EXPECT_GT(l.content_size().height, 0) << text;
    last_width = l.content_size().width;
  }
  Label small(director, "Time", " Arial", 20);
  Label big(director, "Time", " Arial", 40);
  EXPECT_GT(big.content_size().height, small.content_size().height * 1.8f);
  EXPECT_GT(big.content_size().width, small.content_size().width * 1.8f);

  Label* l = layer->add_child(Label::create(director, "2:00", " Arial", 30));
  // Copied before set_string, so the old size is still there to compare with.
  const Size before = l->content_size();
  l->set_string("1:59 remaining");
  EXPECT_EQ(l->string(), "1:59 remaining");
  EXPECT_GT(l->content_size().width, before.width);
  EXPECT_EQ(l->content_size().height, before.height);
  world.frames(1);
  ASSERT_EQ(world.renderer.quads.size(), 1u);
  const auto* rec = world.renderer.texture(world.renderer.quads[0].texture);
  ASSERT_NE(rec, nullptr);
  EXPECT_NEAR(rec->width, l->content_size().width, 1);
}

TEST(LabelPixels, RendersTextCoverageIntoItsTexture) {
  World world(true);
  TestLayer* layer = run_test_scene(world.director());
  Label* l = layer->add_child(Label::create(world.director(), "Hidden objects", " Arial", 28));
  world.frames(1);
  ASSERT_EQ(world.renderer.quads.size(), 1u);
  const int covered = covered_pixels(world.renderer, world.renderer.quads[0].texture);
  const int area = static_cast<int>(l->content_size().width * l->content_size().height);
  // A tenth of the area rules out a blank texture, and the upper bound rules out a solid block: at
  // 200 x 32 the count must lie between 640 and 6400.
  EXPECT_GT(covered, area / 10);
  EXPECT_LT(covered, area);
}

struct BadFont {
  const char* what;
  std::string_view contents;  // null data: the file is absent
};

TEST_P(LabelTest, AnUnusableFontLogsOnceAndFallsBackToTheBuiltInFace) {
  for (const BadFont& c : {BadFont{"missing", {}}, BadFont{"not a font", "plain text, not TrueType"}}) {
    SCOPED_TRACE(c.what);
    World w(GetParam());
    w.assets.remove(kFontFile);
    // Tests the pointer, not the length: a default string_view has null data, so the "missing"
    // case leaves the file removed.
    if (c.contents.data()) w.assets.write_file(kFontFile, c.contents);
    Director& d = w.director();
    TestLayer* l = run_test_scene(d);
    Label* a = l->add_child(Label::create(d, "Play", " Arial", 30));
    Label* b = l->add_child(Label::create(d, "Play again", " Arial", 30));
    // Two labels ask for the same font but only one line is logged, so the failure is remembered
    // after the first request.
    ASSERT_EQ(w.log.lines.size(), 1u);
    EXPECT_NE(w.log.lines[0].find("font: cannot load \"LiberationSans-Regular.ttf\""), std::string::npos)
        << w.log.lines[0];
    EXPECT_TRUE(d.fonts().get(" Arial").built_in());
    EXPECT_GT(a->content_size().width, 0);
    EXPECT_GT(a->content_size().height, 0);
    EXPECT_GT(b->content_size().width, a->content_size().width);
    w.frames(1);
    ASSERT_EQ(w.renderer.quads.size(), 2u);
    if (GetParam()) {
      EXPECT_GT(covered_pixels(w.renderer, w.renderer.quads[0].texture), 20);
    }
  }
}

TEST_P(LabelTest, TheBuiltInFaceCopesWithCharactersItHasNoGlyphFor) {
  World w(GetParam());
  w.assets.remove(kFontFile);
  TestLayer* l = run_test_scene(w.director());
  // Accented letters (UTF-8 bytes above 127), a tab and a control character.
  Label* label = l->add_child(Label::create(w.director(), "Caf\xc3\xa9\t\x01 1", " Arial", 24));
  // Four question marks stand for four bytes: two of the accented letter, the tab and the control
  // character. Equal sizes show that a byte without a glyph takes the room of a '?'.
  Label* plain = l->add_child(Label::create(w.director(), "Caf???? 1", " Arial", 24));
  EXPECT_GT(label->content_size().width, 0);
  EXPECT_EQ(label->content_size(), plain->content_size());
  w.frames(1);
  EXPECT_EQ(w.renderer.quads.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Renderers, LabelTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("pixels") : std::string("sizes_only");
                         });

}  // namespace
}  // namespace dusk::test
