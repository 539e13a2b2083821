/*
 * Checks how property lists are read, in two stages: an XML reader turns text into a tree of
 * elements, and plist_from_xml turns that tree into typed values. The Plist cases run through each
 * XML reader the build has, so both must give the same values and the same kinds of errors.
 * Further tests compare the two trees directly, on handwritten markup and on the game's own lists.
 * The last one goes through load_plist_file, which adds the reading of the file.
 */
#include "engine/resources/plist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/resources/xml.h"
#include "tests/engine/engine_fixture.h"

namespace dusk::test {
namespace {

// The values cover forms that are easy to get wrong: an escaped ampersand, a negative integer, a
// real with blanks around it, an exponent, a number with a plus sign inside a string, and empty
// elements. The blanks between a key and its value must be skipped.
constexpr std::string_view kEveryType = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>name</key>        <string>spark &amp; glow</string>
  <key>count</key>       <integer>-42</integer>
  <key>ratio</key>       <real> 0.125 </real>
  <key>big</key>         <real>1e3</real>
  <key>on</key>          <true/>
  <key>off</key>         <false/>
  <key>blob</key>        <data>iVBORw0KGgo=</data>
  <key>numeric</key>     <string>+7.5</string>
  <key>empty</key>       <string/>
  <key>list</key>
  <array>
    <integer>1</integer>
    <dict><key>inner</key><real>2.5</real></dict>
    <array/>
  </array>
</dict>
</plist>
)";

// Both XML readers stand behind the property lists; every case runs through each.
using XmlReader = std::optional<XmlElement> (*)(std::string_view, std::string*);

class Plist : public ::testing::TestWithParam<XmlReader> {
 protected:
  // Runs both stages with one reason string. The local string gives the stages somewhere to write
  // when the caller passes null, and on return it replaces whatever the caller's string held.
  std::optional<PlistDict> parse(std::string_view xml, std::string* error) {
    std::string reason;
    std::optional<XmlElement> document = GetParam()(xml, &reason);
    std::optional<PlistDict> dict;
    // Skipped when the XML itself was refused, so the reader's reason is the one that comes back.
    if (document) dict = plist_from_xml(*document, &reason);
    if (error) *error = reason;
    return dict;
  }
};

#if DUSK_HAVE_PUGIXML
// Index 0 is named "Own", so read_xml has to stay first in the list of values.
INSTANTIATE_TEST_SUITE_P(Readers, Plist, ::testing::Values(&read_xml, &read_xml_pugixml),
                         [](const auto& info) { return info.index == 0 ? "Own" : "Pugixml"; });
#else
INSTANTIATE_TEST_SUITE_P(Readers, Plist, ::testing::Values(&read_xml), [](const auto&) { return "Own"; });
#endif

TEST_P(Plist, ReadsEveryValueType) {
  std::string error;
  auto dict = parse(kEveryType, &error);
  ASSERT_TRUE(dict) << error;
  const PlistDict& d = *dict;
  EXPECT_EQ(d.size(), 10u);
  EXPECT_EQ(d.at("name").text(), "spark & glow");
  EXPECT_EQ(d.at("count").number(), -42);
  // 0.125 is exact in binary, so plain equality is enough here.
  EXPECT_EQ(d.at("ratio").number(), 0.125);
  EXPECT_EQ(d.at("big").number(), 1000);
  EXPECT_EQ(std::get<bool>(d.at("on").value), true);
  EXPECT_EQ(std::get<bool>(d.at("off").value), false);
  // The base64 text comes back as it was written; it is not decoded to bytes.
  EXPECT_EQ(d.at("blob").text(), "iVBORw0KGgo=");
  // A string that holds a number can be read as one, plus sign included.
  EXPECT_EQ(d.at("numeric").number(), 7.5);
  // The element exists but is empty, so its own empty text wins over the fallback "x".
  EXPECT_EQ(d.at("empty").text("x"), "");
  const auto& list = std::get<PlistArray>(d.at("list").value);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].number(), 1);
  ASSERT_NE(list[1].dict(), nullptr);
  EXPECT_EQ(list[1].dict()->at("inner").number(), 2.5);
  EXPECT_TRUE(std::get<PlistArray>(list[2].value).empty());
}

TEST_P(Plist, AccessorsFallBackForOtherTypes) {
  auto dict = parse(kEveryType, nullptr);
  ASSERT_TRUE(dict);
  // "spark & glow" is no number, so the fallback comes back. A bool is not turned into 0 or 1
  // either, nor an integer into text, as the next two lines show.
  EXPECT_EQ(dict->at("name").number(-1), -1);
  EXPECT_EQ(dict->at("on").number(-1), -1);
  EXPECT_EQ(dict->at("count").text("none"), "none");
  EXPECT_EQ(dict->at("list").dict(), nullptr);
}

TEST_P(Plist, ABareDictRootIsAccepted) {
  auto dict = parse("<dict><key>a</key><integer>3</integer></dict>", nullptr);
  ASSERT_TRUE(dict);
  EXPECT_EQ(dict->at("a").number(), 3);
}

TEST_P(Plist, MalformedInputGivesAReasonAndNeverThrows) {
  // 200 arrays, all properly closed, so that depth is the only thing wrong with the text.
  // Unlimited recursion on such input could exhaust the stack.
  std::string deep;
  for (int i = 0; i < 200; ++i) deep += "<array>";
  for (int i = 0; i < 200; ++i) deep += "</array>";
  struct Case {
    const char* what;
    std::string xml;
    const char* reason;  // a part of the reason
  };
  // Rows that expect "XML error" are stopped by the reader. Rows such as "array root" or "bad
  // integer" are well-formed XML and are turned down when the dictionary is built. The bad text or
  // the key is part of the reason where there is one, and the nested row shows that an error
  // inside an array reaches the top.
  const Case cases[] = {
      {"empty", "", "XML error"},
      {"not xml", "maxParticles = 30", "XML error"},
      {"unclosed", "<plist><dict><key>a</key><real>1</real>", "XML error"},
      {"unclosed comment", "<plist><dict><!-- a</dict></plist>", "XML error"},
      {"unquoted attribute", "<plist version=1.0><dict/></plist>", "XML error"},
      {"stray <", "<plist><dict>< key>a</key></dict></plist>", "XML error"},
      {"mismatched", "<plist><dict></array></plist>", "XML error"},
      {"array root", "<plist><array/></plist>", "not <dict>"},
      {"empty plist", "<plist></plist>", "no <dict>"},
      {"key without value", "<plist><dict><key>a</key></dict></plist>", "\"a\" has no value"},
      {"two keys in a row", "<plist><dict><key>a</key><key>b</key><real>1</real></dict></plist>", "\"a\" has no value"},
      {"value without key", "<plist><dict><string>x</string></dict></plist>", "expected <key>"},
      {"bad integer", "<plist><dict><key>a</key><integer>12x</integer></dict></plist>", "bad <integer> \"12x\""},
      {"empty real", "<plist><dict><key>a</key><real></real></dict></plist>", "bad <real>"},
      {"unknown element", "<plist><dict><key>a</key><colour/></dict></plist>", "unknown element <colour>"},
      {"nested error", "<plist><dict><key>a</key><array><real>x</real></array></dict></plist>", "bad <real> \"x\""},
      {"too deep", "<plist><dict><key>a</key>" + deep + "</dict></plist>", "nesting deeper"},
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<PlistDict> dict;
    // The assignment sits inside the macro, so dict is declared outside it and can be checked
    // afterwards.
    EXPECT_NO_THROW(dict = parse(c.xml, &error)) << c.what;
    EXPECT_FALSE(dict) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

// What the two readers must agree on: markup a particle editor may write around the values.
TEST(XmlReaders, AgreeOnEveryConstructTheEditorsWrite) {
  // Besides valid markup this holds things a strict parser would refuse, such as unknown or broken
  // references, a lone ampersand, text after the root and a second root. What counts is that both
  // readers treat them alike.
  const char* documents[] = {
      "<?xml version=\"1.0\"?>\n<!-- saved --><plist version='1.0'><dict><key>a</key><string>x</string></dict></plist>",
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x.dtd\" [ <!ELEMENT dict ANY> ]><dict/>",
      "<dict><key>a&lt;b&gt;</key><string>&quot;&apos;&amp;&#65;&#x42;&#x20AC;&#128512;</string></dict>",
      "<dict><key>bad refs</key><string>&nope; &#; &#x; &#12a; &#X41; & alone</string></dict>",
      "<dict><key>cdata</key><string><![CDATA[<raw> & ]]]>tail</string></dict>",
      "<dict><key>blank cdata</key><string><![CDATA[]]>after</string></dict>",
      "<dict><key>lines</key><string>one\r\ntwo\rthree\n</string></dict>",
      "<dict><key>blank</key><string>  \n\t </string><key>spaced</key><string> a b </string></dict>",
      "<dict><key>mixed</key><string>first<!-- c -->second</string></dict>",
      "<dict><key>pi</key><string><?editor hint?>after</string></dict>",
      "<dict><key>nul</key><string>&#0;gone</string></dict>",
      "\xEF\xBB\xBF<dict><key>bom</key><string>\xC3\xA9</string></dict>",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><dict><key>latin</key><string>\xE9t\xE9</string></dict>",
      "<dict  ><key >a</key ><true /><empty-name.x/></dict >trailing text",
      "<dict><key>a</key><real>1</real></dict><second/>",
  };
  for (const char* xml : documents) {
    std::string own_error, pugi_error;
    const auto own = read_xml(xml, &own_error);
#if DUSK_HAVE_PUGIXML
    const auto pugi = read_xml_pugixml(xml, &pugi_error);
    ASSERT_EQ(own.has_value(), pugi.has_value()) << xml << "\nown: " << own_error << "\npugixml: " << pugi_error;
    EXPECT_EQ(*own, *pugi) << xml;
#else
    // With only one reader there is nothing to compare, so this just demands that it accepts every
    // document.
    EXPECT_TRUE(own) << xml << ": " << own_error;
#endif
  }
  // The decoded text itself, so agreement is not agreement on nothing.
  const auto refs = read_xml("<string>&quot;&amp;&#65;&#x20AC;</string>", nullptr);
  ASSERT_TRUE(refs);
  // &#65; is 'A', and code point 20AC takes three bytes in UTF-8: E2 82 AC.
  EXPECT_EQ(refs->text, "\"&A\xE2\x82\xAC");
  const auto latin = read_xml("<?xml version='1.0' encoding='latin1'?><s>\xE9</s>", nullptr);
  ASSERT_TRUE(latin);
  // The single Latin-1 byte E9 is code point E9, which becomes the two bytes C3 A9, so text is
  // UTF-8 whatever encoding the file declares.
  EXPECT_EQ(latin->text, "\xC3\xA9");
}

#if DUSK_HAVE_PUGIXML
// The property lists the game ships, read by both.
TEST(XmlReaders, AgreeOnTheShippedPropertyLists) {
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(DUSK_TEST_ASSETS_DIR)) {
    if (entry.path().extension() != ".plist") continue;
    // Binary mode keeps line endings as they are in the file, since turning them into \n is part
    // of what the readers must agree on.
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string own_error, pugi_error;
    const auto own = read_xml(text.str(), &own_error);
    const auto pugi = read_xml_pugixml(text.str(), &pugi_error);
    ASSERT_TRUE(own) << entry.path() << ": " << own_error;
    ASSERT_TRUE(pugi) << entry.path() << ": " << pugi_error;
    EXPECT_EQ(*own, *pugi) << entry.path();
    EXPECT_TRUE(plist_from_xml(*own, &own_error)) << entry.path() << ": " << own_error;
    ++compared;
  }
  // Keeps the test from passing on a folder where no list was found.
  EXPECT_GE(compared, 2);
}
#endif

// A plain TEST, so it runs once, with the reader that load_plist_file itself uses.
TEST(Plist, LoadsFromAFileAndReportsAMissingOne) {
  TempAssets assets;
  assets.write_file("x.plist", kEveryType);
  std::string error;
  auto dict = load_plist_file((assets.dir() / "x.plist").string(), &error);
  ASSERT_TRUE(dict) << error;
  EXPECT_EQ(dict->at("count").number(), -42);
  EXPECT_FALSE(load_plist_file((assets.dir() / "none.plist").string(), &error));
  EXPECT_EQ(error, "file not found");
}

}  // namespace
}  // namespace dusk::test
