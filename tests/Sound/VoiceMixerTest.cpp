// The software mix: headroom, the limiter that keeps bursts from clipping, resampling, voice ids.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/VoiceMixer.h"
#include "Engine/Core/World.h"
#include "Engine/Reflect/Content.h"

namespace {

int FullScale(const std::vector<int16_t>& out) {
  int n = 0;
  for (int16_t s : out) n += s >= 32767 || s <= -32767;
  return n;
}

std::vector<int16_t> Tone(int count, float amplitude) {
  std::vector<int16_t> s(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    s[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(amplitude * 32767 * std::sin(i * 0.07)));
  return s;
}

}  // namespace

// A burst like a payment on top of harvesting: every authored sound, eight times over, started
// a few milliseconds apart at full volume. Summed plainly it clips; through the mix it never does.
TEST(VoiceMixer, ABurstOfEveryAuthoredSoundNeverReachesFullScale) {
  World world;
  auto& db = world.Service<AssetDatabase>();
  db.SetRoot(std::string(WK_SOURCE_DIR) + "/Content");
  std::vector<const AudioClip*> clips;
  for (const auto& e : std::filesystem::directory_iterator(std::string(WK_SOURCE_DIR) + "/Content/Sounds"))
    clips.push_back(db.Load<AudioClip>("Sounds/" + e.path().filename().string()));
  ASSERT_GT(clips.size(), 3u);

  VoiceMixer mix(44100, 2);
  std::vector<int16_t> out;
  std::vector<int16_t> block(2 * 441);
  std::vector<float> plain;  // the same voices summed without headroom or limiter
  int started = 0;
  for (int b = 0; b < 200; ++b) {  // 2 s in 10 ms blocks
    if (b < 64) {
      const AudioClip* c = clips[static_cast<size_t>(b) % clips.size()];
      if (mix.Play(c->samples().data(), c->samples().size(), c->sampleRate(), 1.0f, false)) ++started;
      const size_t at = static_cast<size_t>(b) * 441;
      const double step = c->sampleRate() / 44100.0;
      for (size_t f = 0; static_cast<size_t>(f * step) < c->samples().size(); ++f) {
        if (plain.size() <= at + f) plain.resize(at + f + 1, 0);
        plain[at + f] += c->samples()[static_cast<size_t>(f * step)];
      }
    }
    mix.Render(block.data(), 441);
    out.insert(out.end(), block.begin(), block.end());
  }
  EXPECT_GE(started, 48);
  int plainClipped = 0;
  for (float s : plain) plainClipped += std::fabs(s) >= 32767;
  EXPECT_GT(plainClipped, 100) << "the burst is loud enough to clip a plain sum";
  EXPECT_EQ(FullScale(out), 0);
  EXPECT_LT(mix.limiterGain(), 1.0f) << "the limiter had to act";
  int peak = 0;
  for (int16_t s : out) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_LE(peak, static_cast<int>(VoiceMixer::kCeiling * 32767) + 1);
}

// One voice alone is only scaled by the headroom and its volume; after a burst the limiter gives
// the gain back, so quiet play is not left turned down.
TEST(VoiceMixer, AQuietVoicePassesAtTheHeadroomGainAndTheLimiterRecovers) {
  VoiceMixer mix(22050, 1);
  const std::vector<int16_t> quiet = Tone(22050 * 4, 0.5f);
  const std::vector<int16_t> loud = Tone(2000, 1.0f);
  std::vector<int16_t> out(1000);
  const uint32_t q = mix.Play(quiet.data(), quiet.size(), 22050, 0.8f, false);
  mix.Render(out.data(), 1000);
  for (int i = 0; i < 1000; ++i)
    ASSERT_NEAR(out[static_cast<size_t>(i)], quiet[static_cast<size_t>(i)] * 0.8f * VoiceMixer::kHeadroom,
                1.0f);
  EXPECT_FLOAT_EQ(mix.limiterGain(), 1.0f);

  for (int k = 0; k < 8; ++k) mix.Play(loud.data(), loud.size(), 22050, 1.0f, false);
  mix.Render(out.data(), 1000);
  EXPECT_LT(mix.limiterGain(), 0.5f);
  EXPECT_EQ(FullScale(out), 0);
  // Five release times later the gain is back within 1% of unity.
  const int frames = static_cast<int>(5 * VoiceMixer::kReleaseSeconds * 22050);
  std::vector<int16_t> rest(static_cast<size_t>(frames));
  mix.Render(rest.data(), frames);
  EXPECT_GT(mix.limiterGain(), 0.99f);
  EXPECT_TRUE(mix.IsPlaying(q));
}

// A 22.05 kHz clip on a 44.1 kHz stereo device lasts twice as many frames, both channels alike;
// ids of finished or stopped voices miss; a looping voice plays on; a full table refuses.
TEST(VoiceMixer, ResamplesLoopsAndKeepsVoiceIdsApart) {
  VoiceMixer mix(44100, 2);
  const std::vector<int16_t> clip = Tone(1000, 0.3f);
  const uint32_t once = mix.Play(clip.data(), clip.size(), 22050, 1.0f, false);
  const uint32_t loop = mix.Play(clip.data(), clip.size(), 22050, 1.0f, true);
  std::vector<int16_t> out(2 * 5000);
  mix.Render(out.data(), 1999);
  EXPECT_TRUE(mix.IsPlaying(once)) << "one frame short of the clip's length";
  for (size_t f = 0; f < 1999; ++f) ASSERT_EQ(out[2 * f], out[2 * f + 1]);
  mix.Render(out.data(), 1);
  EXPECT_FALSE(mix.IsPlaying(once));
  mix.Render(out.data(), 5000);
  EXPECT_TRUE(mix.IsPlaying(loop));
  mix.Stop(loop);
  EXPECT_FALSE(mix.IsPlaying(loop));

  std::vector<uint32_t> ids;
  for (int i = 0; i < VoiceMixer::kVoices; ++i)
    ids.push_back(mix.Play(clip.data(), clip.size(), 22050, 1, true));
  EXPECT_EQ(mix.Play(clip.data(), clip.size(), 22050, 1, true), 0u) << "every voice busy";
  for (uint32_t id : ids) EXPECT_NE(id, 0u);
  EXPECT_NE(ids[static_cast<size_t>(once % VoiceMixer::kVoices)], once) << "a slot reused gets a new id";
  mix.StopClip(clip.data());
  for (uint32_t id : ids) EXPECT_FALSE(mix.IsPlaying(id));
}
