// What a lock saves and restores when a run is cut short or its record is damaged: never
// granting what was not paid, never taking back what was.
#include <climits>

#include "Locked/LockFixture.h"

// A payment and the lock's record, and the reward of the payment that opens the lock, reach
// the file as one commit each: no kill point separates them.
TEST_F(LockTest, EachPaymentIsOneCommitWithItsRecordAndReward) {
  GameData::Set_Wood(4);
  GameData::Set_Stone(6);
  Locked_Handler* lock = BuildLock(MakeData(7, {{&wood, 10}, {&stone, 6}}, 8));
  lock->_SendProgressionEvent = true;
  Enter();
  uint64_t before = store_->commitCount();
  Stand(1);
  EXPECT_EQ(store_->commitCount() - before, 1u) << "two currencies paid and the record: one commit";
  EXPECT_EQ(Saved(7)._Array[1]._RemainingPrice, 0);
  EXPECT_TRUE(Saved(7).Locked);

  GameData::Set_Wood(20);
  before = store_->commitCount();
  Stand(kLandingFrames + 5);
  EXPECT_EQ(store_->commitCount() - before, 1u)
      << "the last payment, the open record and the reward: one commit";
  EXPECT_FALSE(Saved(7).Locked);
  EXPECT_EQ(GameData::Get_Wood(), 14);
  EXPECT_EQ(GameData::Get_Xp(), 8);
  EXPECT_EQ(GameData::Get_Progression(), 1);
  EXPECT_FALSE(lockObj->activeSelf());
}

// Records a hostile tester (or a torn disk) leaves behind, read at the next start.
TEST_F(LockTest, DamagedRecordsNeverGrantNorTakeBack) {
  struct Case {
    const char* name;
    const char* record;     // stored under Locked_Status9 before the lock starts (null: none)
    bool openedNote;        // Locked_Opened9 was written with an earlier opening
    bool openAtStart;       // restored open, silently
    bool opensOnVisit;      // bought open on the first standing visit
    int xpAfterVisit;       // reward 6, paid at most once
    double woodAfterVisit;  // wallet 50
  };
  const Case cases[] = {
      {"open while a price is owed",
       R"({"_Array":[{"_CurrencyId":2,"_RemainingPrice":30.0}],"Locked":false})", false, false, true, 6, 20},
      {"more owed than the price", R"({"_Array":[{"_CurrencyId":2,"_RemainingPrice":1e9}],"Locked":true})",
       false, false, true, 6, 10},
      // Paying the last price marks the record open in the same commit: nothing was paid here.
      {"nothing owed but still locked",
       R"({"_Array":[{"_CurrencyId":2,"_RemainingPrice":0.0}],"Locked":true})", false, false, true, 6, 10},
      {"opened lock, record torn", R"({"_Array":[{"_CurrencyId":2,"_Remai)", true, true, false, 0, 50},
      // A readable record decides: an opened note it contradicts (inserted) opens nothing.
      {"locked record, opened note", R"({"_Array":[{"_CurrencyId":2,"_RemainingPrice":40.0}],"Locked":true})",
       true, false, true, 6, 10},
      {"part-paid record, opened note",
       R"({"_Array":[{"_CurrencyId":2,"_RemainingPrice":15.0}],"Locked":true})", true, false, true, 6, 35},
      {"opened note without any record", nullptr, true, false, true, 6, 10},
      {"open record still owing, opened note",
       R"({"_Array":[{"_CurrencyId":2,"_RemainingPrice":30.0}],"Locked":false})", true, true, false, 0, 50},
      {"unopened lock, record torn", "garbage", false, false, true, 6, 10},
      // Open with its prices missing: nothing says they were paid, so they are owed in full.
      {"open with no prices", R"({"_Array":[],"Locked":false})", false, false, true, 6, 10},
      {"open with another currency's price",
       R"({"_Array":[{"_CurrencyId":3,"_RemainingPrice":0.0}],"Locked":false})", false, false, true, 6, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    warnings.clear();
    if (c.record) store_->SetString("Locked_Status9", c.record);
    if (c.openedNote) store_->SetInt("Locked_Opened9", 1);
    GameData::Set_Wood(50);
    OpenStore();  // the next launch
    BuildLock(MakeData(9, {{&wood, 40}}, 6));
    EXPECT_EQ(content->activeSelf(), c.openAtStart);
    Enter();
    Stand(kLandingFrames + 5);
    EXPECT_EQ(content->activeSelf(), c.openAtStart || c.opensOnVisit);
    EXPECT_EQ(GameData::Get_Xp(), c.xpAfterVisit);
    EXPECT_EQ(GameData::Get_Wood(), c.woodAfterVisit);
    EXPECT_EQ(store_->damagedCount(), 1) << "one warning, naming the key it mends";
    // The note is what is wrong wherever the lock stays shut in spite of it.
    const std::string blamed = c.openedNote && !c.openAtStart ? "'Locked_Opened9'" : "'Locked_Status9'";
    EXPECT_EQ(warnings.size(), 1u);
    if (!warnings.empty()) {
      EXPECT_NE(warnings[0].find(blamed), std::string::npos) << warnings[0];
    }

    // And the lock stays as it is now at the launch after.
    OpenStore();
    BuildLock(MakeData(9, {{&wood, 40}}, 6));
    EXPECT_EQ(content->activeSelf(), c.openAtStart || c.opensOnVisit);
    Enter();
    Stand(kLandingFrames + 5);
    EXPECT_EQ(GameData::Get_Xp(), c.xpAfterVisit) << "rewarded twice";
    TearDown();
  }
}

// The reward and the progression count add to saved values without wrapping past an int.
TEST_F(LockTest, RewardOnTopOfTheLargestSavedPointsDoesNotWrap) {
  store_->SetInt("Xp", INT_MAX - 3);
  store_->SetInt("Progression", INT_MAX);
  GameData::Set_Wood(50);
  Locked_Handler* lock = BuildLock(MakeData(9, {{&wood, 40}}, 6));
  lock->_SendProgressionEvent = true;
  Enter();
  Stand(kLandingFrames + 5);
  ASSERT_FALSE(lockObj->activeSelf());
  EXPECT_EQ(GameData::Get_Xp(), INT_MAX);
  EXPECT_EQ(GameData::Get_Progression(), INT_MAX);
}
