// Prints the float text of every value of the shared case list, one line each, and what the
// readers make of the case texts: built for the desktop and for the web, the two outputs must
// be the same file (ctest -L web compares them).
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Engine/Core/FloatText.h"
#include "support/FloatTextCases.h"

namespace {
template <class T>
void Line(const char* kind, T v) {
  char buf[FloatText::kMaxChars];
  const auto r = FloatText::ToChars(buf, buf + sizeof buf, v);
  std::printf("%s %.*s", kind, static_cast<int>(r.ptr - buf), buf);
  if constexpr (sizeof(T) == sizeof(double)) {
    char fixed[400];
    const auto f = FloatText::ToCharsFixed(fixed, fixed + sizeof fixed, v);
    std::printf(" %.*s", static_cast<int>(f.ptr - fixed), fixed);
  }
  std::printf("\n");
}
}  // namespace

int main() {
  for (const double d : FloatTextCases::Doubles(20000)) Line("d", d);
  for (const float f : FloatTextCases::Floats(20000)) Line("f", f);
  for (const char* text : FloatTextCases::Texts()) {
    double v = 0;
    const auto r = FloatText::FromChars(text, text + std::strlen(text), v);
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    // The error by name: the two C libraries number them differently.
    const char* error = r.ec == std::errc()                      ? "ok"
                        : r.ec == std::errc::invalid_argument    ? "invalid"
                        : r.ec == std::errc::result_out_of_range ? "out-of-range"
                                                                 : "other";
    std::printf("read '%s' %d %s %016llx\n", text, static_cast<int>(r.ptr - text), error,
                static_cast<unsigned long long>(bits));
  }
  return 0;
}
