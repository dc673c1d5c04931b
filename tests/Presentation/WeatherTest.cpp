// The weather cycle's holds and blends, and the ambient cross-fade at the park's edge.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/World.h"
#include "Engine/Reflect/Content.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Storage/SettingsStore.h"
#include "GamePlay/Environment Info/Environment_Sound_Manager.h"
#include "GamePlay/Weather_Manager.h"
#include "TestUtil.h"

namespace {

// One step of game time, 50 to the second. Weather and ambience are both tested on small
// hand-built worlds, where a manager gets its lights and audio sources assigned directly, and the
// ambience once more in the authored scene. Time passes only through steps, so the tests choose
// moments shortly before, during and after a blend and check volumes, light and playing state
// there.
constexpr float kDt = 0.02f;

class WeatherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sun = world.CreateObject("Sun")->AddComponent<Light>();
    sun->color = Color(1, 1, 1, 1);
    sun->intensity = 1;
    GameObject* obj = world.CreateObject("Weather");
    source = obj->AddComponent<AudioSource>();
    // The source starts silent and stopped, and the rain particles do not start by themselves
    // either, so whatever plays later was started by the weather manager.
    source->playOnAwake = false;
    source->volume = 0;
    rain = world.CreateObject("Rain")->AddComponent<ParticleSystem>();
    rain->playOnAwake = false;
    hidden = world.CreateObject("Rainbow");
    weather = obj->AddComponent<Weather_Manager>();
    // The references are set before the first step. Each test still has to fill
    // _Weatther_Data_List itself before it steps the world.
    weather->_Directional_Light = sun;
    weather->_AudioSource = source;
    weather->_HideObjects = {hidden};
  }
  // Steps until `seconds` of game time have passed.
  void Run(float seconds) { StepFrames(world, static_cast<int>(std::lround(seconds / kDt)), kDt); }

  World world;
  // 2205 samples at 22050 Hz last a tenth of a second, so the rain can only go on sounding if the
  // source loops.
  AudioClip rainClip{"Rain", std::vector<int16_t>(2205, 100), 22050};
  // These point at components and objects created in the world above, so they are valid only as
  // long as it is.
  Light* sun = nullptr;
  AudioSource* source = nullptr;
  ParticleSystem* rain = nullptr;
  GameObject* hidden = nullptr;
  Weather_Manager* weather = nullptr;
};

TEST_F(WeatherTest, EachStateHoldsForItsOwnRandomTimeThenTheCycleWraps) {
  Weather_Data a, b;
  a.Pub_Delay = Vec2(10, 20);
  // Equal ends make this hold exactly 5 s, while state 0 may last anything from 10 to 20 s.
  b.Pub_Delay = Vec2(5, 5);
  weather->_Weatther_Data_List = {a, b};
  std::vector<std::pair<float, int>> changes;  // (game time, index) whenever the index moves
  int last = 0;
  for (int i = 0; i < static_cast<int>(200 / kDt); ++i) {
    world.Step(kDt);
    if (weather->_Index != last) {
      last = weather->_Index;
      changes.push_back({static_cast<float>(world.time().time), last});
    }
  }
  // Even with the longest holds a full cycle takes 20 + 5 = 25 s, so 200 s gives well over eight
  // changes. The check also keeps the loop below from passing on an empty list.
  ASSERT_GE(changes.size(), 8u);
  float previous = 0;
  for (size_t i = 0; i < changes.size(); ++i) {
    const auto [at, index] = changes[i];
    EXPECT_EQ(index, i % 2 == 0 ? 1 : 0) << "the cycle runs 0, 1, 0, 1, ...";
    // The time since the last change belongs to the state that has just ended, not to the one
    // named by index. The first entry is measured from time zero.
    const float held = at - previous;
    if (index == 1) {  // state 0 just ended
      EXPECT_GE(held, 10 - 2 * kDt) << "change " << i;
      EXPECT_LE(held, 20 + 2 * kDt) << "change " << i;
    } else {
      EXPECT_NEAR(held, 5, 2 * kDt) << "change " << i;
    }
    previous = at;
  }
  EXPECT_FALSE(hidden->activeSelf()) << "hidden objects are switched off at a change";
}

TEST_F(WeatherTest, LightBlendsOverFiveSecondsAndTheRainSoundFadesInAfterOne) {
  Weather_Data clear, wet;
  clear.Pub_Color = Color(1, 1, 1, 1);
  clear.Intensity = 1;
  clear.Pub_Delay = Vec2(10, 10);
  wet.Pub_Color = Color(0.5f, 0.6f, 0.8f, 1);
  wet.Intensity = 0.4f;
  wet.Pub_Rotation = Vec3(70, -10, 0);
  wet.Pub_Delay = Vec2(10, 10);
  wet.Pub_Particle = rain;
  wet.Pub_AudioClip = &rainClip;
  weather->_Weatther_Data_List = {clear, wet};
  // Both holds are fixed at 10 s, so the changes fall at about 10 s and 20 s. The clock now stands
  // 0.1 s past the first one, and the later runs add to that.
  Run(10.1f);  // the change to rain has just happened
  ASSERT_EQ(weather->_Index, 1);

  Run(0.8f);
  EXPECT_FALSE(source->isPlaying()) << "the sound waits a second";
  EXPECT_EQ(rain->isPlaying(), false);
  Run(0.4f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->clip, &rainClip);
  EXPECT_TRUE(source->loop);
  EXPECT_TRUE(rain->isPlaying());
  // This is 1.3 s after the change, so the sound has been fading in for only 0.3 s.
  EXPECT_LT(source->volume, 0.2f) << "fading in, not at once";
  // The light does not wait for the sound: by now it is about a quarter of the way through its
  // five seconds, strictly between the two intensities.
  const float midIntensity = sun->intensity;
  EXPECT_LT(midIntensity, 1.0f);
  EXPECT_GT(midIntensity, 0.4f);

  Run(4.0f);  // 5.3 s after the change
  EXPECT_NEAR(sun->intensity, 0.4f, 1e-4f);
  EXPECT_NEAR(sun->color.b, 0.8f, 1e-4f);
  const Vec3 sunForward = sun->transform()->forward();
  // The probe turns the same angles into a direction, so the sun is compared by where it points
  // and not by Euler angles, which can describe one rotation in several ways.
  world.CreateObject("Probe")->transform()->SetEulerAngles(Vec3(70, -10, 0));
  EXPECT_NEAR(glm::length(sunForward - world.Find("Probe")->transform()->forward()), 0, 1e-3f);
  // The light is finished but the sound, which began a second later, is not: it is about 4.3 s
  // into its own fade.
  EXPECT_LT(source->volume, 1.0f);
  Run(1.0f);  // 6.3 s: the fade-in ended too
  EXPECT_NEAR(source->volume, 1.0f, 1e-4f);

  // Back to clear, which has no sound: the rain sound fades out over the light blend.
  Run(3.9f);
  // About 20.2 s in all, just past the second change. The particles must already be off while the
  // sound is still fading.
  ASSERT_EQ(weather->_Index, 0);
  EXPECT_FALSE(rain->isPlaying());
  Run(2.5f);
  // 2.7 s after the change the fade-out is near its middle. Unlike the fade-in it has no
  // one-second wait, so it is over by 5.3 s, together with the light.
  EXPECT_GT(source->volume, 0.2f);
  EXPECT_LT(source->volume, 0.8f);
  Run(2.6f);
  EXPECT_NEAR(source->volume, 0.0f, 1e-4f);
  EXPECT_NEAR(sun->intensity, 1.0f, 1e-4f);
}

class AmbienceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* obj = world.CreateObject("Ambience");
    forest = world.CreateObject("Forest")->AddComponent<AudioSource>();
    zoo = world.CreateObject("Zoo")->AddComponent<AudioSource>();
    // The starting mix is all park and no forest, so the volumes add up to one before the first
    // fade begins.
    forest->volume = 0;
    zoo->volume = 1;
    ambience = obj->AddComponent<Environment_Sound_Manager>();
    ambience->_ForestAudioSource = forest;
    ambience->_ZooAudioSource = zoo;
    ambience->_Speed = 5;
  }
  World world;
  AudioSource* forest = nullptr;
  AudioSource* zoo = nullptr;
  Environment_Sound_Manager* ambience = nullptr;
};

// Out to the forest, back before the fade ends: the mix turns round where it is, never jumps,
// and the two loops always add up to one.
TEST_F(AmbienceTest, CrossFadeReversesSmoothlyAndStaysComplementary) {
  ambience->SetSound(true);
  float previous = forest->volume;
  float biggestStep = 0;
  // Two seconds of a five-second fade leave the mix well between its ends, so a fade that
  // restarted from either end would show as a jump.
  for (int i = 0; i < static_cast<int>(2.0f / kDt); ++i) {
    world.Step(kDt);
    biggestStep = std::max(biggestStep, std::fabs(forest->volume - previous));
    previous = forest->volume;
    ASSERT_NEAR(forest->volume + zoo->volume, 1.0f, 1e-5f);
  }
  const float turnedAt = forest->volume;
  EXPECT_GT(turnedAt, 0.2f);
  EXPECT_LT(turnedAt, 0.8f);
  ambience->SetSound(false);
  world.Step(kDt);
  EXPECT_NEAR(forest->volume, turnedAt, 0.01f) << "no jump when the fade turns round";
  // The first step after the turn has just been checked on its own, so the step sizes are measured
  // afresh from here.
  previous = forest->volume;
  // Five seconds is a whole fade, enough to get back from any point part-way.
  for (int i = 0; i < static_cast<int>(5.0f / kDt); ++i) {
    world.Step(kDt);
    biggestStep = std::max(biggestStep, std::fabs(forest->volume - previous));
    previous = forest->volume;
    ASSERT_NEAR(forest->volume + zoo->volume, 1.0f, 1e-5f);
  }
  EXPECT_NEAR(zoo->volume, 1.0f, 1e-5f);
  EXPECT_LT(biggestStep, 0.02f) << "smooth at 50 steps a second";
}

}  // namespace

namespace {

// The authored scene: walking the keeper out of the park into the wild area raises the forest
// loop and lowers the park's, and walking back turns them round.
TEST(AmbienceScene, CrossingTheParkEdgeCrossFadesTheAuthoredLoops) {
  World world;
  SettingsStore store(ScratchPath("ambience.db"));
  SettingsStore::SetCurrent(&store);
  AssetDatabase& db = world.Service<AssetDatabase>();
  db.SetRoot(WK_SOURCE_DIR "/Content");
  // The loader must be in place before LoadSceneNow, which passes it the scene's name.
  world.SetSceneLoader([&db](World& w, const std::string& name) { db.LoadScene(w, name); });
  world.LoadSceneNow("GamePlay");
  StepFrames(world, 2);
  GameObject* ambienceObj = world.Find("Ambience");
  ASSERT_NE(ambienceObj, nullptr);
  auto* ambience = ambienceObj->GetComponent<Environment_Sound_Manager>();
  ASSERT_NE(ambience, nullptr);
  ASSERT_NE(ambience->_ForestAudioSource, nullptr);
  ASSERT_NE(ambience->_ZooAudioSource, nullptr);
  // Both loops play all the time, and crossing the edge changes only their volumes.
  EXPECT_TRUE(ambience->_ZooAudioSource->isPlaying());
  EXPECT_TRUE(ambience->_ForestAudioSource->isPlaying());

  Transform* keeper = nullptr;
  for (GameObject* o : world.objects())
    if (o->CompareTag("Character_Detection")) keeper = o->transform()->parent();
  ASSERT_NE(keeper, nullptr);
  const float y = keeper->position().y;
  keeper->SetPosition(Vec3(0, y, -10));  // in the park
  // Six seconds lets any fade under way finish, so the crossing starts from a settled mix.
  StepFrames(world, static_cast<int>(6 / kDt), kDt);
  EXPECT_NEAR(ambience->_ZooAudioSource->volume, 1.0f, 1e-4f);
  EXPECT_NEAR(ambience->_ForestAudioSource->volume, 0.0f, 1e-4f);

  keeper->SetPosition(Vec3(0, y, 20));  // out into the wild area
  // The fade must be around its middle after 2.5 s and complete after 3 s more, which is the same
  // 5.5 s allowed for the way back.
  StepFrames(world, static_cast<int>(2.5f / kDt), kDt);
  EXPECT_GT(ambience->_ForestAudioSource->volume, 0.3f);
  EXPECT_LT(ambience->_ForestAudioSource->volume, 0.7f);
  StepFrames(world, static_cast<int>(3 / kDt), kDt);
  EXPECT_NEAR(ambience->_ForestAudioSource->volume, 1.0f, 1e-4f);
  EXPECT_NEAR(ambience->_ZooAudioSource->volume, 0.0f, 1e-4f);

  keeper->SetPosition(Vec3(0, y, -10));
  StepFrames(world, static_cast<int>(5.5f / kDt), kDt);
  EXPECT_NEAR(ambience->_ZooAudioSource->volume, 1.0f, 1e-4f);
}

}  // namespace
