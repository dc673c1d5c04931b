// The sound catalogues: each play operation plays its own clip as a one-shot through the
// caller's source, arrays pick at random per call, and nothing is played when a source or a
// clip is missing. Also: the authored catalogues are complete and their sounds distinct.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/World.h"
#include "Engine/Reflect/Content.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Services/Vibration.h"
#include "GamePlay/Prop/Prop_Sound_Data_ScriptableObject.h"
#include "GameSetting_ScriptableObject.h"
#include "Sound/Animal_Sounds_ScriptableObject.h"
#include "Sound/Cash_Currency_SoundData_ScriptableObject.h"
#include "Sound/Deer_Sound_ScriptableObject.h"
#include "Sound/Elephant_Sound_ScriptableObject.h"
#include "Sound/Rabbit_Sounds_ScriptableObject.h"
#include "Sound/Sounds_Data_ScriptableObject.h"
#include "Sound/Tiger_Sounds_ScriptableObject.h"
#include "Vibration/My_Vibration.h"

namespace {

// The world comes first because the other members are drawn from it as they are initialised. The
// constructor body then sets the content root, which has to happen before the first Load.
struct Content {
  World world;
  AssetDatabase& db = world.Service<AssetDatabase>();
  AudioSystem& audio = world.Service<AudioSystem>();
  AudioSource* source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
  Content() { db.SetRoot(std::string(WK_SOURCE_DIR) + "/Content"); }
  template <class T>
  T* Load(const std::string& name) {
    // The name is given without folder or ending: "Tiger_Sounds" becomes
    // "Assets/Sounds/Tiger_Sounds.asset.json" below the content root.
    return db.Load<T>("Assets/Sounds/" + name + ".asset.json");
  }
  // The clip names played since the last call.
  std::vector<std::string> Played() {
    // Each record is also checked to be a one-shot from this fixture's own source, so a test that
    // starts a loop or uses a second source has to read audio.played() directly.
    std::vector<std::string> names;
    for (const PlayRecord& r : audio.played()) {
      EXPECT_TRUE(r.oneShot) << r.clipName << " should play as a one-shot";
      EXPECT_EQ(r.source, source);
      names.emplace_back(r.clipName);
    }
    // Clearing here is what limits the next call to newer plays. The names were copied into
    // strings first, so they outlast the records.
    audio.ClearPlayed();
    return names;
  }
};

std::vector<std::string> Names(const std::vector<AudioClip*>& clips) {
  std::vector<std::string> n;
  for (const AudioClip* c : clips) n.push_back(c ? c->name() : "<none>");
  return n;
}

bool Contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

TEST(SoundCatalogue, EveryOperationPlaysItsOwnClip) {
  Content c;
  auto* data = c.Load<Sounds_Data_ScriptableObject>("Sounds_Data");
  auto* keeper = c.Load<Character_Sound_ScriptableObject>("Character_Sounds");
  auto* customer = c.Load<Customer_SoundsData_ScriptableObject>("Customer_Sounds");
  auto* deer = c.Load<Deer_Sound_ScriptableObject>("Deer_Sounds");
  auto* elephant = c.Load<Elephant_Sound_ScriptableObject>("Elephant_Sounds");
  auto* rabbit = c.Load<Rabbit_Sounds_ScriptableObject>("Rabbit_Sounds");
  auto* tiger = c.Load<Tiger_Sounds_ScriptableObject>("Tiger_Sounds");
  auto* cash = c.Load<Cash_Currency_SoundData_ScriptableObject>("Cash_Sounds");
  auto* tree = c.Load<Prop_Sound_Data_ScriptableObject>("Tree_Sounds");
  // Must stop the test on a null: the table below reads the clip fields of these catalogues while
  // it is being built, before any operation runs.
  ASSERT_TRUE(data && keeper && customer && deer && elephant && rabbit && tiger && cash && tree);
  // Compares pointers, not contents: the catalogue's reference and a separate load by path must
  // give the same object.
  EXPECT_EQ(data->CharacterSounds, keeper);
  EXPECT_EQ(data->Customer_SoundsData, customer);

  AudioSource* a = c.source;
  // The choices are worked out when the table is built, while play runs only when the loop below
  // calls it. The lambdas hold references to this test's locals, so the table must not outlive
  // them.
  struct Case {
    const char* op;
    std::function<void()> play;
    std::vector<std::string> choices;  // the clip, or the array it picks from
  };
  auto one = [](const AudioClip* clip) { return std::vector<std::string>{clip ? clip->name() : "<none>"}; };
  const Case cases[] = {
      {"Play_Animal_UI_CounterCollectSound", [&] { data->Play_Animal_UI_CounterCollectSound(a); }, one(data->_Animal_UI_CounterCollectSound)},
      {"Play_Animal_CollectSound", [&] { data->Play_Animal_CollectSound(a); }, one(data->_Animal_CollectSound)},
      {"Play_UnlockSound", [&] { data->Play_UnlockSound(a); }, one(data->_UnlockSound)},
      {"Play_UpgradeSound", [&] { data->Play_UpgradeSound(a); }, one(data->_UpgradeSound)},
      {"Play_ButtonSound", [&] { data->Play_ButtonSound(a); }, one(data->_ButtonSound)},
      {"Play_BigDoorSound", [&] { data->Play_BigDoorSound(a); }, one(data->_BigDoorSound)},
      {"Play_SmallDoorSound", [&] { data->Play_SmallDoorSound(a); }, one(data->_SmallDoorSound)},
      {"Play_CashCounterSound", [&] { data->Play_CashCounterSound(a); }, one(data->_CashCounterSound)},
      {"Play_UnlockLevelAreaSound", [&] { data->Play_UnlockLevelAreaSound(a); }, one(data->_UnlockLevelAreaSound)},
      {"Play_TaskCompeleteSound", [&] { data->Play_TaskCompeleteSound(a); }, one(data->_TaskCompeleteSound)},
      {"Play_StarCollectSound", [&] { data->Play_StarCollectSound(a); }, one(data->_StarCollectSound)},
      {"Play_Combat_FootSteps", [&] { keeper->Play_Combat_FootSteps(a); }, Names(keeper->Combat_FootSteps)},
      {"Play_ShootSound", [&] { keeper->Play_ShootSound(a); }, one(keeper->Shoot_Sound)},
      {"Play_Hurt_Sound", [&] { keeper->Play_Hurt_Sound(a); }, one(keeper->Hurt_Sound)},
      {"Play_SwingSounds", [&] { keeper->Play_SwingSounds(a); }, Names(keeper->SwingSounds)},
      {"Play_Backpack_Open_Sound", [&] { keeper->Play_Backpack_Open_Sound(a); }, one(keeper->Backpack_Open_Sound)},
      {"Play_BatHit_Sounds", [&] { keeper->Play_BatHit_Sounds(a); }, Names(keeper->BatHit_Sounds)},
      {"Play_BuySound", [&] { customer->Play_BuySound(a); }, one(customer->BuySound)},
      {"Play_DissapointedSound", [&] { customer->Play_DissapointedSound(a); }, one(customer->DissapointedSound)},
      {"PlaySound (customer buys)", [&] { customer->PlaySound(a, customer->BuySound); }, one(customer->BuySound)},
      {"Play_CaptureSound", [&] { rabbit->Play_CaptureSound(a); }, Names(rabbit->_CaptureSound)},
      {"Play_DartHitSound", [&] { rabbit->Play_DartHitSound(a); }, one(rabbit->_DartHitSound)},
      {"Deer Play_HitSound", [&] { deer->Play_HitSound(a); }, Names(deer->_DeerHitSounds)},
      {"Elephant Play_HitSound", [&] { elephant->Play_HitSound(a); }, Names(elephant->_DeerHitSounds)},
      {"Tiger Play_HitSound", [&] { tiger->Play_HitSound(a); }, Names(tiger->_HitSounds)},
      {"Tiger Play_AttackSound", [&] { tiger->Play_AttackSound(a); }, Names(tiger->_AttackSounds)},
      {"Play_CashCollectSounds", [&] { cash->Play_CashCollectSounds(a); }, Names(cash->_CashCollectSounds)},
      {"Play_SubmitSounds", [&] { cash->Play_SubmitSounds(a); }, Names(cash->_SubmitSounds)},
      {"Play_CutSound", [&] { tree->Play_CutSound(a); }, Names(tree->_CutSound)},
      {"Play_DestorySound", [&] { tree->Play_DestorySound(a); }, one(tree->_DestorySound)},
  };
  for (const Case& k : cases) {
    ASSERT_FALSE(k.choices.empty()) << k.op;
    // Checked before playing, so a gap in the content is reported as such and not as an operation
    // that failed to play.
    for (const std::string& n : k.choices) ASSERT_NE(n, "<none>") << k.op << ": the authored catalogue lacks a clip";
    k.play();
    const auto played = c.Played();
    // No step runs in between, so the record must be there as soon as the operation returns. An
    // assertion, since played[0] is read next and an empty list has no first entry. Played() has
    // also cleared the records for the next case.
    ASSERT_EQ(played.size(), 1u) << k.op;
    // Membership is enough here, as an operation on an array may pick any of its clips. The test
    // after this one pins down the exact picks.
    EXPECT_TRUE(Contains(k.choices, played[0])) << k.op << " played " << played[0];
  }
}

TEST(SoundCatalogue, ArrayOperationsPickIndependentlyForEachPlay) {
  Content c;
  auto* keeper = c.Load<Character_Sound_ScriptableObject>("Character_Sounds");
  // The reference draws below use the range 0 to 3 and index this array with the result, so a
  // change in the number of footsteps has to be made there as well.
  ASSERT_EQ(keeper->Combat_FootSteps.size(), 3u);
  // Seeded after the catalogue is loaded and right before the plays, so the first footstep takes
  // the first draw.
  c.world.Seed(77);
  for (int i = 0; i < 300; ++i) keeper->Play_Combat_FootSteps(c.source);
  const auto played = c.Played();

  // The same draws from an equally seeded generator: one Random::Range(0, 3) per play.
  World reference;
  // Random::Range names no world, so this seeding has to put the sequence back to its start. All
  // 300 plays must be over by now, or the two runs would share one sequence.
  reference.Seed(77);
  std::map<std::string, int> seen;
  int repeats = 0;
  for (size_t i = 0; i < played.size(); ++i) {
    // The upper bound is left out, so the picks are 0, 1 and 2. A play that drew twice, or not at
    // all, would shift the sequence and make later names differ.
    const int pick = Random::Range(0, 3);
    EXPECT_EQ(played[i], keeper->Combat_FootSteps[static_cast<size_t>(pick)]->name()) << "play " << i;
    ++seen[played[i]];
    // With three clips picked independently, about one play in three repeats the one before, so
    // some 100 are expected. A rule against repeats would give 0.
    if (i > 0 && played[i] == played[i - 1]) ++repeats;
  }
  EXPECT_EQ(seen.size(), 3u) << "every clip of the array is used, the last one included";
  EXPECT_GT(repeats, 0) << "a clip may follow itself";
  // An even pick gives about 100 each, with a spread of about 8, so 60 is far below chance. The
  // seed is fixed, so the counts do not vary from run to run.
  for (const auto& [name, n] : seen) EXPECT_GT(n, 60) << name << " is picked far less than a third of the time";
}

TEST(SoundCatalogue, MissingSourceOrClipPlaysNothing) {
  Content c;
  auto* keeper = c.Load<Character_Sound_ScriptableObject>("Character_Sounds");
  // These catalogues are created directly and not loaded from content, so their clips and arrays
  // keep the defaults of their types.
  Sounds_Data_ScriptableObject emptyData;
  Character_Sound_ScriptableObject emptyKeeper;  // empty arrays and no clips
  Tiger_Sounds_ScriptableObject emptyTiger;
  Cash_Currency_SoundData_ScriptableObject emptyCash;
  Character_Sound_ScriptableObject holes;        // an array whose entry is missing
  // Not the same case as an empty array: there is an entry to pick, and it is null. A check on the
  // array's size alone would let it through to the source.
  holes.Combat_FootSteps = {nullptr};

  c.world.Seed(5);
  // The first and third cases have an authored clip but no source. The others have a source but no
  // clip, through a null argument, an unset field, an empty array or a null entry.
  const std::function<void()> cases[] = {
      [&] { keeper->PlaySound(nullptr, keeper->Shoot_Sound); },
      [&] { keeper->PlaySound(c.source, nullptr); },
      [&] { keeper->Play_Combat_FootSteps(nullptr); },
      [&] { emptyData.Play_UnlockSound(c.source); },
      [&] { emptyData.Play_StarCollectSound(c.source); },
      [&] { emptyKeeper.Play_ShootSound(c.source); },
      [&] { emptyKeeper.Play_Combat_FootSteps(c.source); },
      [&] { emptyKeeper.Play_BatHit_Sounds(c.source); },
      [&] { emptyTiger.Play_AttackSound(c.source); },
      [&] { emptyTiger.Play_CaptureSound(c.source); },
      [&] { emptyCash.Play_CashCollectSounds(c.source); },
      [&] { holes.Play_Combat_FootSteps(c.source); },
  };
  for (const auto& play : cases) play();
  // The step gives a sound that would only start with the next frame the chance to show up before
  // the records are read.
  c.world.Step(1.0f / 60);
  EXPECT_TRUE(c.audio.played().empty());
  EXPECT_FALSE(c.source->isPlaying());
}

TEST(SoundCatalogue, OneShotFromACatalogueLeavesTheLoopPlaying) {
  Content c;
  auto* cash = c.Load<Cash_Currency_SoundData_ScriptableObject>("Cash_Sounds");
  // Goes to the database directly because the fixture's Load adds the catalogue folder and the
  // .asset.json ending, which do not fit a sound file.
  c.source->clip = c.db.Load<AudioClip>("Sounds/Ambient_Forest.sound.json");
  c.source->loop = true;
  c.source->Play();
  // Stepping first puts the loop's record at index 0, ahead of the one-shot, which the checks at
  // the end rely on.
  c.world.Step(1.0f / 60);
  cash->Play_CashCollectSounds(c.source);
  for (int i = 0; i < 60; ++i) c.world.Step(1.0f / 60);
  EXPECT_TRUE(c.source->isPlaying());
  // Read straight from the audio system: Played() would report the loop as an error, as it expects
  // only one-shots.
  ASSERT_EQ(c.audio.played().size(), 2u);
  EXPECT_TRUE(c.audio.played()[0].loop);
  EXPECT_TRUE(c.audio.played()[1].oneShot);
}

TEST(SoundCatalogue, SharedSettingsAssetReachesTheGeneralCatalogue) {
  // Looks at the type's registered fields and loads no asset. The field is found by its name as
  // text, so renaming the registered field means changing this string too.
  const TypeInfo* t = Registry::Get().Of<GameSetting_ScriptableObject>();
  ASSERT_NE(t, nullptr);
  EXPECT_NE(t->FindField("SoundsData"), nullptr);
}

TEST(Vibration, VibrateItAsksTheDeviceForThatLong) {
  // The counter is static and may already hold requests from elsewhere in the process, so the test
  // compares with the value before the call and not with zero.
  const int before = Vibration::requestCount();
  My_Vibration::Vibrate_It(40);
  EXPECT_EQ(Vibration::requestCount(), before + 1);
  EXPECT_EQ(Vibration::lastRequestMs(), 40);
}

// Every authored sound renders; the short one-shots a player must tell apart differ where the
// ear looks: a coin is bright and tonal, a chop dull and noisy, a footstep dull and short.
TEST(SoundContent, SoundsRenderAndAreDistinct) {
  Content c;
  const std::string dir = std::string(WK_SOURCE_DIR) + "/Content/Sounds";
  std::map<std::string, const AudioClip*> clips;
  // Takes each entry of the folder without looking at its ending, so whatever is put there has to
  // load as a sound. The order of a directory listing is unspecified, hence the map by clip name.
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string file = e.path().filename().string();
    const AudioClip* clip = nullptr;
    try {
      clip = c.db.Load<AudioClip>("Sounds/" + file);
    } catch (const ContentError& err) {
      ADD_FAILURE() << err.what();
      continue;
    }
    ASSERT_NE(clip, nullptr) << file;
    int peak = 0;
    // Widened to int before the sign is dropped: the lowest sample, -32768, becomes 32768, which
    // an int16_t cannot hold.
    for (int16_t s : clip->samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // 3000 is about 9 % of the 16-bit full scale.
    EXPECT_GT(peak, 3000) << file << " is (nearly) silent";
    EXPECT_GT(clip->length(), 0.03f) << file;
    // Keyed by the clip's own name, not the file name; of two clips with one name, the later would
    // replace the earlier.
    clips[clip->name()] = clip;
  }
  // Brightness as the energy-weighted frequency, from the energy of the slope against the
  // energy of the signal (exact for a sine).
  auto brightness = [](const AudioClip* clip) {
    double e = 0, d = 0;
    const auto& s = clip->samples();
    for (size_t i = 1; i < s.size(); ++i) {
      e += double(s[i]) * s[i];
      // The product is taken in double because two neighbouring samples can differ by up to 65535,
      // whose square does not fit in a 32-bit int.
      d += double(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    }
    return clip->sampleRate() / (2 * 3.14159265) * std::sqrt(d / e);
  };
  // Looked up with count, because operator[] on a map adds a null pointer for a name it does not
  // have.
  ASSERT_TRUE(clips.count("Coin1") && clips.count("Chop1") && clips.count("Footstep1"));
  // The limits are ratios between clips and not fixed frequencies, so sounds can be retuned
  // together as long as they stay this far apart.
  EXPECT_GT(brightness(clips["Coin1"]), 3 * brightness(clips["Chop1"]));
  EXPECT_GT(brightness(clips["StoneHit1"]), 2 * brightness(clips["Chop1"]));
  EXPECT_LT(clips["Footstep1"]->length(), clips["Chop1"]->length());
}

TEST(SoundContent, MalformedDescriptionsAreRejectedWithTheReason) {
  struct Case {
    const char* doc;
    // A part of the error text that must appear, not the whole of it, so the wording around it is
    // free to change.
    const char* message;
  };
  // Each description breaks one rule and is otherwise well formed, so the error can be traced to
  // that rule. The fourth, for instance, has a valid wave and freq and fails only on "volume".
  const Case cases[] = {
      {R"({"duration": 0.2})", "at least one voice"},
      {R"({"duration": 0.2, "voices": [{"wave": "organ", "freq": 200}]})", "unknown wave"},
      {R"({"duration": 0.2, "voices": [{"wave": "sine", "freq": -5}]})", "freq"},
      {R"({"duration": 0.2, "voices": [{"wave": "sine", "freq": 200, "volume": 1}]})", "unknown voice field"},
      {R"({"duration": 0, "voices": [{"wave": "sine", "freq": 200}]})", "duration"},
  };
  // The variable is tested first because a std::string must not be built from a null pointer.
  const std::string tmp = std::getenv("WK_TEST_TMP") ? std::getenv("WK_TEST_TMP") : "/tmp";
  const std::string root = tmp + "/sound-content";
  // Does nothing when the folders are already there, so the test can run again in the same place;
  // the files are then overwritten.
  std::filesystem::create_directories(root + "/Sounds");
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string name = "Sounds/Bad" + std::to_string(i) + ".sound.json";
    {
      // The stream is a temporary that is destroyed at the end of this statement, which flushes
      // and closes the file before the database reads it.
      std::ofstream(root + "/" + name) << cases[i].doc;
    }
    // A new world for each case, so the database starts without anything loaded for the case
    // before.
    World world;
    auto& db = world.Service<AssetDatabase>();
    db.SetRoot(root);
    try {
      db.LoadAsset(name);
      // Reached only when LoadAsset returns without throwing, which means the bad description was
      // accepted.
      ADD_FAILURE() << "accepted " << cases[i].doc;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(cases[i].message), std::string::npos) << e.what();
      // The path must appear as it was asked for, relative to the root, such as
      // "Sounds/Bad0.sound.json", so that an author can tell which file to correct.
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << "names the file: " << e.what();
    }
  }
}
