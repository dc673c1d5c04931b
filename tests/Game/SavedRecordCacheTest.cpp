// Saved records read again and again (an upgrade level, a cage's count) are parsed once, and a
// read always shows what the store holds, whoever wrote it.
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Core/Log.h"
#include "Engine/Storage/SettingsStore.h"
#include "GameData/GameData.h"
#include "TestUtil.h"
#include "support/AllocationCount.h"

namespace {

int SavedLevel(int env, int id) {
  const std::optional<Upgrade> u = GameData::GetUpgrade(env, id);
  return u ? u->index : -1;
}

}  // namespace

class SavedRecordCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = ScratchPath("records.db");
    store_ = std::make_unique<SettingsStore>(path_);
    SettingsStore::SetCurrent(store_.get());
    Log::SetSink([this](const std::string&, const std::string& line) { lines_.push_back(line); });
  }
  void TearDown() override {
    Log::SetSink(nullptr);
    SettingsStore::SetCurrent(nullptr);
  }
  // Closes the store and opens `path` in its place (a restart, or another save file).
  void Reopen(const std::string& path) {
    SettingsStore::SetCurrent(nullptr);
    store_.reset();
    store_ = std::make_unique<SettingsStore>(path);
    SettingsStore::SetCurrent(store_.get());
  }
  std::string path_;
  std::unique_ptr<SettingsStore> store_;
  std::vector<std::string> lines_;
};

TEST_F(SavedRecordCacheTest, ReadingAgainParsesNothing) {
  GameData::SetUpgrade(1, 3, Upgrade{2});
  GameData::Animal_CapturePlace.Set_AnimalCapturePlace(2, 1, Animal_Capture_Place_SaveData{4, 8});
  EXPECT_EQ(SavedLevel(1, 3), 2);  // the first read parses
  EXPECT_EQ(SavedLevel(4, 4), -1);
  (void)GameData::Animal_CapturePlace.Get_AnimalCapturePlace(2, 1);
  int level = 0, absent = 0, count = 0;
  const long allocations = AllocationsOf([&] {
    for (int i = 0; i < 100; ++i) {
      level += SavedLevel(1, 3);
      absent += SavedLevel(4, 4);
      count += GameData::Animal_CapturePlace.Get_AnimalCapturePlace(2, 1).CaptureCount;
    }
  });
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(level, 200);
  EXPECT_EQ(absent, -100);
  EXPECT_EQ(count, 400);

  // Other values saved through the game's records leave what was read in place.
  GameData::Set_Xp(40);
  GameData::Set_Currency(125.5);
  {
    SettingsStore::Batch batch(SettingsStore::Current());
    GameData::Set_Animal(2, 3);
  }
  EXPECT_EQ(AllocationsOf([&] { level = SavedLevel(1, 3); }), 0);
  EXPECT_EQ(level, 2);

  // A record written through the game is read back without parsing.
  GameData::SetUpgrade(1, 3, Upgrade{4});
  GameData::Animal_CapturePlace.Set_AnimalCapturePlace(2, 1, Animal_Capture_Place_SaveData{5, 8});
  EXPECT_EQ(AllocationsOf([&] {
              level = SavedLevel(1, 3);
              count = GameData::Animal_CapturePlace.Get_AnimalCapturePlace(2, 1).CaptureCount;
            }),
            0);
  EXPECT_EQ(level, 4);
  EXPECT_EQ(count, 5);
}

// Whoever writes, the next read shows the stored value: the game's own records (at once, also
// inside a batch), the store written directly, a damaged value, another save file.
TEST_F(SavedRecordCacheTest, EveryWriteIsSeen) {
  GameData::SetUpgrade(1, 3, Upgrade{2});
  ASSERT_EQ(SavedLevel(1, 3), 2);

  GameData::SetUpgrade(1, 3, Upgrade{5});
  EXPECT_EQ(SavedLevel(1, 3), 5) << "a record written through the game";
  {
    SettingsStore::Batch batch(SettingsStore::Current());
    GameData::SetUpgrade(1, 3, Upgrade{6});
    EXPECT_EQ(SavedLevel(1, 3), 6) << "inside a batch, before its commit";
  }

  store_->SetString("Upgrade13", R"({"index":7})");
  EXPECT_EQ(SavedLevel(1, 3), 7) << "the store written directly";
  {
    SettingsStore::Batch batch(SettingsStore::Current());
    store_->SetString("Upgrade13", R"({"index":8})");
    EXPECT_EQ(SavedLevel(1, 3), 8) << "the store written directly inside a batch";
  }

  store_->SetString("Upgrade13", "not a record");
  EXPECT_EQ(SavedLevel(1, 3), -1) << "a damaged value counts as absent";
  EXPECT_EQ(SavedLevel(1, 3), -1);
  EXPECT_EQ(lines_.size(), 1u) << "and is reported once";

  GameData::SetUpgrade(1, 3, Upgrade{3});
  EXPECT_EQ(SavedLevel(1, 3), 3) << "a good value again";

  // Another save file, then the first one again: each shows its own.
  const std::string other = ScratchPath("records_other.db");
  Reopen(other);
  EXPECT_EQ(SavedLevel(1, 3), -1);
  GameData::SetUpgrade(1, 3, Upgrade{1});
  Reopen(path_);
  EXPECT_EQ(SavedLevel(1, 3), 3);
  Reopen(other);
  EXPECT_EQ(SavedLevel(1, 3), 1);
}
