// The values float text is checked on, the same on every build: edge values, the game's own
// kinds of numbers (whole balances, prices, positions, frame times) and bit patterns spread
// over every exponent, from a fixed-seed generator that does not depend on the library.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace FloatTextCases {

// Advances the caller's `state` by a fixed odd step and scrambles a copy of it, so the nth result
// depends only on the seed and n. Unsigned overflow wraps, which the arithmetic relies on.
inline uint64_t Next(uint64_t& state) {  // splitmix64
  uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// Reseeds on each call, so equal counts give equal lists and a larger count only appends to a
// smaller one's. Values can repeat, and both infinities are present but no NaN, so callers need a
// rule for infinity.
inline std::vector<double> Doubles(int randomCount) {
  // Some entries sit on rounding limits: 9007199254740992 is 2^53, past which not every integer
  // has a double, and 4503599627370496.5 is a tie that rounds to 4503599627370496.
  std::vector<double> v = {0.0,
                           -0.0,
                           1.0,
                           -1.0,
                           0.1,
                           0.2,
                           0.3,
                           1.0 / 3.0,
                           2.0 / 3.0,
                           1500.0,
                           12.0,
                           1e15,
                           1e14,
                           999999999999999.0,
                           1e16,
                           1e21,
                           1e22,
                           1e23,
                           5e-324,
                           2.2250738585072014e-308,
                           1.7976931348623157e308,
                           0.0001,
                           0.001,
                           1e-5,
                           123456.789,
                           9007199254740991.0,
                           9007199254740992.0,
                           4503599627370496.5,
                           0.5,
                           0.25,
                           1e-7,
                           3.14159265358979,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           0.016666666666666666,
                           0.02,
                           100.0,
                           1e100,
                           1e-100,
                           8.5,
                           2.5e-3};
  for (int k = 1; k < 64; ++k) v.push_back(std::ldexp(1.0, k * 16 - 512));  // powers of two
  for (int i = 0; i < 2000; ++i) v.push_back(i * 0.5);                      // balances and halves
  // Dividing gives the double nearest to the decimal price, the same one the literal gives;
  // multiplying by 0.01 could land on a neighbour.
  for (int i = 0; i < 2000; ++i) v.push_back(i / 100.0);                    // prices in cents
  uint64_t state = 20270102;
  for (int i = 0; i < randomCount; ++i) {
    uint64_t bits = Next(state);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    // Drops NaN and infinity patterns, about 1 in 2048. The skip also bypasses the second draw
    // below, so each pass adds two values or none.
    if (!std::isfinite(d)) continue;
    v.push_back(d);
    // Values of the game's scale: positions and times with a few decimals.
    v.push_back(static_cast<double>(static_cast<int64_t>(Next(state) % 2000000) - 1000000) / 1000.0);
  }
  return v;
}

inline std::vector<float> Floats(int randomCount) {
  std::vector<float> v = {0.0f,         -0.0f,       1.0f,        0.1f,  0.2f,          1.0f / 3.0f,
                          1.0f / 60.0f, 0.02f,       1500.0f,     1e10f, 3.4028235e38f, 1.17549435e-38f,
                          1e-45f,       16777216.0f, 16777217.0f, 0.35f, 12.5f};
  // Runs from 2^-149, the smallest subnormal float, to 2^127, the largest power of two a float
  // holds.
  for (int k = -149; k < 128; k += 3) v.push_back(std::ldexp(1.0f, k));
  uint64_t state = 7;
  for (int i = 0; i < randomCount; ++i) {
    // Keeps the low 32 bits of the draw, one float's worth.
    const auto bits = static_cast<uint32_t>(Next(state));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (!std::isfinite(f)) continue;
    v.push_back(f);
    // The cast to int must come before the subtraction, or small draws would wrap as unsigned: a
    // draw of 0 gives -1000.0, and 199999 gives 999.99.
    v.push_back(static_cast<float>(static_cast<int>(Next(state) % 200000) - 100000) / 100.0f);
  }
  return v;
}

// Texts the readers must take or refuse the same way.
inline std::vector<const char*> Texts() {
  // Mixes whole numbers, numbers with trailing text ("12abc"), unfinished exponents ("1e") and
  // range limits: "2.4e-324" is under half the smallest subnormal and rounds to zero, while
  // "1.7976931348623159e308" rounds past the largest double.
  return {"0",
          "-0",
          "1500",
          "1500.",
          ".5",
          "-.5",
          "0.1",
          "1e3",
          "1E3",
          "1e",
          "1e+",
          "1e+5x",
          "1.5e-3",
          "+1",
          " 1",
          "",
          "-",
          ".",
          "inf",
          "-inf",
          "infinity",
          "INF",
          "nan",
          "nan(123)",
          "nanx",
          "in",
          "1e400",
          "-1e400",
          "1e-400",
          "4.9e-324",
          "2.4e-324",
          "0x1p3",
          "12abc",
          "00012",
          "1.7976931348623157e308",
          "1.7976931348623159e308",
          "123456789012345678901234567890",
          "0.000000000000000000000000001"};
}

}  // namespace FloatTextCases
