// CurrencyData: digit-string arithmetic and the amount formatter.
#include "GamePlay/CurrencyData.h"

#include <algorithm>

namespace {
// Does arithmetic on amounts too long for built-in integers by working through decimal strings
// digit by digit. Addition and subtraction reverse their inputs so that index 0 is the ones digit,
// then reverse back and strip leading zeros. Multiplication indexes from the end instead, and
// division runs from the front. The 96-digit cap ties the sum to the formatter, since 96 digits is
// the longest text the suffix table can name.
constexpr size_t kMaxDigits = 96;

// Reads past the end as 0, which lets numbers of different lengths share one loop without padding.
int DigitAt(const std::string& reversed, size_t i) {
  if (i >= reversed.size()) return 0;
  const char c = reversed[i];
  return (c >= '0' && c <= '9') ? c - '0' : 0;
}
}  // namespace

// Order carries the meaning: entry 0 stands for 10^3 and each next one for three more zeros. The 5
// + 26 = 31 entries therefore reach 96 digits.
const std::vector<std::string>& CurrencyData::currencySuffix() {
  static const std::vector<std::string> table = [] {
    std::vector<std::string> t = {"K", "M", "B", "T", "Q"};
    for (char c = 'A'; c <= 'Z'; ++c) t.push_back(std::string(2, c));
    return t;
  }();
  return table;
}

std::string CurrencyData::Reverse(const std::string& s) { return std::string(s.rbegin(), s.rend()); }

std::string CurrencyData::RemoveUnnecessaryZero(const std::string& s) {
  const size_t first = s.find_first_not_of('0');
  if (first == std::string::npos) return "0";
  return s.substr(first);
}

std::string CurrencyData::AddCurrency(const std::string& A, const std::string& B) {
  const std::string a = Reverse(A), b = Reverse(B);
  // One extra place takes the last carry: 999 + 1 runs four steps and gives "0001" reversed, so
  // "1000".
  const size_t n = std::max(a.size(), b.size()) + 1;
  std::string out;
  out.reserve(n);
  int carry = 0;
  for (size_t i = 0; i < n; ++i) {
    const int sum = DigitAt(a, i) + DigitAt(b, i) + carry;
    if (sum > 9) {
      out.push_back(static_cast<char>('0' + sum - 10));
      carry = 1;
    } else {
      out.push_back(static_cast<char>('0' + sum));
      carry = 0;
    }
  }
  std::string result = RemoveUnnecessaryZero(Reverse(out));
  if (result.size() <= kMaxDigits) return result;
  return std::string(kMaxDigits, '9');
}

// Borrows from the next higher digit: 1000 - 1 gives 9, 9, 9, 0 from the ones up, then "999" once
// the zero is stripped. A borrow left after the top digit is dropped, hence the need for A >= B.
std::string CurrencyData::SubtractCurrency(const std::string& A, const std::string& B) {
  const std::string a = Reverse(A), b = Reverse(B);
  const size_t n = std::max(a.size(), b.size());
  std::string out;
  out.reserve(n);
  int borrow = 0;
  for (size_t i = 0; i < n; ++i) {
    int d = DigitAt(a, i) - borrow - DigitAt(b, i);
    if (d < 0) {
      out.push_back(static_cast<char>('0' + d + 10));
      borrow = 1;
    } else {
      out.push_back(static_cast<char>('0' + d));
      borrow = 0;
    }
  }
  return RemoveUnnecessaryZero(Reverse(out));
}

std::string CurrencyData::multiply(const std::string& num1, const std::string& num2) {
  if (num1.empty() || num2.empty()) return "0";
  const size_t n1 = num1.size(), n2 = num2.size();
  std::vector<int> result(n1 + n2, 0);
  for (size_t i = 0; i < n1; ++i) {
    const int d1 = num1[n1 - 1 - i] - '0';
    int carry = 0;
    size_t k = i;
    for (size_t j = 0; j < n2; ++j) {
      const int d2 = num2[n2 - 1 - j] - '0';
      // At most 9 + 81 + 9 = 99, so the carry stays a single digit.
      const int s = carry + d1 * d2 + result[k];
      result[k] = s % 10;
      carry = s / 10;
      ++k;
    }
    if (carry > 0) result[i + n2] += carry;
  }
  size_t top = result.size();
  while (top > 0 && result[top - 1] == 0) --top;
  if (top == 0) return "0";
  std::string out;
  for (size_t i = top; i-- > 0;) out += std::to_string(result[i]);
  return out;
}

// Long division from the left. For 1234 / 12 the first digits gather to 12 and give 1, then 3
// gives 0 and 34 gives 2, so "102". The running value stays below ten times the divisor, so each
// step yields one digit.
std::string CurrencyData::DivideValue(const std::string& number, int64_t divisor) {
  if (number.empty() || divisor <= 0) return "0";
  auto digit = [&](size_t i) { return static_cast<int64_t>(number[i] - '0'); };
  int64_t value = digit(0);
  size_t next = 1;
  while (value < divisor) {
    if (next >= number.size()) return "0";
    value = value * 10 + digit(next);
    ++next;
  }
  std::string out;
  for (;;) {
    out.push_back(static_cast<char>('0' + value / divisor));
    if (next >= number.size()) break;
    value = (value % divisor) * 10 + digit(next);
    ++next;
  }
  return out.empty() ? "0" : out;
}

bool CurrencyData::GreateNumberCheck(const std::string& A, const std::string& B) {
  // Length decides first, which is why leading zeros would spoil the answer.
  if (A.size() > B.size()) return true;
  if (A.size() < B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (A[i] != B[i]) return A[i] > B[i];
  return true;
}

std::string CurrencyData::ConvertedCurrency(const std::string& s) {
  const size_t len = s.size();
  const size_t group = len == 0 ? 0 : (len - 1) / 3;
  if (group < 1) return s;
  // Past the table (more than 96 characters) the largest suffix is kept: the text stays short.
  const auto& suffix = currencySuffix();
  if (group > suffix.size()) return ConvertedCurrency(std::string(kMaxDigits, '9'));
  // One to three digits stand before the point: 12345 has lead 2 and becomes "12.3 K".
  const size_t lead = len % 3 == 0 ? 3 : len % 3;
  return s.substr(0, lead) + "." + s[lead] + " " + suffix[group - 1];
}
