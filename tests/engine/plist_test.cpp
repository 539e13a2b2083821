#include "engine/plist.h"

#include <gtest/gtest.h>

#include "tests/engine/engine_fixture.h"

namespace dusk::test {
namespace {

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

TEST(Plist, ReadsEveryValueType) {
  std::string error;
  auto dict = parse_plist(kEveryType, &error);
  ASSERT_TRUE(dict) << error;
  const PlistDict& d = *dict;
  EXPECT_EQ(d.size(), 10u);
  EXPECT_EQ(d.at("name").text(), "spark & glow");
  EXPECT_EQ(d.at("count").number(), -42);
  EXPECT_EQ(d.at("ratio").number(), 0.125);
  EXPECT_EQ(d.at("big").number(), 1000);
  EXPECT_EQ(std::get<bool>(d.at("on").value), true);
  EXPECT_EQ(std::get<bool>(d.at("off").value), false);
  EXPECT_EQ(d.at("blob").text(), "iVBORw0KGgo=");
  EXPECT_EQ(d.at("numeric").number(), 7.5);
  EXPECT_EQ(d.at("empty").text("x"), "");
  const auto& list = std::get<PlistArray>(d.at("list").value);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].number(), 1);
  ASSERT_NE(list[1].dict(), nullptr);
  EXPECT_EQ(list[1].dict()->at("inner").number(), 2.5);
  EXPECT_TRUE(std::get<PlistArray>(list[2].value).empty());
}

TEST(Plist, AccessorsFallBackForOtherTypes) {
  auto dict = parse_plist(kEveryType, nullptr);
  ASSERT_TRUE(dict);
  EXPECT_EQ(dict->at("name").number(-1), -1);
  EXPECT_EQ(dict->at("on").number(-1), -1);
  EXPECT_EQ(dict->at("count").text("none"), "none");
  EXPECT_EQ(dict->at("list").dict(), nullptr);
}

TEST(Plist, ABareDictRootIsAccepted) {
  auto dict = parse_plist("<dict><key>a</key><integer>3</integer></dict>", nullptr);
  ASSERT_TRUE(dict);
  EXPECT_EQ(dict->at("a").number(), 3);
}

TEST(Plist, MalformedInputGivesAReasonAndNeverThrows) {
  std::string deep;
  for (int i = 0; i < 200; ++i) deep += "<array>";
  for (int i = 0; i < 200; ++i) deep += "</array>";
  struct Case {
    const char* what;
    std::string xml;
    const char* reason;  // a part of the reason
  };
  const Case cases[] = {
      {"empty", "", "XML error"},
      {"not xml", "maxParticles = 30", "XML error"},
      {"unclosed", "<plist><dict><key>a</key><real>1</real>", "XML error"},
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
    EXPECT_NO_THROW(dict = parse_plist(c.xml, &error)) << c.what;
    EXPECT_FALSE(dict) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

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
