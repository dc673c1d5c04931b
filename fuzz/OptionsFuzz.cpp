// Fuzz target: the command-line parser. An input is the arguments separated by NUL bytes.
// Whatever it is given, the parser either refuses with a message or returns options that a
// run can use: bounded, finite, non-empty where a path is needed.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "App/Options.h"

namespace {
void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "parser accepted options that break: %s\n", what);
    std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args = {"wildkeeper"};
  std::string current;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (size > 0) args.push_back(current);
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());

  AppOptions o;
  std::string error;
  const ParseResult r = ParseOptions(static_cast<int>(argv.size()), argv.data(), &o, &error);
  if (r == ParseResult::kError) {
    Check(!error.empty(), "an error without a message");
    return 0;
  }
  Check(error.empty(), "a message without an error");
  if (r == ParseResult::kHelp) return 0;
  Check(
      o.seconds == -1.0f || (o.seconds >= static_cast<float>(kMinRunSeconds) && o.seconds <= kMaxRunSeconds),
      "--seconds out of range");
  Check(std::isfinite(o.screenshotAt) && o.screenshotAt >= 0, "--at out of range");
  Check(o.seconds < 0 || o.screenshotAt <= o.seconds + 1e-3f, "--at past --seconds");
  Check(o.speed >= static_cast<float>(kMinSpeed) && o.speed <= static_cast<float>(kMaxSpeed),
        "--speed out of range");
  Check(o.width >= 1 && o.width <= kMaxScreenSide && o.height >= 1 && o.height <= kMaxScreenSide,
        "--size out of range");
  Check(!o.scene.empty(), "an empty scene name");
  // Each option at most once (a value never starts with "--"): with two, one would be dropped
  // without a word.
  for (size_t i = 1; i < args.size(); ++i)
    for (size_t j = i + 1; j < args.size(); ++j)
      Check(args[i].rfind("--", 0) != 0 || args[i] != args[j], "an option given twice");
  // Empty paths mean "the default"; an empty value given on the line must have been refused.
  for (size_t i = 1; i + 1 < args.size(); ++i) {
    const std::string& a = args[i];
    if ((a == "--save" || a == "--content" || a == "--screenshot" || a == "--scene") && args[i + 1].empty())
      Check(false, "an empty path taken");
  }
  return 0;
}
