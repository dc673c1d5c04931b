// Float text gives what the standard library's to_chars / from_chars give, on every value kind.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "Engine/Core/FloatText.h"
#include "support/FloatTextCases.h"

namespace {

// The text runs from buf to r.ptr because no terminator is relied on. A failed conversion marks
// the test failed, but the helper still returns.
template <class T>
std::string Ours(T v) {
  char buf[FloatText::kMaxChars];
  const auto r = FloatText::ToChars(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

template <class T>
std::string Standard(T v) {
  char buf[FloatText::kMaxChars];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

TEST(FloatText, ShortestTextIsTheStandardLibrarysForDoublesAndFloats) {
  // Counts the doubles compared, so a case list that came back empty or short cannot let the loop
  // pass unnoticed.
  int checked = 0;
  for (const double d : FloatTextCases::Doubles(20000)) {
    ASSERT_EQ(Ours(d), Standard(d)) << "double bits of " << d;
    ++checked;
  }
  for (const float f : FloatTextCases::Floats(20000)) ASSERT_EQ(Ours(f), Standard(f)) << "float " << f;
  EXPECT_GT(checked, 30000);
}

TEST(FloatText, FixedTextIsTheStandardLibrarysBelowTheGamesLimit) {
  // The game writes fixed text only below 1e15 (balances); everything else goes shortest.
  for (const double d : FloatTextCases::Doubles(20000)) {
    // Written as a negated comparison so that a NaN, for which every comparison is false, is
    // skipped along with infinities and 1e15 itself.
    if (!(std::fabs(d) < 1e15)) continue;
    // Fixed text of a tiny double is long: 5e-324 takes "0." and 324 decimals, 326 characters.
    char ours[400], theirs[400];
    const auto a = FloatText::ToCharsFixed(ours, ours + sizeof ours, d);
    const auto b = std::to_chars(theirs, theirs + sizeof theirs, d, std::chars_format::fixed);
    ASSERT_EQ(std::string(ours, a.ptr), std::string(theirs, b.ptr)) << d;
  }
}

TEST(FloatText, ReadingAgreesWithTheStandardLibraryOnGoodAndBadTexts) {
  for (const char* text : FloatTextCases::Texts()) {
    const char* end = text + std::strlen(text);
    // std::from_chars leaves its output alone on failure, so for a bad text both must still hold
    // -7.
    double ours = -7, theirs = -7;
    const auto a = FloatText::FromChars(text, end, ours);
    const auto b = std::from_chars(text, end, theirs);
    EXPECT_EQ(a.ec, b.ec) << "'" << text << "'";
    EXPECT_EQ(a.ptr - text, b.ptr - text) << "'" << text << "'";
    if (std::isnan(theirs)) {
      EXPECT_TRUE(std::isnan(ours)) << text;
    } else {
      EXPECT_EQ(ours, theirs) << "'" << text << "'";
    }
    // Floats are parsed on their own since their limits differ: 1e39 fits a double but is out of
    // range for a float.
    float oursF = -7, theirsF = -7;
    const auto c = FloatText::FromChars(text, end, oursF);
    const auto d = std::from_chars(text, end, theirsF);
    EXPECT_EQ(c.ec, d.ec) << "float '" << text << "'";
    EXPECT_EQ(c.ptr - text, d.ptr - text) << "float '" << text << "'";
    if (!std::isnan(theirsF)) {
      EXPECT_EQ(oursF, theirsF) << "float '" << text << "'";
    }
  }
  // Every shortest text reads back as its value.
  for (const double d : FloatTextCases::Doubles(2000)) {
    const std::string t = Ours(d);
    double back = 0;
    FloatText::FromChars(t.data(), t.data() + t.size(), back);
    // Zeros of either sign compare equal here; the text comparison above is what tells "-0" from
    // "0".
    ASSERT_EQ(back, d) << t;
  }
}

TEST(FloatText, ShortBufferIsRefusedNotOverrun) {
  char buf[8];
  std::memset(buf, 'x', sizeof buf);
  // The text needs ten characters but the range given ends after four, so buf[4] is the first byte
  // that must keep its 'x'.
  const auto r = FloatText::ToChars(buf, buf + 4, 123456.789);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(buf[4], 'x');
}

}  // namespace
