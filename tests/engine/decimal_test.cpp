// The number reader of replay scripts and property lists agrees with std::from_chars, which the
// browser build's standard library lacks for doubles.
#include "engine/base/decimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace dusk {
namespace {

std::optional<double> reference(std::string_view s) {
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

TEST(Decimal, AgreesWithFromCharsOnNumbersAndNonNumbers) {
  constexpr std::string_view kCases[] = {
      "0",     "12",       "-7",     "581.37", ".5",     "5.",     "-0.25",
      "1e3",   "1E-3",     "2.5e+2", "0.1",    "310.71", "1e308",  "4.9e-324",
      "",      "+5",       " 5",     "5 ",     "1,5",    "0x10",   "inf",
      "-INF",  "Infinity", "nan",    "-",      ".",      "e5",     "1e",
      "1e+",   "--1",      "1-2",    "1e999",  "-1e999", "1e-400", "1.2.3",
      "12abc", "٣",        "1e5e5",  "-.5",    "00012",  "1e-5",   "123456789012345678",
  };
  for (std::string_view s : kCases) {
    const auto got = parse_decimal(s);
    const auto want = reference(s);
    ASSERT_EQ(got.has_value(), want.has_value()) << "'" << s << "'";
    if (got && std::isnan(*want)) {
      EXPECT_TRUE(std::isnan(*got)) << "'" << s << "'";
    } else if (got) {
      EXPECT_EQ(*got, *want) << "'" << s << "'";  // bit for bit: both round correctly
    }
  }
}

}  // namespace
}  // namespace dusk
