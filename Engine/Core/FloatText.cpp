// FloatText: shortest round-trip digits found with the C library's correctly rounded printf
// and strtod, then laid out the way std::to_chars lays them out.
#include "Engine/Core/FloatText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// The shortest decimal significand of a value: digits[0..count) (no leading or trailing
// zero) times 10^(exponent - count + 1), so "15" with exponent 3 is 1500.
struct Digits {
  char digits[24];
  int count = 0;
  int exponent = 0;
};

template <class T>
T ReadBack(const char* text) {
  if constexpr (std::is_same_v<T, float>)
    return std::strtof(text, nullptr);
  else
    return std::strtod(text, nullptr);
}

// Digits of `v` (finite, > 0) rounded to `precision` significant digits, by printf's "%.*e".
void RoundedDigits(double v, int precision, Digits* out) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, v);
  int n = 0;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') out->digits[n++] = *p;
  out->count = n;
  out->exponent = std::atoi(p + 1);
}

// Writes digits as d.ddde±x into buf for strtod.
void ScientificText(const Digits& d, char* buf, size_t size) {
  char mantissa[32];
  int m = 0;
  mantissa[m++] = d.digits[0];
  if (d.count > 1) {
    mantissa[m++] = '.';
    for (int i = 1; i < d.count; ++i) mantissa[m++] = d.digits[i];
  }
  mantissa[m] = 0;
  std::snprintf(buf, size, "%se%d", mantissa, d.exponent);
}

// Steps the last digit up or down by one (carrying), keeping the digit count.
bool StepLastDigit(Digits* d, int step) {
  int i = d->count - 1;
  if (step > 0) {
    while (i >= 0 && d->digits[i] == '9') d->digits[i--] = '0';
    if (i < 0) {  // 99..9 + 1: 10..0 of one more decade
      d->digits[0] = '1';
      ++d->exponent;
      return true;
    }
    ++d->digits[i];
  } else {
    while (i >= 0 && d->digits[i] == '0') d->digits[i--] = '9';
    if (i < 0) return false;
    --d->digits[i];
    if (d->digits[0] == '0') {  // 10..0 - 1: 99..9 of one decade less
      if (d->count == 1) return false;
      for (int k = 0; k < d->count - 1; ++k) d->digits[k] = '9';
      --d->count;
      --d->exponent;
    }
  }
  return true;
}

void TrimZeros(Digits* d) {
  while (d->count > 1 && d->digits[d->count - 1] == '0') --d->count;
}

// The shortest significand that reads back as v; among equally short ones the nearest to v,
// as the shortest-representation algorithms choose it.
template <class T>
Digits Shortest(T v) {
  Digits best{};
  const double x = static_cast<double>(v);
  // Whole numbers below 2^53 are their own shortest digits (every shorter text is a whole
  // multiple of ten away): the common case of balances and counts, without any search.
  if (std::is_same_v<T, double> && x < 9007199254740992.0 && x == std::floor(x)) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%.0f", x);
    best.count = static_cast<int>(std::strlen(buf));
    std::memcpy(best.digits, buf, static_cast<size_t>(best.count));
    best.exponent = best.count - 1;
    TrimZeros(&best);
    return best;
  }
  const int maxDigits = std::numeric_limits<T>::max_digits10;
  char text[48];
  for (int precision = 1; precision <= maxDigits; ++precision) {
    Digits d{};
    RoundedDigits(x, precision, &d);
    ScientificText(d, text, sizeof text);
    if (ReadBack<T>(text) == v) {
      TrimZeros(&d);
      return d;
    }
    // The nearest text of this length misses, yet a neighbour may still read back (just
    // below a power of two the values are twice as close on one side as on the other).
    for (int step : {-1, 1}) {
      Digits n = d;
      if (!StepLastDigit(&n, step)) continue;
      ScientificText(n, text, sizeof text);
      if (ReadBack<T>(text) == v) {
        TrimZeros(&n);
        return n;
      }
    }
  }
  RoundedDigits(x, maxDigits, &best);
  TrimZeros(&best);
  return best;
}

int FixedLength(const Digits& d) {
  if (d.exponent >= 0) return d.count > d.exponent + 1 ? d.count + 1 : d.exponent + 1;
  return 2 + (-d.exponent - 1) + d.count;
}

int ScientificLength(const Digits& d) {
  const int e = d.exponent < 0 ? -d.exponent : d.exponent;
  const int expDigits = e >= 100 ? 3 : 2;
  return d.count + (d.count > 1 ? 1 : 0) + 2 + expDigits;
}

// Lays out the digits of `v` (positive, finite); `first` already holds the sign when negative.
std::to_chars_result Emit(char* first, char* last, double v, const Digits& d, bool fixed) {
  char buf[FloatText::kMaxChars + 340];  // a fixed double may have 309 digits
  int n = 0;
  if (fixed && d.exponent >= d.count - 1) {
    // A whole number in fixed notation is written exactly, not as its shortest digits padded
    // with zeros: 2^64 is 18446744073709551616.
    n = std::snprintf(buf, sizeof buf, "%.0f", v);
  } else if (fixed) {
    if (d.exponent >= 0) {
      for (int i = 0; i <= d.exponent; ++i) buf[n++] = i < d.count ? d.digits[i] : '0';
      if (d.count > d.exponent + 1) {
        buf[n++] = '.';
        for (int i = d.exponent + 1; i < d.count; ++i) buf[n++] = d.digits[i];
      }
    } else {
      buf[n++] = '0';
      buf[n++] = '.';
      for (int i = 0; i < -d.exponent - 1; ++i) buf[n++] = '0';
      for (int i = 0; i < d.count; ++i) buf[n++] = d.digits[i];
    }
  } else {
    buf[n++] = d.digits[0];
    if (d.count > 1) {
      buf[n++] = '.';
      for (int i = 1; i < d.count; ++i) buf[n++] = d.digits[i];
    }
    n += std::snprintf(buf + n, 8, "e%c%02d", d.exponent < 0 ? '-' : '+',
                       d.exponent < 0 ? -d.exponent : d.exponent);
  }
  if (last - first < n) return {last, std::errc::value_too_large};
  std::memcpy(first, buf, static_cast<size_t>(n));
  return {first + n, std::errc()};
}

template <class T>
std::to_chars_result Write(char* first, char* last, T v, bool fixedOnly) {
  if (first == last) return {last, std::errc::value_too_large};
  char* out = first;
  if (std::signbit(v) && !std::isnan(v)) {
    *out++ = '-';
    v = -v;
  }
  auto literal = [&](const char* text) -> std::to_chars_result {
    const size_t n = std::strlen(text);
    if (static_cast<size_t>(last - out) < n) return {last, std::errc::value_too_large};
    std::memcpy(out, text, n);
    return {out + n, std::errc()};
  };
  if (std::isnan(v)) return literal(std::signbit(v) ? "-nan" : "nan");
  if (std::isinf(v)) return literal("inf");
  if (v == 0) return literal("0");
  const Digits d = Shortest(v);
  const bool fixed = fixedOnly || FixedLength(d) <= ScientificLength(d);
  return Emit(out, last, static_cast<double>(v), d, fixed);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool StartsWithNoCase(const char* p, const char* last, const char* word) {
  for (; *word; ++word, ++p)
    if (p == last || (*p | 0x20) != *word) return false;
  return true;
}

template <class T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  // inf, infinity, nan, nan(chars)
  if (p != last && (*p == 'i' || *p == 'I' || *p == 'n' || *p == 'N')) {
    if (StartsWithNoCase(p, last, "inf")) {
      p += StartsWithNoCase(p, last, "infinity") ? 8 : 3;
      value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
      return {p, std::errc()};
    }
    if (StartsWithNoCase(p, last, "nan")) {
      p += 3;
      if (p != last && *p == '(') {
        const char* q = p + 1;
        while (q != last && (IsDigit(*q) || *q == '_' || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z'))) ++q;
        if (q != last && *q == ')') p = q + 1;
      }
      value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
      return {p, std::errc()};
    }
    return {first, std::errc::invalid_argument};
  }
  const char* digitsStart = p;
  int digits = 0;
  while (p != last && IsDigit(*p)) ++p, ++digits;
  if (p != last && *p == '.') {
    ++p;
    while (p != last && IsDigit(*p)) ++p, ++digits;
  }
  if (digits == 0) return {first, std::errc::invalid_argument};
  // An exponent counts only when digits follow it.
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && IsDigit(*q)) {
      while (q != last && IsDigit(*q)) ++q;
      p = q;
    }
  }
  (void)digitsStart;
  // strtod wants a terminated string: the number alone, copied.
  const size_t length = static_cast<size_t>(p - first);
  char small[128];
  char* text = small;
  char* big = nullptr;
  if (length + 1 > sizeof small) text = big = static_cast<char*>(std::malloc(length + 1));
  if (!text) return {first, std::errc::not_enough_memory};
  std::memcpy(text, first, length);
  text[length] = 0;
  errno = 0;
  const T v = ReadBack<T>(text);
  const bool range = errno == ERANGE;
  std::free(big);
  // Out of range: a value past the largest, or one that rounds to zero from a non-zero text.
  if (range && (std::isinf(v) || v == 0)) return {p, std::errc::result_out_of_range};
  value = v;
  return {p, std::errc()};
}

}  // namespace

namespace FloatText {

std::to_chars_result ToChars(char* first, char* last, double v) {
  return Write(first, last, v, false);
}
std::to_chars_result ToChars(char* first, char* last, float v) {
  return Write(first, last, v, false);
}
std::to_chars_result ToCharsFixed(char* first, char* last, double v) {
  return Write(first, last, v, true);
}
std::from_chars_result FromChars(const char* first, const char* last, double& v) {
  return Read(first, last, v);
}
std::from_chars_result FromChars(const char* first, const char* last, float& v) {
  return Read(first, last, v);
}

}  // namespace FloatText
