// Decimal arithmetic on digit strings and the short amount text shown to the player
// (1500 -> "1.5 K", two million -> "2.0 M", up to "ZZ" for 10^93).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CurrencyData {
 public:
  static std::string Reverse(const std::string& s);
  // Without leading "0"s; "0" when nothing is left.
  static std::string RemoveUnnecessaryZero(const std::string& s);
  // Sum, capped at 96 nines; a character that is not a digit counts as 0.
  static std::string AddCurrency(const std::string& A, const std::string& B);
  // A - B for A >= B; a character that is not a digit counts as 0.
  static std::string SubtractCurrency(const std::string& A, const std::string& B);
  static std::string multiply(const std::string& num1, const std::string& num2);
  // Integer quotient (remainder dropped); divisor > 0.
  static std::string DivideValue(const std::string& number, int64_t divisor);
  // A >= B for digit strings without leading zeros.
  static bool GreateNumberCheck(const std::string& A, const std::string& B);
  // The short display text; counts characters, cuts further digits without rounding.
  static std::string ConvertedCurrency(const std::string& s);

  static const std::vector<std::string>& currencySuffix();
};
