#include "engine/base/decimal.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace dusk {

namespace {

bool is_word(std::string_view s, std::string_view lower) {
  if (s.size() != lower.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i)
    if ((s[i] | 0x20) != lower[i]) return false;
  return true;
}

}  // namespace

std::optional<double> parse_decimal(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string_view word = text.front() == '-' ? text.substr(1) : text;
  if (is_word(word, "inf") || is_word(word, "infinity") || is_word(word, "nan"))
    return std::strtod(std::string(text).c_str(), nullptr);
  bool digit = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '-' || c == '+') {
      // A sign leads the exponent; only '-' may lead the number.
      const bool exponent = i != 0 && (text[i - 1] == 'e' || text[i - 1] == 'E');
      if (!exponent && (c == '+' || i != 0)) return std::nullopt;
    } else if (c != '.' && c != 'e' && c != 'E') {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  const std::string copy(text);  // strtod wants a terminated string
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(copy.c_str(), &end);
  // Too large, or so small it vanishes, is no number, as std::from_chars has it; a tiny value
  // that survives as a subnormal is one.
  if (end != copy.c_str() + copy.size() || std::isinf(v) || (errno == ERANGE && v == 0)) return std::nullopt;
  return v;
}

}  // namespace dusk
