/*
 * Checks how replay text becomes a list of commands, and how bad text is refused. Most inputs go
 * through the parse() helper, which wraps a string in a stream, while the endless inputs use a
 * custom stream buffer that counts the bytes it hands out. A failed parse yields no commands and
 * one error with a message. Line errors also carry the number of the line, counted from 1 with
 * blank and comment lines included.
 */
#include "hosts/headless/script.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

namespace dusk::headless {
namespace {

// Passes a throwaway error when the caller gives none, so parse_script gets a real object to write
// to in either case.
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
  // Each row holds the script, the line that must be blamed and a piece of the message. A piece is
  // enough where the full wording does not matter.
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
      // Numbers that parse but would overflow the int or float they become.
      {"wait 1\nframes 3000000000\n", 2, "'frames' takes whole frames from 0 to 5184000, not '3000000000'"},
      {"wait 1e9\n", 1, "'wait' takes seconds from 0 to 86400, not '1e9'"},
      {"frames 1e3\n", 1, "bad number '1e3'"},
      {"wait nan\n", 1, "bad number 'nan'"},
      {"wait inf\n", 1, "bad number 'inf'"},
      {"frames -1\n", 1, "negative time '-1'"},
      {"tap 1e300 5\n", 1, "out of range"},
      {"move 5 -2e6\n", 1, "out of range"},
      {"surface 800 16385\n", 1, "out of range"},
  };
  for (const Case& k : cases) {
    ScriptError e;
    EXPECT_FALSE(parse(k.text, &e)) << k.text;
    EXPECT_EQ(e.line, k.line) << k.text;
    EXPECT_NE(e.message.find("line " + std::to_string(k.line)), std::string::npos) << e.message;
    EXPECT_NE(e.message.find(k.says), std::string::npos) << e.message;
  }
}

TEST(ScriptReader, ByteOrderMarkIsSkippedOnlyAtTheStart) {
  auto c = parse("\xEF\xBB\xBFwait 1\nframes 2\n");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->size(), 2u);
  ScriptError e;
  // The literal is split after the mark because a hex escape takes in as many hex digits as
  // follow, and the f of "frames" is one. The earlier literal needs no split, since w is not a hex
  // digit.
  EXPECT_FALSE(
      parse("wait 1\n\xEF\xBB\xBF"
            "frames 2\n",
            &e));
  EXPECT_EQ(e.message, "line 2: unknown command '\\xef\\xbb\\xbfframes'");
}

TEST(ScriptReader, LongOrBinaryWordsAreCutInMessages) {
  const std::string long_word(3000, 'z');
  ScriptError e;
  EXPECT_FALSE(parse("tap 1 " + long_word + "\n", &e));
  // Only the first 40 bytes are shown, followed by the full length, so a huge word cannot flood
  // the message.
  EXPECT_EQ(e.message, "line 1: bad number '" + std::string(40, 'z') + "... (3000 bytes)'");
  EXPECT_FALSE(parse(long_word + "\n", &e));
  EXPECT_LT(e.message.size(), 100u) << "an unknown command is cut too";
  EXPECT_FALSE(parse(std::string("jump\x01\x7f\n"), &e));
  EXPECT_EQ(e.message, "line 1: unknown command 'jump\\x01\\x7f'");
}

// A stream that never ends, or one far larger than any script, is refused after reading
// no more than the caps allow, with one error.
TEST(ScriptReader, OverlongLinesAndOversizedScriptsAreRefused) {
  // One line repeated for ever, counting how much was taken from it.
  struct Endless : std::streambuf {
    std::string line;
    std::size_t taken = 0;
    explicit Endless(std::string l) : line(std::move(l)) {}
    // Hands out the same line again whenever the buffer runs dry and never reports an end. The
    // count rises by a whole line at each refill, so it can run ahead of what the reader has used.
    int_type underflow() override {
      taken += line.size();
      setg(line.data(), line.data(), line.data() + line.size());
      return traits_type::to_int_type(line[0]);
    }
  };
  {
    Endless zeros(std::string(4096, '\0'));  // /dev/zero
    std::istream in(&zeros);
    ScriptError e;
    EXPECT_FALSE(parse_script(in, &e));
    EXPECT_EQ(e.message, "line 1: longer than 4096 bytes");
    // The limit is 131072 bytes, or 32 refills of 4096. It leaves room for the reader's buffering
    // but still proves that reading stopped early.
    EXPECT_LE(zeros.taken, std::size_t{1} << 17);
  }
  {
    // Each line is 4003 bytes with its newline, under the line cap, so only the cap on the whole
    // script can stop this stream.
    Endless comments("# " + std::string(4000, 'x') + "\n");  // endless, in lines of a fair length
    std::istream in(&comments);
    ScriptError e;
    EXPECT_FALSE(parse_script(in, &e));
    EXPECT_EQ(e.message, "larger than 16 MB; not a replay script");
    EXPECT_LE(comments.taken, kit::kMaxScriptBytes + (std::size_t{1} << 17));
  }
  // Right at the caps a script still parses.
  std::string line = "wait 1 #" + std::string(kit::kMaxLineBytes - 8, 'x') + "\n";
  // "wait 1 #" is 8 bytes, so the text fills the line cap exactly. The extra byte is the newline,
  // which does not count towards the cap.
  ASSERT_EQ(line.size(), kit::kMaxLineBytes + 1);
  EXPECT_TRUE(parse(line));
  ScriptError e;
  // One more byte goes over the cap. The line also starts with an unknown word, and the length is
  // what must be reported.
  EXPECT_FALSE(parse("x" + line, &e));
  EXPECT_EQ(e.message, "line 1: longer than 4096 bytes");
  std::string big;
  while (big.size() + line.size() <= kit::kMaxScriptBytes) big += line;
  // Fills the rest with newlines up to the exact size cap. Blank lines add no commands, so the
  // count below is the number of whole lines that fitted.
  big.append(kit::kMaxScriptBytes - big.size(), '\n');
  const auto whole = parse(big);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->size(), kit::kMaxScriptBytes / line.size());
  EXPECT_FALSE(parse(big + "\n", &e));
  EXPECT_EQ(e.message, "larger than 16 MB; not a replay script");
}

}  // namespace
}  // namespace dusk::headless
