// Digit-string arithmetic and the short amount text.
#include <gtest/gtest.h>

#include "GamePlay/CurrencyData.h"

// Checks arithmetic on numbers held as strings of digits, and the short text made from them for
// display. Amounts run up to 96 digits, where sums stop growing. Empty input counts as zero in the
// arithmetic but stays empty in the short text.
TEST(CurrencyDataTest, ShortTextTable) {
  const std::string nines(96, '9');
  // The decimal is cut, not rounded: 1999 gives 1.9 K and 123456 gives 123.4 K.
  const std::pair<std::string, std::string> cases[] = {
      {"7", "7"},           {"999", "999"},       {"1000", "1.0 K"},
      {"1999", "1.9 K"},    {"25000", "25.0 K"},  {"123456", "123.4 K"},
      {"1234567", "1.2 M"}, {"1" + std::string(9, '0'), "1.0 B"}, {"1" + std::string(12, '0'), "1.0 T"},
      {"1" + std::string(15, '0'), "1.0 Q"}, {"1" + std::string(18, '0'), "1.0 AA"}, {nines, "999.9 ZZ"},
      {"", ""},             {"12", "12"},
  };
  for (const auto& [in, shown] : cases) EXPECT_EQ(CurrencyData::ConvertedCurrency(in), shown) << in;
  // 96 digits make 32 groups of three; the first is shown and the other 31 need one suffix each.
  EXPECT_EQ(CurrencyData::currencySuffix().size(), 31u);
  EXPECT_EQ(CurrencyData::currencySuffix()[30], "ZZ");
}

TEST(CurrencyDataTest, Arithmetic) {
  const std::string nines(96, '9');
  EXPECT_EQ(CurrencyData::AddCurrency("999", "1"), "1000");
  EXPECT_EQ(CurrencyData::AddCurrency("0", "0"), "0");
  EXPECT_EQ(CurrencyData::AddCurrency("007", ""), "7");
  EXPECT_EQ(CurrencyData::AddCurrency("1x2", "10"), "112") << "a bad character counts as 0";
  // The true sum has 97 digits, so the result is held at the largest 96-digit number.
  EXPECT_EQ(CurrencyData::AddCurrency(nines, nines), nines);
  EXPECT_EQ(CurrencyData::SubtractCurrency("1000", "1"), "999");
  EXPECT_EQ(CurrencyData::SubtractCurrency("5", "5"), "0");
  EXPECT_EQ(CurrencyData::multiply("12", "34"), "408");
  EXPECT_EQ(CurrencyData::multiply("0", "987"), "0");
  EXPECT_EQ(CurrencyData::multiply("", "5"), "0");
  EXPECT_EQ(CurrencyData::multiply("99", "99"), "9801");
  // 1000 / 7 is 142 with 6 left over, which is dropped.
  EXPECT_EQ(CurrencyData::DivideValue("1000", 7), "142");
  EXPECT_EQ(CurrencyData::DivideValue("5", 7), "0");
  EXPECT_EQ(CurrencyData::DivideValue("1407", 7), "201");
  EXPECT_TRUE(CurrencyData::GreateNumberCheck("100", "99"));
  EXPECT_FALSE(CurrencyData::GreateNumberCheck("99", "100"));
  // Equal numbers pass, so the check means greater or equal.
  EXPECT_TRUE(CurrencyData::GreateNumberCheck("55", "55"));
  EXPECT_FALSE(CurrencyData::GreateNumberCheck("54", "55"));
  EXPECT_EQ(CurrencyData::RemoveUnnecessaryZero("000"), "0");
  EXPECT_EQ(CurrencyData::RemoveUnnecessaryZero(""), "0");
  EXPECT_EQ(CurrencyData::Reverse("abc"), "cba");
}
