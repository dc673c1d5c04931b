// The looping beds (forest, park, rain) as the player hears them: a loop played end to end must
// not sag at its seam. An envelope that fades a looping voice in and out leaves a gap of near
// silence every few seconds, which the disk-audio recordings showed as the ambience breathing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/World.h"
#include "Engine/Reflect/Content.h"
#include "Engine/Reflect/Json.h"

namespace {

// RMS of `window` samples starting at `from`, wrapping past the end as a loop does.
double LoopWindowRms(const std::vector<int16_t>& s, size_t from, size_t window) {
  double sum = 0;
  for (size_t i = 0; i < window; ++i) {
    const double v = s[(from + i) % s.size()];
    sum += v * v;
  }
  return std::sqrt(sum / static_cast<double>(window));
}

}  // namespace

TEST(AmbientLoopTest, EveryLoopingSoundKeepsItsLevelAcrossTheSeam) {
  World world;
  AssetDatabase& db = world.Service<AssetDatabase>();
  const std::string root = std::string(WK_SOURCE_DIR) + "/Content";
  db.SetRoot(root);
  int loops = 0;
  for (const auto& entry : std::filesystem::directory_iterator(root + "/Sounds")) {
    const std::string file = entry.path().filename().string();
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const Json doc = ParseJsonWithComments(text.str());
    if (!doc.value("loop", false)) continue;
    ++loops;
    const AudioClip* clip = db.Load<AudioClip>("Sounds/" + file);
    ASSERT_NE(clip, nullptr) << file;
    const std::vector<int16_t>& s = clip->samples();
    ASSERT_GT(s.size(), 0u) << file;
    const double whole = LoopWindowRms(s, 0, s.size());
    // A tenth of a second, stepped every 25 ms, across the seam too.
    const size_t window = static_cast<size_t>(clip->sampleRate()) / 10;
    const size_t step = static_cast<size_t>(clip->sampleRate()) / 40;
    double quietest = whole;
    size_t quietestAt = 0;
    for (size_t at = 0; at < s.size(); at += step) {
      const double r = LoopWindowRms(s, at, window);
      if (r < quietest) {
        quietest = r;
        quietestAt = at;
      }
    }
    // Birdsong and chimes may lift parts of a loop; the bed under them must stay within 10 dB.
    EXPECT_GE(quietest, whole * 0.316)
        << file << ": the loop drops to " << 20 * std::log10(quietest / whole) << " dB of its level at "
        << static_cast<double>(quietestAt) / clip->sampleRate() << " s (of " << clip->length() << " s)";
  }
  EXPECT_GE(loops, 3) << "the forest, park and rain beds loop";
}
