// Saved numbers checked against what the real content allows when the gameplay scene starts:
// carried counts against the carrying limit, a cage's record against its base and the upgrades
// bought. Out of range is mended with one warning naming the key; what can be rebuilt from the
// other keys is rebuilt.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Reflect/Content.h"
#include "Engine/Storage/SettingsStore.h"
#include "TestUtil.h"

namespace {

struct StartedScene {
  std::unique_ptr<SettingsStore> store;
  World world;
  std::vector<std::string> warnings;

  StartedScene(const std::string& path, const std::map<std::string, std::string>& texts,
               const std::map<std::string, int>& ints) {
    store = std::make_unique<SettingsStore>(path);
    for (const auto& [k, v] : texts) store->SetString(k, v);
    for (const auto& [k, v] : ints) store->SetInt(k, v);
    SettingsStore::SetCurrent(store.get());
    // Only the warnings about saved data: others (a navigation cache shared with a parallel
    // test, say) say nothing about the values checked here.
    Log::SetSink([this](const std::string& level, const std::string& line) {
      if (level == "warning" && line.find("saved data '") != std::string::npos) warnings.push_back(line);
    });
    LoadContentScene(world, "GamePlay");
    world.Step(1 / 60.f);
  }
  ~StartedScene() {
    world.UnloadScene();
    Log::SetSink(nullptr);
    SettingsStore::SetCurrent(nullptr);
  }
  std::string Text(const std::string& key) const { return store->GetString(key, "<none>"); }
};

}  // namespace

// Deer (species 1) may be carried 3 at a time before the capacity upgrade; the rabbit cage
// (species 2, cage 1) has a base of 3 places and one more per level of Upgrade25.
TEST(SavedValuesTest, CarriedCountsAndCageRecordsAgreeWithTheContentAtStart) {
  const std::string kCage = "AnimalCapturePlace21";
  const struct {
    const char* what;
    std::map<std::string, std::string> texts;
    std::map<std::string, int> ints;
    int carried;          // Animal1 after the start
    std::string cage;     // AnimalCapturePlace21 after the start
    std::string upgrade;  // Upgrade25 after the start
    const char* blamed;   // the key the one warning names, or null for none
  } cases[] = {
      {"a thousand deer carried",
       {},
       {{"Animal1", 1000}},
       3,
       R"({"CaptureCount":0,"TotalCaptureCount":3})",
       R"({"index":0})",
       "Animal1"},
      {"the largest int of deer",
       {},
       {{"Animal1", 2147483647}},
       3,
       R"({"CaptureCount":0,"TotalCaptureCount":3})",
       R"({"index":0})",
       "Animal1"},
      {"deer within the limit",
       {},
       {{"Animal1", 2}},
       2,
       R"({"CaptureCount":0,"TotalCaptureCount":3})",
       R"({"index":0})",
       nullptr},
      {"more pets than places",
       {{kCage, R"({"CaptureCount":99,"TotalCaptureCount":3})"}},
       {},
       0,
       R"({"CaptureCount":3,"TotalCaptureCount":3})",
       R"({"index":0})",
       "AnimalCapturePlace21"},
      {"more places than bought",
       {{kCage, R"({"CaptureCount":0,"TotalCaptureCount":99})"}, {"Upgrade25", R"({"index":1})"}},
       {},
       0,
       R"({"CaptureCount":0,"TotalCaptureCount":4})",
       R"({"index":1})",
       "AnimalCapturePlace21"},
      {"the largest int of pets and places",
       {{kCage, R"({"CaptureCount":2147483647,"TotalCaptureCount":2147483647})"}},
       {},
       0,
       R"({"CaptureCount":3,"TotalCaptureCount":3})",
       R"({"index":0})",
       "AnimalCapturePlace21"},
      {"cage record torn: the places bought are kept",
       {{kCage, R"({"CaptureCount":2,"Tot)"}, {"Upgrade25", R"({"index":3})"}},
       {},
       0,
       R"({"CaptureCount":0,"TotalCaptureCount":6})",
       R"({"index":3})",
       "AnimalCapturePlace21"},
      {"upgrade record torn: rebuilt from the cage's places",
       {{kCage, R"({"CaptureCount":2,"TotalCaptureCount":6})"}, {"Upgrade25", "{\"ind"}},
       {},
       0,
       R"({"CaptureCount":2,"TotalCaptureCount":6})",
       R"({"index":3})",
       "Upgrade25"},
      {"a good record",
       {{kCage, R"({"CaptureCount":2,"TotalCaptureCount":6})"}, {"Upgrade25", R"({"index":3})"}},
       {},
       0,
       R"({"CaptureCount":2,"TotalCaptureCount":6})",
       R"({"index":3})",
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartedScene s(ScratchPath("saved_values.db"), c.texts, c.ints);
    EXPECT_EQ(s.store->GetInt("Animal1", 0), c.carried);
    EXPECT_EQ(s.Text(kCage), c.cage);
    EXPECT_EQ(s.Text("Upgrade25"), c.upgrade);
    if (c.blamed) {
      EXPECT_EQ(s.warnings.size(), 1u);
      for (const std::string& w : s.warnings)
        EXPECT_NE(w.find(std::string("'") + c.blamed + "'"), std::string::npos) << w;
    } else {
      EXPECT_TRUE(s.warnings.empty()) << s.warnings.front();
    }
  }
}

// The counter's starting cash is the new player's first money, given once: a damaged or
// missing counter record in a save that has held cash starts the counter empty.
TEST(SavedValuesTest, StartingCashIsGivenOnlyToAFreshSave) {
  const struct {
    const char* what;
    std::map<std::string, std::string> texts;
    std::string counter;
  } cases[] = {
      {"a fresh save", {}, R"({"Cash":450.0})"},
      {"counter record torn",
       {{"Currency", "120"}, {"EnvironmentCashCounter", R"({"Ca)"}},
       R"({"Cash":0.0})"},
      {"counter record of the wrong shape", {{"EnvironmentCashCounter", "[]"}}, R"({"Cash":0.0})"},
      {"counter record missing after play", {{"Currency", "120"}}, R"({"Cash":0.0})"},
      {"a good record",
       {{"Currency", "120"}, {"EnvironmentCashCounter", R"({"Cash":36.0})"}},
       R"({"Cash":36.0})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartedScene s(ScratchPath("starting_cash.db"), c.texts, {});
    EXPECT_EQ(s.Text("EnvironmentCashCounter"), c.counter);
  }
}
