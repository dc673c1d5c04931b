// Decimal text of floating-point numbers, the same on every build: what std::to_chars and
// std::from_chars give for float and double, for the libraries that lack them (the web
// build's). Saved balances, replays and logs are written with these, so a file written on one
// build reads back, and compares, the same on the other.
//
//   char buf[FloatText::kMaxChars];
//   auto r = FloatText::ToChars(buf, buf + sizeof buf, 0.1);   // "0.1"
//   double v; FloatText::FromChars(text.data(), text.data() + text.size(), v);
#pragma once

#include <charconv>
#include <system_error>

namespace FloatText {

// Enough room for any value in either form.
constexpr int kMaxChars = 64;

// The shortest text that reads back as exactly `v`: fixed or scientific ("1e+20", "1e-05"),
// whichever is shorter, fixed on a tie; "inf", "-inf", "nan". As std::to_chars(first, last, v).
std::to_chars_result ToChars(char* first, char* last, double v);
std::to_chars_result ToChars(char* first, char* last, float v);
// The shortest text in fixed notation that reads back as `v` (no exponent), as
// std::to_chars(first, last, v, std::chars_format::fixed).
std::to_chars_result ToCharsFixed(char* first, char* last, double v);

// Reads a decimal number as std::from_chars(first, last, v): an optional '-', digits with an
// optional point, an optional exponent, or inf / infinity / nan; no leading space or '+', no
// hexadecimal. ptr is where the number ended; invalid_argument when none starts at `first`,
// result_out_of_range when it does not fit (v is then left alone).
std::from_chars_result FromChars(const char* first, const char* last, double& v);
std::from_chars_result FromChars(const char* first, const char* last, float& v);

}  // namespace FloatText
