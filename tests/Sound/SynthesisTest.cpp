// Sounds are checked when they load and synthesised only when something needs their PCM: a
// headless run plays (and records) sounds without ever making one. Also: the bounds of a
// description, named with the file and the field.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "App/Session.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Audio/SoundSynth.h"
#include "Engine/Core/World.h"
#include "Engine/Input/Input.h"
#include "Engine/Platform/PrepareStats.h"
#include "Engine/Reflect/Content.h"
#include "TestUtil.h"

namespace {

std::string ContentRoot() {
  return std::string(WK_SOURCE_DIR) + "/Content";
}

}  // namespace

// Every authored sound: its length is known at load without PCM, and the PCM made later is
// exactly what rendering the description gives, that long.
TEST(SoundSynthesis, ClipsKnowTheirLengthAtLoadAndSynthesiseOnFirstNeed) {
  World world;
  auto& db = world.Service<AssetDatabase>();
  db.SetRoot(ContentRoot());
  int checked = 0;
  for (const auto& e : std::filesystem::directory_iterator(ContentRoot() + "/Sounds")) {
    const std::string file = "Sounds/" + e.path().filename().string();
    const int before = PrepareStats::sounds.count;
    const AudioClip* clip = db.Load<AudioClip>(file);
    ASSERT_NE(clip, nullptr) << file;
    EXPECT_FALSE(clip->synthesised()) << file;
    EXPECT_EQ(PrepareStats::sounds.count, before) << file << ": loading synthesised it";
    const float length = clip->length();
    std::vector<int16_t> direct;
    ASSERT_TRUE(SoundSynth::Render(db.ReadJson(file), direct).ok()) << file;
    EXPECT_EQ(clip->samples(), direct) << file;
    EXPECT_TRUE(clip->synthesised());
    EXPECT_EQ(PrepareStats::sounds.count, before + 1) << file;
    EXPECT_EQ(clip->samples().size(), clip->sampleCount()) << file;
    EXPECT_FLOAT_EQ(clip->length(), length) << file << ": the length known at load is the real one";
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

// The bot plays the real scene headless: sounds are played and recorded by clip, but not one
// is synthesised, and no icon is painted nor glyph atlas baked.
TEST(SoundSynthesis, HeadlessPlayRecordsSoundsWithoutPreparingAnything) {
  const int icons = PrepareStats::icons.count, glyphs = PrepareStats::glyphs.count,
            sounds = PrepareStats::sounds.count;
  Session session(HeadlessGamePlay(ScratchPath("synthesis.db"), true, 3));
  ASSERT_EQ(session.Start(), 0);
  AudioSystem& audio = session.world().Service<AudioSystem>();
  std::set<std::string> heard;
  for (int f = 0; f < 60 * 20; ++f) {
    Input::BeginFrame();
    ASSERT_TRUE(session.StepFrame(1.0f / 60.0f));
    for (const PlayRecord& r : audio.played()) {
      ASSERT_NE(r.clip, nullptr);
      EXPECT_FALSE(r.clip->synthesised()) << r.clipName;
      heard.emplace(r.clipName);
    }
    audio.ClearPlayed();
  }
  EXPECT_GE(heard.size(), 2u) << "the bot's first minute makes some sounds";
  EXPECT_EQ(PrepareStats::sounds.count, sounds);
  EXPECT_EQ(PrepareStats::icons.count, icons);
  EXPECT_EQ(PrepareStats::glyphs.count, glyphs);
}

// Counts that would make the load (or the first play) spin for minutes, or that are not counts,
// are content errors naming the file and the field; the load stays quick.
TEST(SoundSynthesis, RepeatCountIsBoundedAndNamedWhenWrong) {
  struct Case {
    const char* repeat;
    bool ok;
  };
  const Case cases[] = {
      {"[2, 0.1]", true},           {"[100, 0.01]", true},         {"[101, 0.01]", false},
      {"[2000000000, 0.1]", false}, {"[99999999999, 0.1]", false}, {"[18446744073709551615, 0.1]", false},
      {"[0, 0.1]", false},          {"[-4, 0.1]", false},          {"[2.5, 0.1]", false},
  };
  const std::string root = ScratchPath("repeat-content");
  std::filesystem::create_directories(root + "/Sounds");
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string name = "Sounds/Repeat" + std::to_string(i) + ".sound.json";
    std::ofstream(root + "/" + name) << R"({"duration": 0.5, "voices": [{"wave": "sine", "freq": 300},)"
                                     << R"( {"wave": "square", "freq": 200, "repeat": )" << cases[i].repeat
                                     << "}]}";
    World world;
    auto& db = world.Service<AssetDatabase>();
    db.SetRoot(root);
    const auto t0 = std::chrono::steady_clock::now();
    try {
      const AudioClip* clip = db.Load<AudioClip>(name);
      EXPECT_TRUE(cases[i].ok) << cases[i].repeat << " accepted";
      ASSERT_NE(clip, nullptr);
      EXPECT_EQ(clip->samples().size(), clip->sampleCount());
    } catch (const ContentError& e) {
      const std::string what = e.what();
      EXPECT_FALSE(cases[i].ok) << cases[i].repeat << ": " << what;
      EXPECT_NE(what.find(name), std::string::npos) << what;
      EXPECT_NE(what.find("voices[1].repeat"), std::string::npos) << what;
    }
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 1.0)
        << cases[i].repeat;
  }
}
