// AudioSource semantics on the silent output: loops, one-shots on top, stop on deactivation,
// volume fades, and what a missing clip does.
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/World.h"

namespace {

// A clip of `seconds` of silence is all the silent output needs.
std::unique_ptr<AudioClip> Clip(const char* name, float seconds) {
  // The sample count is the length times the 22050 rate, cut to a whole number: 0.5 s gives 11025
  // zeros and 0.25 s gives 5512, from 5512.5.
  return std::make_unique<AudioClip>(name, std::vector<int16_t>(static_cast<size_t>(seconds * 22050), 0), 22050);
}

// Members are initialised in the order they are declared, so the world must stay first: the audio
// system, the object and its source are all taken from it.
struct Scene {
  World world;
  AudioSystem& audio = world.Service<AudioSystem>();
  GameObject* obj = world.CreateObject("Speaker");
  AudioSource* source = obj->AddComponent<AudioSource>();
  // Adding 0.5 before the cast rounds to the nearest frame, so a product just under a whole number
  // does not lose a step: 0.1 s is 6 steps and 2 s is 120.
  void Step(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) world.Step(1.0f / 60);
  }
};

}  // namespace

TEST(AudioSource, OneShotPlaysOnTopOfALoopWithoutStoppingIt) {
  Scene s;
  auto wind = Clip("Wind", 0.5f);
  auto coin = Clip("Coin", 0.2f);
  s.source->clip = wind.get();
  s.source->loop = true;
  s.source->Play();
  s.Step(0.1f);
  s.source->PlayOneShot(coin.get(), 0.5f);
  EXPECT_TRUE(s.source->isPlaying());
  // The 0.2 s coin has long ended by now and the 0.5 s loop has wrapped, so only a loop that still
  // runs can keep isPlaying true.
  s.Step(2.0f);  // far past both clips' lengths
  EXPECT_TRUE(s.source->isPlaying()) << "the loop goes on";

  // Records stand in the order the sounds began. A loop that wraps must add no record of its own,
  // or the count would pass two.
  ASSERT_EQ(s.audio.played().size(), 2u);
  const PlayRecord& loop = s.audio.played()[0];
  const PlayRecord& shot = s.audio.played()[1];
  EXPECT_EQ(loop.clipName, "Wind");
  EXPECT_TRUE(loop.loop);
  EXPECT_FALSE(loop.oneShot);
  EXPECT_EQ(shot.clipName, "Coin");
  EXPECT_TRUE(shot.oneShot);
  EXPECT_FALSE(shot.loop);
  EXPECT_FLOAT_EQ(shot.volume, 0.5f);
  EXPECT_EQ(shot.source, s.source);
}

TEST(AudioSource, PlayWithoutLoopEndsAfterTheClip) {
  Scene s;
  auto chop = Clip("Chop", 0.25f);
  s.source->clip = chop.get();
  s.source->Play();
  // No step has run yet, so the source must report playing before the world next advances.
  EXPECT_TRUE(s.source->isPlaying()) << "playing from the call on";
  s.Step(0.1f);
  EXPECT_TRUE(s.source->isPlaying());
  // 24 steps in all, or 0.4 s, against a clip of 0.25 s.
  s.Step(0.3f);
  EXPECT_FALSE(s.source->isPlaying());
}

TEST(AudioSource, PlayThenLoopInOneFrameLoops) {
  Scene s;
  auto rain = Clip("Rain", 0.2f);
  s.source->clip = rain.get();
  s.source->Play();
  // The flag is set after Play but before the first step, and must still count. Taken as a plain
  // play, the 0.2 s clip would be over well before the second is up.
  s.source->loop = true;
  s.Step(1.0f);
  EXPECT_TRUE(s.source->isPlaying());
  ASSERT_FALSE(s.audio.played().empty());
  EXPECT_TRUE(s.audio.played().back().loop);
}

TEST(AudioSource, MissingClipPlaysNothing) {
  Scene s;
  s.source->Play();
  s.source->PlayOneShot(nullptr);
  s.Step(0.1f);
  EXPECT_FALSE(s.source->isPlaying());
  EXPECT_TRUE(s.audio.played().empty());
}

TEST(AudioSource, EverythingStopsWhenTheSourceGoesAway) {
  struct Case {
    const char* how;
    void (*end)(Scene&);
  };
  const Case cases[] = {
      {"object deactivated", [](Scene& s) { s.obj->SetActive(false); }},
      {"source disabled", [](Scene& s) { s.source->SetEnabled(false); }},
      {"parent deactivated",
       [](Scene& s) {
         // Reaches the object that the loop below attaches the speaker to, so SetParent has to
         // come before this case is run.
         s.obj->transform()->parent()->gameObject()->SetActive(false);
       }},
      {"Stop", [](Scene& s) { s.source->Stop(); }},
  };
  for (const Case& c : cases) {
    Scene s;
    GameObject* parent = s.world.CreateObject("Parent");
    s.obj->transform()->SetParent(parent->transform());
    auto loop = Clip("Loop", 0.5f);
    // Five seconds, so within this short test the shot can only fall silent by being stopped, not
    // by running out.
    auto shot = Clip("Shot", 5.0f);
    s.source->clip = loop.get();
    s.source->loop = true;
    s.source->Play();
    s.Step(0.1f);
    s.source->PlayOneShot(shot.get());
    c.end(s);
    // Checked before the next step: each way of ending must take effect at once. The step after it
    // then gives a wrong restart the chance to show as a third record.
    EXPECT_FALSE(s.source->isPlaying()) << c.how;
    s.Step(0.1f);
    EXPECT_EQ(s.audio.played().size(), 2u) << c.how << ": nothing restarts";
  }
  // Destruction disables first, so it stops too; the world must not touch the freed source.
  Scene s;
  auto loop = Clip("Loop", 0.5f);
  s.source->clip = loop.get();
  s.source->loop = true;
  s.source->Play();
  s.Step(0.1f);
  // From here on neither s.obj nor s.source may be used, so the check below reads only the audio
  // system's records.
  Destroy(s.obj);
  s.Step(0.5f);
  EXPECT_EQ(s.audio.played().size(), 1u);
}

TEST(AudioSource, PlayOnAwakeStartsTheClipEachTimeItIsEnabled) {
  World world;
  auto& audio = world.Service<AudioSystem>();
  auto hum = Clip("Hum", 1.0f);
  // Left unbuilt so that clip and loop are in place before FinishBuild enables the source. The
  // test never calls Play itself: the sound has to come from the enabling.
  GameObject* obj = world.CreateUnbuilt("Speaker");
  auto* source = obj->AddComponent<AudioSource>();
  source->clip = hum.get();
  source->loop = true;
  world.FinishBuild(obj);
  world.Step(1.0f / 60);
  EXPECT_TRUE(source->isPlaying());
  // Off and on again with no step between. The second record shows that the clip was started anew
  // and did not merely carry on.
  obj->SetActive(false);
  obj->SetActive(true);
  world.Step(1.0f / 60);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(audio.played().size(), 2u);
}

// However many one-shots overlap on one source, each of them stops with the source, and the
// sounds of other sources play on.
TEST(AudioSource, EveryOverlappingOneShotStopsWithTheSource) {
  struct Case {
    const char* how;
    void (*end)(Scene&);
  };
  const Case cases[] = {
      {"object deactivated", [](Scene& s) { s.obj->SetActive(false); }},
      {"source disabled", [](Scene& s) { s.source->SetEnabled(false); }},
      {"object destroyed", [](Scene& s) { Destroy(s.obj); }},
      {"Stop", [](Scene& s) { s.source->Stop(); }},
  };
  // One shot starts per step, so the first is only about 0.67 s old when the fortieth is counted.
  // With clips of 5 s none has ended by itself.
  constexpr int kShots = 40;  // well past any small per-source table
  for (const Case& c : cases) {
    Scene s;
    auto shot = Clip("Long", 5.0f);
    GameObject* other = s.world.CreateObject("Other");
    AudioSource* bystander = other->AddComponent<AudioSource>();
    // Plays the same clip as the source under test, so stopping by clip instead of by source would
    // silence it too and fail the counts below.
    bystander->PlayOneShot(shot.get());
    for (int i = 0; i < kShots; ++i) {
      s.source->PlayOneShot(shot.get(), 0.5f);
      s.Step(1.0f / 60);
    }
    ASSERT_EQ(s.audio.playingCount(s.source), kShots) << c.how;
    c.end(s);
    s.Step(1.0f / 60);
    // The total is counted without naming s.source, which no longer exists in the case that
    // destroys its object.
    EXPECT_EQ(s.audio.playingCount(), 1) << c.how << ": only the other source's sound is left";
    EXPECT_EQ(s.audio.playingCount(bystander), 1) << c.how;
  }
}
