// Saved keys, records and defaults, and what damaged saved data does.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "Engine/Core/Log.h"
#include "Engine/Storage/SettingsStore.h"
#include "GameData/GameData.h"
#include "TestUtil.h"

// Checks that the static GameData accessors write through the current SettingsStore under fixed
// keys, read the values back, and fall back to defaults when stored data is damaged. A fixture
// test gets its own store on a scratch database and captures log lines, so it can count warnings
// as well as compare values. GameData reaches the store through one static pointer, so a test that
// swaps stores has to make the new one current before the next accessor call. Later tests also
// write from a child process, or put rows straight into SQLite, to control what the next launch
// finds.
class GameDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = ScratchPath("gamedata.db");
    store_ = std::make_unique<SettingsStore>(path_);
    SettingsStore::SetCurrent(store_.get());
    // The sink captures `this`, so TearDown has to remove it before the fixture and its lines_ are
    // destroyed. Lines are kept as "level: text", which lets a test match the level as a prefix.
    Log::SetSink(
        [this](const std::string& level, const std::string& line) { lines_.push_back(level + ": " + line); });
  }
  void TearDown() override {
    Log::SetSink(nullptr);
    // store_ is destroyed only after TearDown returns; clearing the static pointer first means it
    // never outlives the store it names.
    SettingsStore::SetCurrent(nullptr);
  }
  std::string path_;
  std::unique_ptr<SettingsStore> store_;
  std::vector<std::string> lines_;
};

TEST_F(GameDataTest, FreshInstallDefaults) {
  EXPECT_EQ(GameData::Get_Currency(), 0);
  EXPECT_EQ(GameData::Get_Fiber(), 0);
  EXPECT_EQ(GameData::Get_Stone(), 0);
  EXPECT_EQ(GameData::Get_Wood(), 0);
  EXPECT_EQ(GameData::Get_Xp(), 0);
  EXPECT_EQ(GameData::Get_Tutorial(), 0);
  EXPECT_EQ(GameData::Get_Progression(), 0);
  // Level starts at 1, not 0 like the other numbers here.
  EXPECT_EQ(GameData::Get_Level(), 1);
  EXPECT_EQ(GameData::Get_Animal(2), 0);
  EXPECT_FALSE(GameData::GetUpgrade(1, 3).has_value());
  EXPECT_FALSE(GameData::Environment_Cash_Counter.HasKey_Data());
  // A missing key is normal on a first launch, so reading one must not be logged the way a damaged
  // value is.
  EXPECT_TRUE(lines_.empty());
}

TEST_F(GameDataTest, KeysAndStoredText) {
  GameData::Set_Currency(1500);
  EXPECT_EQ(store_->GetString("Currency"), "1500");
  EXPECT_EQ(GameData::Get_Currency(), 1500);
  // Fourteen digits are chosen because six-digit formatting, the usual default, would turn this
  // balance into 1.23457e+13 and lose its last digits.
  GameData::Set_Wood(12345678901234.0);
  EXPECT_EQ(store_->GetString("Wood"), "12345678901234") << "whole balances are plain digits";
  GameData::Set_Stone(2.5);
  EXPECT_EQ(GameData::Get_Stone(), 2.5);

  // Animal counts are stored as integers with the index appended to the key, 2 giving "Animal2",
  // while balances above are stored as text.
  GameData::Set_Animal(2, 4);
  EXPECT_EQ(store_->GetInt("Animal2"), 4);
  // Both indices are appended to the key in call order, so (1, 3) gives "Upgrade13". The record
  // itself is JSON text.
  GameData::SetUpgrade(1, 3, Upgrade{2});
  EXPECT_EQ(store_->GetString("Upgrade13"), R"({"index":2})");
  ASSERT_TRUE(GameData::GetUpgrade(1, 3).has_value());
  EXPECT_EQ(GameData::GetUpgrade(1, 3)->index, 2);
  EXPECT_TRUE(GameData::IsUpgradeSet(1, 3));

  GameData::Animal_CapturePlace.Set_AnimalCapturePlace(4, 1, {2, 5});
  EXPECT_EQ(store_->GetString("AnimalCapturePlace41"), R"({"CaptureCount":2,"TotalCaptureCount":5})");
  Looked_Data_Array lock{{{1, 40.0}, {2, 12.5}}, true};
  // The whole JSON text is compared below, so field names, field order and the "40.0" form of a
  // whole price are all part of the saved format. Changing one of them fails here even if the new
  // code can read its own output.
  GameData::LockedData.Set_LockedData(17, lock);
  EXPECT_EQ(
      store_->GetString("Locked_Status17"),
      R"({"_Array":[{"_CurrencyId":1,"_RemainingPrice":40.0},{"_CurrencyId":2,"_RemainingPrice":12.5}],"Locked":true})");
  const Looked_Data_Array back = GameData::LockedData.Get_LockedData(17);
  ASSERT_EQ(back._Array.size(), 2u);
  EXPECT_EQ(back._Array[1]._RemainingPrice, 12.5);
  GameData::Environment_Cash_Counter.SetData({480});
  EXPECT_EQ(GameData::Environment_Cash_Counter.GetData().Cash, 480);

  GameData::Set_Level(3);
  GameData::Set_Xp(7);
  GameData::Set_Tutorial(5);
  GameData::Set_Progression(2);
  store_.reset();  // written at once: a new store on the same file reads them back
  store_ = std::make_unique<SettingsStore>(path_);
  // From the reset until this call the static pointer still names the destroyed store, so no
  // GameData accessor may run in between.
  SettingsStore::SetCurrent(store_.get());
  EXPECT_EQ(GameData::Get_Level(), 3);
  EXPECT_EQ(GameData::Get_Xp(), 7);
  EXPECT_EQ(GameData::Get_Tutorial(), 5);
  EXPECT_EQ(GameData::Get_Progression(), 2);
  EXPECT_EQ(GameData::Get_Currency(), 1500);
  EXPECT_EQ(GameData::Animal_CapturePlace.Get_AnimalCapturePlace(4, 1).TotalCaptureCount, 5);
}

// The six values are broken in different ways: trailing letters, an integer where text is kept,
// text where an integer is kept, JSON cut short, a missing field, and a field of the wrong kind.
TEST_F(GameDataTest, DamagedValuesFallBackToDefaultsWithOneWarningEach) {
  // A lenient parse would stop at the letters and return 12; expecting 0 requires the whole text
  // to be a number.
  store_->SetString("Fiber", "12abc");
  store_->SetInt("Stone", 9);  // a balance stored as another kind
  store_->SetString("Level", "four");
  store_->SetString("Upgrade21", R"({"index":)");
  // The array entry has no _RemainingPrice. The record is refused as a whole, not returned with
  // that price filled in.
  store_->SetString("Locked_Status3", R"({"_Array":[{"_CurrencyId":1}],"Locked":false})");
  store_->SetString("EnvironmentCashCounter", R"({"Cash":"lots"})");

  EXPECT_EQ(GameData::Get_Fiber(), 0);
  // The repeated read matters: together with the count of 1 below, it shows that the warning is
  // given once, not on each read.
  EXPECT_EQ(GameData::Get_Fiber(), 0);
  EXPECT_EQ(GameData::Get_Stone(), 0);
  EXPECT_EQ(GameData::Get_Level(), 1);
  EXPECT_FALSE(GameData::GetUpgrade(2, 1).has_value());
  EXPECT_FALSE(GameData::IsUpgradeSet(2, 1));
  // A damaged record counts as absent, so its owner starts from its defaults.
  EXPECT_FALSE(GameData::LockedData.HasKey_LockedData(3));
  EXPECT_FALSE(GameData::Environment_Cash_Counter.HasKey_Data());

  // The quotes are part of the search text, so a key is matched whole and not as a piece of a
  // longer one.
  for (const char* key :
       {"'Fiber'", "'Stone'", "'Level'", "'Upgrade21'", "'Locked_Status3'", "'EnvironmentCashCounter'"}) {
    const auto n = std::count_if(lines_.begin(), lines_.end(),
                                 [&](const std::string& l) { return l.find(key) != std::string::npos; });
    EXPECT_EQ(n, 1) << key;
  }
  // Six keys give six entries, although Fiber and Upgrade21 were each read twice above.
  EXPECT_EQ(store_->damagedCount(), 6) << "damaged values are kept aside";
  GameData::Set_Fiber(3);  // the next write stores good data again
  EXPECT_EQ(GameData::Get_Fiber(), 3);
}

// Written by one process that then dies without closing the store; read by the next.
TEST(GameDataRestartTest, EveryKeySurvivesAKilledProcess) {
  const std::string path = ScratchPath("restart.db");
  // The parent opens its own store only after the child has ended, so no SQLite connection is
  // carried across the fork.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto* store = new SettingsStore(path);  // never closed: the process is cut short
    SettingsStore::SetCurrent(store);
    GameData::Set_Currency(1500);
    GameData::Set_Fiber(3);
    GameData::Set_Stone(4);
    GameData::Set_Wood(26);
    GameData::Set_Animal(2, 5);
    GameData::SetUpgrade(1, 3, Upgrade{2});
    GameData::Set_Level(3);
    GameData::Set_Xp(40);
    GameData::Set_Tutorial(6);
    GameData::Set_Progression(2);
    GameData::Environment_Cash_Counter.SetData({480});
    GameData::Animal_CapturePlace.Set_AnimalCapturePlace(4, 1, {2, 5});
    GameData::LockedData.Set_LockedData(17, Looked_Data_Array{{{1, 40.0}, {3, 0.0}}, false});
    // _exit runs no destructors or exit handlers, so only what the setters had already written can
    // reach the next store. It also stops the child from returning into the test runner and
    // running further tests.
    _exit(0);
  }
  int status = 0;
  // Waiting here ensures the child's writes are over before the parent opens the same file. A
  // child ended by a signal fails the next check instead of showing up as missing values.
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  SettingsStore store(path);
  SettingsStore::SetCurrent(&store);
  EXPECT_EQ(GameData::Get_Currency(), 1500);
  EXPECT_EQ(GameData::Get_Fiber(), 3);
  EXPECT_EQ(GameData::Get_Stone(), 4);
  EXPECT_EQ(GameData::Get_Wood(), 26);
  EXPECT_EQ(GameData::Get_Animal(2), 5);
  EXPECT_EQ(GameData::GetUpgrade(1, 3)->index, 2);
  EXPECT_EQ(GameData::Get_Level(), 3);
  EXPECT_EQ(GameData::Get_Xp(), 40);
  EXPECT_EQ(GameData::Get_Tutorial(), 6);
  EXPECT_EQ(GameData::Get_Progression(), 2);
  EXPECT_EQ(GameData::Environment_Cash_Counter.GetData().Cash, 480);
  EXPECT_EQ(GameData::Animal_CapturePlace.Get_AnimalCapturePlace(4, 1).CaptureCount, 2);
  const Looked_Data_Array lock = GameData::LockedData.Get_LockedData(17);
  EXPECT_FALSE(lock.Locked);
  ASSERT_EQ(lock._Array.size(), 2u);
  EXPECT_EQ(lock._Array[0]._RemainingPrice, 40.0);
  // The store is a local variable, so the static pointer is cleared before it goes out of scope.
  SettingsStore::SetCurrent(nullptr);
}

// Plausible-looking damaged values: each falls back to its default with one warning naming the
// key, is set aside once, and is never taken as it stands.
TEST_F(GameDataTest, OutOfRangeValuesAreDamagedData) {
  // One damaged row: its key, the bad value as text or integer, and a check that performs the
  // read. Empty text is what selects `wide`, so an empty string can't itself be a test value here.
  struct Case {
    const char* key;
    std::string text;  // stored as text, unless `wide` is set
    int64_t wide;
    std::function<bool()> readsDefault;
  };
  // Turns a balance getter into a check for the default 0. The inner lambda copies the function
  // pointer because `get` is gone once the outer one returns.
  auto balance = [](double (*get)()) { return [get] { return get() == 0; }; };
  // Several values sit just past a limit. 2147483648 is one more than a 32-bit int holds, while
  // -2147483648 fits and is refused for being negative. 4294967296 cut to 32 bits would be 0, the
  // same as the Xp default, so for that row only the warning shows that it was refused.
  const Case cases[] = {
      {"Currency", "-250", 0, balance(&GameData::Get_Currency)},
      {"Fiber", "1e308", 0, balance(&GameData::Get_Fiber)},
      {"Stone", "99999999999999999999999", 0, balance(&GameData::Get_Stone)},
      {"Wood", "1e16", 0, balance(&GameData::Get_Wood)},
      {"Xp", "", 4294967296LL, [] { return GameData::Get_Xp() == 0; }},
      {"Progression", "", -3, [] { return GameData::Get_Progression() == 0; }},
      {"Level", "", 0, [] { return GameData::Get_Level() == 1; }},
      {"Animal2", "", -1, [] { return GameData::Get_Animal(2) == 0; }},
      {"Upgrade11", R"({"index":-1})", 0, [] { return !GameData::GetUpgrade(1, 1); }},
      {"Upgrade12", R"({"index":2147483648})", 0, [] { return !GameData::GetUpgrade(1, 2); }},
      {"Upgrade13", R"({"index":-2147483648})", 0, [] { return !GameData::GetUpgrade(1, 3); }},
      {"EnvironmentCashCounter", R"({"Cash":1e308})", 0,
       [] { return !GameData::Environment_Cash_Counter.HasKey_Data(); }},
      {"AnimalCapturePlace41", R"({"CaptureCount":-2,"TotalCaptureCount":5})", 0,
       [] { return !GameData::Animal_CapturePlace.HasKey_AnimalCapturePlace(4, 1); }},
      {"Locked_Status5", R"({"_Array":[{"_CurrencyId":1,"_RemainingPrice":-40.0}],"Locked":true})", 0,
       [] { return !GameData::LockedData.HasKey_LockedData(5); }},
  };
  // Text goes through the open store. Integers go in over a separate SQLite connection, which is
  // used only while the store is closed.
  auto store = [&](const Case& c) {
    if (c.text.empty()) {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
      // The number stands unquoted in the statement, so SQLite receives an integer literal and not
      // text.
      const std::string sql =
          "INSERT OR REPLACE INTO kv VALUES('" + std::string(c.key) + "', " + std::to_string(c.wide) + ")";
      sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
      sqlite3_close(db);
    } else {
      store_->SetString(c.key, c.text);
    }
  };
  // Two passes are needed: text rows while store_ is open, integer rows after it has been closed.
  for (const Case& c : cases)
    if (!c.text.empty()) store(c);
  SettingsStore::SetCurrent(nullptr);
  store_.reset();
  for (const Case& c : cases)
    if (c.text.empty()) store(c);
  // The first launch finds the damage and the second meets the same rows again. Both must return
  // defaults and warn once per key, which is why lines_ is cleared for each launch.
  for (int launch = 0; launch < 2; ++launch) {
    store_ = std::make_unique<SettingsStore>(path_);
    SettingsStore::SetCurrent(store_.get());
    lines_.clear();
    for (const Case& c : cases) {
      EXPECT_TRUE(c.readsDefault()) << c.key;
      EXPECT_TRUE(c.readsDefault()) << c.key << ", read again";
      const auto n = std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
        // rfind with position 0 only matches at the start, so this accepts lines logged at warning
        // level and ignores other mentions of the key.
        return l.rfind("warning", 0) == 0 && l.find("'" + std::string(c.key) + "'") != std::string::npos;
      });
      EXPECT_EQ(n, 1) << c.key << ": one warning naming the key";
    }
    // There are 14 cases, and the count must stay 14 after the second launch; 28 would mean each
    // launch had set the same values aside again.
    EXPECT_EQ(store_->damagedCount(), static_cast<int>(std::size(cases)))
        << "launch " << launch << ": set aside once";
    SettingsStore::SetCurrent(nullptr);
    store_.reset();
  }
  store_ = std::make_unique<SettingsStore>(path_);
  SettingsStore::SetCurrent(store_.get());
}

// The largest balance a double counts in ones is stored and read; a sum past it is held there.
TEST_F(GameDataTest, BalancesStayWithinTheirRange) {
  GameData::Set_Currency(GameData::MaxBalance);
  EXPECT_EQ(GameData::Get_Currency(), GameData::MaxBalance);
  // Multiplying by 4 only changes a double's exponent, so the input is exact and the result shows
  // the upper limit, not rounding.
  GameData::Set_Wood(GameData::MaxBalance * 4);
  EXPECT_EQ(GameData::Get_Wood(), GameData::MaxBalance) << "a sum past the range is stored as its top";
  // Negative amounts are raised to 0 when written. Stored as -5, this would count as damaged on
  // the next read, as "-250" does in the test above.
  GameData::Set_Stone(-5);
  EXPECT_EQ(GameData::Get_Stone(), 0);
  EXPECT_TRUE(lines_.empty()) << "the game never writes what it would read as damaged";
}
