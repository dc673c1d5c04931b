// The wallet: balance rules of the four currency assets, and what the managers serve.
#include "Currency_Fixture.h"
#include "GameData/GameData.h"

namespace {

// One row: the starting balance, the operation with its amount, and the balance left. A double
// holds these numbers exactly, so the results can be compared with EXPECT_EQ.
struct BalanceCase {
  const char* name;
  double start;
  bool add;
  double amount;
  double expected;
};

}  // namespace

class WalletTest : public CurrencyFixture {
 protected:
  // Pairs an asset with the settings key its balance is stored under, so a test can set the
  // balance without going through the asset.
  struct Kind {
    const char* key;
    Currency_Data_ScriptableObject* asset;
  };
  std::vector<Kind> Kinds() {
    return {{"Currency", &cash}, {"Fiber", &fiber}, {"Stone", &stone}, {"Wood", &wood}};
  }
};

TEST_F(WalletTest, BalanceRulesOnEveryCurrencyKey) {
  const BalanceCase cases[] = {
      {"remove more than held leaves 0", 100, false, 250, 0},
      {"remove exactly the balance", 40, false, 40, 0},
      {"remove part", 0.5, false, 0.25, 0.25},
      {"add has no upper bound", 1e14, true, 1e14, 2e14},
      {"add to nothing", 0, true, 7, 7},
  };
  for (const Kind& k : Kinds()) {
    for (const BalanceCase& c : cases) {
      SCOPED_TRACE(std::string(k.key) + ": " + c.name);
      // The start is written straight to the store, so the asset has to read it from there. In the
      // first row 100 less 250 then stops at 0.
      store_->SetString(k.key, GameData::DoubleText(c.start));
      if (c.add)
        k.asset->AddCurrency(c.amount);
      else
        k.asset->RemoveCurrency(c.amount);
      EXPECT_EQ(k.asset->GetCurrency(), c.expected);
      EXPECT_EQ(store_->GetString(k.key), GameData::DoubleText(c.expected))
          << "written at once, under its own key";
    }
  }
  // One key never leaks into another.
  store_->SetString("Currency", "9");
  wood.AddCurrency(1);
  EXPECT_EQ(cash.GetCurrency(), 9);
}

// A true answer means the balance is above 0, not that it covers the amount: 0.5 asked for 1000 is
// true, and 0 asked for 0 is false. A caller that then spends too much ends at 0, by the removal
// rule tested above.
TEST_F(WalletTest, CanBuyLooksOnlyAtWhetherThereIsAnyBalance) {
  struct Case {
    double balance;
    double asked;
    bool expected;
  } cases[] = {{0, 1, false}, {0, 0, false}, {0.5, 1000, true}, {3, 1, true}};
  for (const Kind& k : Kinds())
    for (const Case& c : cases) {
      store_->SetString(k.key, GameData::DoubleText(c.balance));
      EXPECT_EQ(k.asset->CanBuy(c.asked), c.expected) << k.key << " " << c.balance << " asked " << c.asked;
    }
}

// One hub call changes the balance and then reports twice. Both reports carry the new balance, 5 +
// 10 = 15, rather than the 10 added.
TEST_F(WalletTest, CashIncomeTellsTheHudThenTheUpgradeButtons) {
  GameData::Set_Currency(5);
  Static_Events::Currency.Cash.AddCash(10.0);
  ASSERT_EQ(recorder->log.size(), 2u);
  EXPECT_EQ(recorder->log[0].what, "ui");
  EXPECT_EQ(recorder->log[0].amount, 15);
  EXPECT_EQ(recorder->log[1].what, "buttons");
  EXPECT_EQ(recorder->log[1].amount, 15);
  EXPECT_EQ(GameData::Get_Currency(), 15);

  // Cleared so that entries 0 and 1 are those of the removal.
  recorder->log.clear();
  Static_Events::Currency.Cash.RemoveCash(100.0);
  ASSERT_EQ(recorder->log.size(), 2u);
  EXPECT_EQ(recorder->log[0].what, "ui");
  EXPECT_EQ(recorder->log[0].amount, 0) << "spending more than held leaves 0";
  EXPECT_EQ(recorder->log[1].what, "buttons");
}

// A resource panel is redrawn through its asset or by a landing pickup, not by these manager
// calls, so code that changes a balance this way has to refresh the panel itself.
TEST_F(WalletTest, ResourceManagersChangeTheBalanceOnly) {
  Static_Events::Currency.Fiber.AddCash(3.0);
  Static_Events::Currency.Stone.AddCash(4.0);
  Static_Events::Currency.Wood.AddCash(5.0);
  Static_Events::Currency.Wood.RemoveCash(2.0);
  EXPECT_EQ(GameData::Get_Fiber(), 3);
  EXPECT_EQ(GameData::Get_Stone(), 4);
  EXPECT_EQ(GameData::Get_Wood(), 3);
  EXPECT_EQ(GameData::Get_Currency(), 0);
  EXPECT_TRUE(recorder->log.empty()) << "resource managers send nothing to the HUD";
}

TEST_F(WalletTest, DisabledManagerServesNothing) {
  // Disabling takes the manager's handlers off the hub, so the next call is lost rather than kept
  // for later. That is why the final balance is 10 and not 20.
  cashManager->SetEnabled(false);
  Static_Events::Currency.Cash.AddCash(10.0);
  EXPECT_EQ(GameData::Get_Currency(), 0);
  EXPECT_EQ(Static_Events::Currency.Cash.GetCash(), nullptr);
  cashManager->SetEnabled(true);
  Static_Events::Currency.Cash.AddCash(10.0);
  EXPECT_EQ(GameData::Get_Currency(), 10) << "served again once enabled, and only once";
}

TEST_F(WalletTest, PickupsComeFromTheirOwnPoolsAndAreReused) {
  struct Case {
    Currency_Kind_Events* group;
    Currency_Data_ScriptableObject* asset;
    Currency_Manager* manager;
  } cases[] = {{&Static_Events::Currency.Cash, &cash, cashManager},
               {&Static_Events::Currency.Fiber, &fiber, fiberManager},
               {&Static_Events::Currency.Stone, &stone, stoneManager},
               {&Static_Events::Currency.Wood, &wood, woodManager}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.manager->gameObject()->name());
    // The hub group and the asset are two ways to the same pool, which is why both pickups are
    // checked against one manager.
    Currency_Info* a = c.group->GetCash();
    Currency_Info* b = c.asset->Object3DFetch();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b) << "two out at once are two objects";
    for (Currency_Info* p : {a, b}) {
      EXPECT_TRUE(p->gameObject()->activeSelf());
      EXPECT_EQ(p->_Currency_Data, c.asset);
      EXPECT_EQ(p->_Pooling_Objects, c.manager->_PoolingManager);
    }
    a->RemoveMe();  // the pickup's own way home: ReleaseMe through its hub group
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->transform()->parent(), c.manager->_PoolingManager->transform());
    // The second pickup is still out, so the one returned here has to be the one just released.
    EXPECT_EQ(c.group->GetCash(), a) << "a released pickup is handed out again";
  }
}

TEST_F(WalletTest, AssetsRefreshTheirOwnHudPanels) {
  GameData::Set_Currency(42);
  cash.UpdateUI(7);
  // This entry shows 42, so UpdateUI(7) changed the display and left the balance alone.
  cash.AutoUpdateUI();
  fiber.UpdateUI(3);
  stone.AutoUpdateUI();
  wood.UpdateUI(1);
  ASSERT_EQ(recorder->log.size(), 5u);
  EXPECT_EQ(recorder->log[0].amount, 7) << "cash shows the amount given";
  EXPECT_EQ(recorder->log[1].amount, 42) << "or the balance";
  EXPECT_EQ(recorder->log[2].prop, &fiberProp);
  EXPECT_EQ(recorder->log[3].prop, &stoneProp);
  EXPECT_EQ(recorder->log[4].prop, &woodProp);
}
