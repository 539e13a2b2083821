#include <gtest/gtest.h>

#include <sstream>

#include "hosts/headless/script.h"

namespace dusk::headless {
namespace {

std::optional<std::vector<Command>> parse(const std::string& text, ScriptError* error = nullptr) {
  std::istringstream in(text);
  ScriptError ignored;
  return parse_script(in, error ? error : &ignored);
}

TEST(ScriptReader, ReadsEveryCommandSkippingCommentsAndBlankLines) {
  auto c = parse(
      "# a whole-line comment\n"
      "\n"
      "wait 1.5   # trailing comment\n"
      "frames 3\n"
      "tap 512 384.5\n"
      "down 1 2\nmove 3 4\nup 5 6\n"
      "back\npause\nresume\n"
      "surface 800 600\n"
      "dump\nstore\nquit\n");
  ASSERT_TRUE(c);
  ASSERT_EQ(c->size(), 13u);
  using K = Command::Kind;
  EXPECT_EQ((*c)[0].kind, K::kWait);
  EXPECT_DOUBLE_EQ((*c)[0].a, 1.5);
  EXPECT_EQ((*c)[0].line, 3);
  EXPECT_EQ((*c)[2].kind, K::kTap);
  EXPECT_FLOAT_EQ(static_cast<float>((*c)[2].b), 384.5f);
  EXPECT_EQ((*c)[8].kind, K::kResume);
  EXPECT_EQ((*c)[9].kind, K::kSurface);
  EXPECT_EQ((*c)[12].kind, K::kQuit);
}

TEST(ScriptReader, BadLinesAreNamedByNumber) {
  struct Case {
    const char* text;
    int line;
    const char* says;
  } cases[] = {
      {"wait 1\njump 3\n", 2, "unknown command 'jump'"},
      {"tap 1\n", 1, "needs 2"},
      {"tap 1 x\n", 1, "bad number 'x'"},
      {"frames 1.5\n", 1, "bad number '1.5'"},
      {"\n\nback now\n", 3, "unexpected 'now'"},
      {"wait -2\n", 1, "negative"},
      {"surface 0 600\n", 1, "out of range"},
      {"tap 1e999 3\n", 1, "bad number"},
  };
  for (const Case& k : cases) {
    ScriptError e;
    EXPECT_FALSE(parse(k.text, &e)) << k.text;
    EXPECT_EQ(e.line, k.line) << k.text;
    EXPECT_NE(e.message.find("line " + std::to_string(k.line)), std::string::npos) << e.message;
    EXPECT_NE(e.message.find(k.says), std::string::npos) << e.message;
  }
}

}  // namespace
}  // namespace dusk::headless
