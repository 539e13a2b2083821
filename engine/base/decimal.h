#pragma once

#include <optional>
#include <string_view>

namespace dusk {

// The whole of `text` as a decimal number ("12", "-0.5", ".25", "1e+3", "inf", "nan"), or
// nullopt, exactly as std::from_chars reads it: no blanks, no leading '+', no hexadecimal,
// nothing out of a double's range. Independent of the C library's locale as
// long as nobody calls setlocale (the game never does); std::from_chars would do, but the
// browser build's standard library has no floating-point from_chars.
std::optional<double> parse_decimal(std::string_view text);

}  // namespace dusk
