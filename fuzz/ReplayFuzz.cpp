// Fuzz target: the replay file reader. A replay may come from anywhere (a bug report, a damaged
// download), so whatever the bytes, the reader either refuses with a line-numbered reason or
// returns a recording that writes back to text that reads as the same recording.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "App/Replay.h"

namespace {
void ReplayFuzzCheck(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "replay reader: %s\n", what);
    std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ReplayRecording r;
  std::string error;
  if (!ParseReplay(text, &r, &error)) {
    ReplayFuzzCheck(!error.empty(), "refused without a reason");
    return 0;
  }
  ReplayFuzzCheck(r.FrameCount() <= kReplayMaxFrames, "more frames than a replay may hold");
  ReplayRecording again;
  std::string againError;
  ReplayFuzzCheck(ParseReplay(FormatReplay(r), &again, &againError), "its own text is refused");
  ReplayFuzzCheck(FormatReplay(again) == FormatReplay(r), "its own text reads as another recording");
  return 0;
}
