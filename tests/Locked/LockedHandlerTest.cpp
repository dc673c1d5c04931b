// Locks: paying in parts, saved payments, opening after the flagged pickup lands, and the
// silent reopening of a lock saved open.
#include "GamePlay/Locked/Cage_Locked_Data_ScriptableObject.h"
#include "GamePlay/Locked/Customer_Gate_Locked_Handler.h"
#include "Locked/LockFixture.h"

// Plays locks from first payment to opening, and again after a restart, checking wallet, saved
// record, price tags and events at each stage. A test sets the wallet, builds the lock from an
// asset, enters the zone and stands still. A payment is taken and saved in the first standing
// frame, while the content opens only once the flagged pickup lands, about 54 frames later. A
// restart is OpenStore followed by BuildLock with a fresh asset of the same id, so whatever
// survives came from the store.
TEST_F(LockTest, PaidInPartsOverSeveralVisitsAndAcrossARestart) {
  Lock_Listener heard;
  GameData::Set_Wood(4);
  Locked_Handler* lock = BuildLock(MakeData(7, {{&wood, 10}, {&stone, 6}}));
  ASSERT_EQ(lock->_UIPanelsList.size(), 2u);
  EXPECT_EQ(TagText(lock, 0), "10");
  EXPECT_EQ(TagText(lock, 1), "6");
  EXPECT_FALSE(content->activeSelf()) << "the content waits behind the lock";

  // Standing outside the zone pays nothing.
  Stand(10);
  EXPECT_EQ(GameData::Get_Wood(), 4);

  // First visit: only wood is held, so only wood pays and only wood pickups fly.
  Enter();
  Stand(1);
  EXPECT_EQ(GameData::Get_Wood(), 0);
  Looked_Data_Array saved = Saved(7);
  ASSERT_EQ(saved._Array.size(), 2u);
  // The 4 wood held come off the price of 10 and leave 6; the stone entry keeps its full 6.
  EXPECT_EQ(saved._Array[0]._RemainingPrice, 6);
  EXPECT_EQ(saved._Array[1]._RemainingPrice, 6);
  EXPECT_TRUE(saved.Locked);
  // Five pickups fly for four wood, so the number of pickups is not the amount paid.
  EXPECT_EQ(PickupsInFlight<Wood_Info>(), 5);
  EXPECT_EQ(PickupsInFlight<Stone_Info>(), 0);
  Stand(kLandingFrames + 10);
  EXPECT_EQ(TagText(lock, 0), "6") << "the tag has counted down";
  EXPECT_EQ(PickupsInFlight<Wood_Info>(), 0) << "every pickup went back to its pool";
  EXPECT_TRUE(lockObj->activeSelf());
  Leave();

  // Second visit after gathering more: wood pays off and its tag vanishes; stone pays part.
  GameData::Set_Wood(10);
  GameData::Set_Stone(2);
  Enter();
  Stand(kLandingFrames + 10);
  EXPECT_EQ(GameData::Get_Wood(), 4);
  EXPECT_EQ(GameData::Get_Stone(), 0);
  EXPECT_EQ(TagScale(lock, 0), 0.0f) << "a paid-off currency leaves the tag row";
  EXPECT_EQ(TagScale(lock, 1), 1.0f);
  EXPECT_EQ(TagText(lock, 1), "4");
  Leave();

  // A new run: the lock resumes from what was saved.
  OpenStore();
  // The asset is made anew with the full prices, so the 0 and 4 on the tags can only come from the
  // saved record.
  lock = BuildLock(MakeData(7, {{&wood, 10}, {&stone, 6}}));
  EXPECT_EQ(TagText(lock, 0), "0");
  EXPECT_EQ(TagScale(lock, 0), 0.0f);
  EXPECT_EQ(TagText(lock, 1), "4");
  GameData::Set_Stone(9);
  Enter();
  Stand(kLandingFrames + 5);
  EXPECT_EQ(GameData::Get_Stone(), 5);
  EXPECT_FALSE(Saved(7).Locked);
  EXPECT_TRUE(content->activeSelf());
  EXPECT_FALSE(lockObj->activeSelf());
  // The listener has been there since before the first run, so partial payments and the restart
  // raised no event of their own. The reward of 5 is MakeData's default and is likewise given
  // once.
  EXPECT_EQ(heard.unlocked.size(), 1u);
  EXPECT_EQ(GameData::Get_Xp(), 5);
}

TEST_F(LockTest, OpensOnlyAfterTheFlaggedPickupLands) {
  Lock_Listener heard;
  GameData::Set_Wood(25);
  // Starting from 3 shows that the reward of 7 is added to the experience already held, giving 10,
  // and does not replace it.
  GameData::Set_Xp(3);
  Locked_Handler* lock = BuildLock(MakeData(2, {{&wood, 20}}, 7));
  Enter();
  Stand(1);
  EXPECT_EQ(GameData::Get_Wood(), 5) << "one standing frame takes everything it can";
  EXPECT_FALSE(Saved(2).Locked) << "the payment is saved at once";

  // With the paying frame this makes 51 frames, just short of the 54 for landing. The 8 frames
  // further down bring it to 59, so the opening is pinned between the two.
  Stand(kLandingFrames - 4);
  EXPECT_FALSE(content->activeSelf()) << "paid, but the pickups are still in the air";
  EXPECT_TRUE(lockObj->activeSelf());
  EXPECT_EQ(GameData::Get_Xp(), 10) << "the reward is saved with the payment that opens the lock";
  EXPECT_TRUE(heard.unlocked.empty());

  Stand(8);
  EXPECT_TRUE(content->activeSelf());
  EXPECT_FALSE(lockObj->activeSelf());
  EXPECT_EQ(GameData::Get_Xp(), 10);
  ASSERT_EQ(heard.unlocked.size(), 1u);
  EXPECT_EQ(heard.unlocked[0], lockObj);
  EXPECT_EQ(hidden->transform()->localScale(), Vec3(0)) << "the locked look is gone";
  EXPECT_EQ(revealed->transform()->localScale(), Vec3(1));
  EXPECT_EQ(PickupsInFlight<Wood_Info>(), 0) << "no pickup is left frozen under the switched-off lock";
  EXPECT_TRUE(lock->_AudioSource->gameObject()->activeInHierarchy()) << "the unlock sound outlives the lock";
}

// A lock saved open, whether it was bought and landed or its last pickups were still in the air
// when the run ended, opens silently at the next start.
TEST_F(LockTest, SavedOpenLockIsOpenFromTheFirstFrameWithoutReward) {
  struct Case {
    const char* name;
    int framesBeforeQuit;
  };
  for (const Case& c : {Case{"landed", kLandingFrames + 5}, Case{"still in the air", 10}}) {
    SCOPED_TRACE(c.name);
    // Each case runs its own SetUp and TearDown on top of the framework's pair, so that it starts
    // from its own store. The framework's final TearDown then finds the world already gone, which
    // is harmless.
    SetUp();
    GameData::Set_Wood(30);
    BuildLock(MakeData(3, {{&wood, 30}}, 9));
    Enter();
    // Ten frames leave the pickups in the air, while 59 let them land. The record is saved open in
    // both cases, so the next start must look the same.
    Stand(c.framesBeforeQuit);
    const int xpBefore = GameData::Get_Xp();
    const int progressionBefore = GameData::Get_Progression();
    EXPECT_EQ(xpBefore, 9) << "a run that ends with the pickups in the air keeps the reward";

    OpenStore();
    // Created after the purchase but before the rebuild, this listener hears only what the second
    // run sends, including anything sent during the lock's startup.
    Lock_Listener heard;
    BuildLock(MakeData(3, {{&wood, 30}}, 9));
    EXPECT_TRUE(content->activeSelf());
    EXPECT_FALSE(lockObj->activeSelf());
    EXPECT_EQ(revealed->transform()->localScale(), Vec3(1));
    EXPECT_EQ(GameData::Get_Xp(), xpBefore);
    EXPECT_EQ(GameData::Get_Progression(), progressionBefore);
    EXPECT_TRUE(heard.unlocked.empty());
    EXPECT_TRUE(heard.logs.empty());
    TearDown();
  }
}

// The inner block ends the first listener, so the second one counts from zero. Buying sends the
// customers, the log line and the progression event; restoring repeats only the customers, and
// progression stays at 8.
TEST_F(LockTest, CageLockLetsCustomersComeWhetherBoughtOrRestored) {
  {
    Lock_Listener heard;
    GameData::Set_Currency(50);
    auto* data = MakeData<Cage_Locked_Data_ScriptableObject>(4, {{&cash, 40}});
    data->SendEvent = true;
    data->EventName = "Cage_Deer";
    Locked_Handler* lock = BuildLock(data);
    // The flag can still be set after the lock has started, because it matters only once a payment
    // opens the lock.
    lock->_SendProgressionEvent = true;
    GameData::Set_Progression(7);
    Enter();
    Stand(kLandingFrames + 5);
    EXPECT_EQ(heard.customers, 1);
    EXPECT_EQ(heard.logs, std::vector<std::string>{"Cage_Deer"});
    EXPECT_EQ(heard.progression, 1);
    EXPECT_EQ(GameData::Get_Progression(), 8);
  }
  OpenStore();
  Lock_Listener heard;
  auto* data = MakeData<Cage_Locked_Data_ScriptableObject>(4, {{&cash, 40}});
  data->SendEvent = true;
  data->EventName = "Cage_Deer";
  BuildLock(data)->_SendProgressionEvent = true;
  EXPECT_EQ(heard.customers, 1) << "a restored cage still lets customers come";
  EXPECT_TRUE(heard.logs.empty());
  EXPECT_EQ(heard.progression, 0);
  EXPECT_EQ(GameData::Get_Progression(), 8);
}

// A cage is marked by the type of its asset, a gate by the type of its handler, so this lock uses
// plain data. Unlike a cage, a gate restored open brings no customers.
TEST_F(LockTest, GateLockLetsCustomersComeOnlyWhenBought) {
  {
    Lock_Listener heard;
    GameData::Set_Wood(5);
    BuildLock<Customer_Gate_Locked_Handler>(MakeData(5, {{&wood, 5}}));
    Enter();
    Stand(kLandingFrames + 5);
    EXPECT_EQ(heard.customers, 1);
  }
  OpenStore();
  Lock_Listener heard;
  BuildLock<Customer_Gate_Locked_Handler>(MakeData(5, {{&wood, 5}}));
  EXPECT_FALSE(lockObj->activeSelf());
  EXPECT_EQ(heard.customers, 0);
}

TEST_F(LockTest, FailingAnalyticsIsLoggedAndTheLockStillOpens) {
  Lock_Listener heard;
  // The exception leaves the listener inside the lock's own opening sequence, so it must be caught
  // there; otherwise the content would stay hidden although the price is already paid and saved.
  heard.throwOnLog = true;
  GameData::Set_Currency(10);
  auto* data = MakeData<Cage_Locked_Data_ScriptableObject>(6, {{&cash, 10}});
  data->SendEvent = true;
  data->EventName = "Cage_Tiger";
  BuildLock(data);
  Enter();
  Stand(kLandingFrames + 5);
  EXPECT_TRUE(content->activeSelf());
  EXPECT_FALSE(lockObj->activeSelf());
  // The logged line must equal the exception's text exactly, with no prefix added.
  EXPECT_NE(std::find(errors.begin(), errors.end(), "analytics offline"), errors.end());
}

TEST_F(LockTest, MovingStopsThePaymentAndThePulse) {
  GameData::Set_Wood(3);
  Locked_Handler* lock = BuildLock(MakeData(8, {{&wood, 50}}));
  Enter();
  Stand(1);
  EXPECT_TRUE(lock->IsBusy()) << "the payment timer repeats while payments succeed";
  Stand(5);
  EXPECT_NE(tagRow->transform()->localScale(), Vec3(1)) << "the tag row pulses while paying";

  Walk(1);
  // One walking frame both ends the repeating payment and puts the tag row back to full scale, so
  // the row is not left at some size in the middle of a pulse.
  EXPECT_FALSE(lock->IsBusy());
  EXPECT_EQ(tagRow->transform()->localScale(), Vec3(1));

  GameData::Set_Wood(4);
  // No new Enter is needed: walking pauses the payment, but the keeper still counts as inside the
  // zone until Leave.
  Stand(1);
  EXPECT_EQ(GameData::Get_Wood(), 0) << "standing still again pays on the next frame";
  // 50 less the first 3 and the later 4 leaves 43.
  EXPECT_EQ(Saved(8)._Array[0]._RemainingPrice, 43);

  Leave();
  GameData::Set_Wood(4);
  Stand(3);
  EXPECT_EQ(GameData::Get_Wood(), 4) << "a keeper who left pays nothing";
  EXPECT_FALSE(lock->IsBusy());
}

// The two values together rule out other roundings: rounding halves up would show 3 for 2.5, and
// cutting off the fraction would show 3 for 3.5.
TEST_F(LockTest, TagsShowWholeAmountsRoundedHalfToEven) {
  Locked_Handler* lock = BuildLock(MakeData(9, {{&wood, 2.5}, {&stone, 3.5}}));
  EXPECT_EQ(TagText(lock, 0), "2");
  EXPECT_EQ(TagText(lock, 1), "4");
}

// With an empty price list it is trivially true that nothing is owed, so a check for paid-off
// prices alone would open this lock for free. It must stay shut and take nothing.
TEST_F(LockTest, LockWithoutPricesStaysLocked) {
  GameData::Set_Wood(10);
  BuildLock(MakeData(10, {}));
  Looked_Data_Array saved = Saved(10);
  EXPECT_TRUE(saved.Locked);
  EXPECT_TRUE(saved._Array.empty());
  Enter();
  Stand(kLandingFrames + 5);
  EXPECT_TRUE(lockObj->activeSelf());
  EXPECT_FALSE(content->activeSelf());
  EXPECT_EQ(GameData::Get_Wood(), 10);
}

TEST_F(LockTest, SavedRecordIsMatchedToPricesAddedLater) {
  // A record saved when the lock asked for wood only; the lock now asks for stone first.
  Looked_Data_Array old;
  // The entry is currency 2, wood, with 4 still owed. It sits first here but second in the new
  // price list, so matching by position would give the 4 to stone.
  old._Array.push_back({2, 4});
  // The record must be stored before BuildLock, because the lock reads it when it starts.
  GameData::LockedData.Set_LockedData(11, old);
  Locked_Handler* lock = BuildLock(MakeData(11, {{&stone, 8}, {&wood, 10}}));
  EXPECT_EQ(TagText(lock, 0), "8") << "a new price starts in full";
  EXPECT_EQ(TagText(lock, 1), "4") << "the wood already paid is kept";
  // No payment has been made, so starting the lock is enough to rewrite the record, now with both
  // entries in the asset's order.
  Looked_Data_Array saved = Saved(11);
  ASSERT_EQ(saved._Array.size(), 2u);
  EXPECT_EQ(saved._Array[0]._CurrencyId, 3);
  EXPECT_EQ(saved._Array[1]._CurrencyId, 2);
}

TEST_F(LockTest, RefundRaisesPricesAndCreditsTheWallet) {
  Locked_Data_ScriptableObject* data = MakeData(12, {{&wood, 10}, {&stone, 5}});
  // No lock or world is built here, so nothing else starts the asset; it has to be initialised by
  // hand before the refund.
  data->Initialiation();
  // The amount applies to each currency in full and is not shared out: 3 wood and 3 stone are
  // credited, and what is owed rises from 10 to 13 and from 5 to 8.
  data->AddCurrency(3);
  EXPECT_EQ(GameData::Get_Wood(), 3);
  EXPECT_EQ(GameData::Get_Stone(), 3);
  EXPECT_EQ(Saved(12)._Array[0]._RemainingPrice, 13);
  EXPECT_EQ(Saved(12)._Array[1]._RemainingPrice, 8);
}
