// The authored locks, the keeper's upgrades and their prefabs: they load strictly, a placed
// lock is paid open, and the upgrade room shows the keeper's board.
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Reflect/Content.h"
#include "Engine/Reflect/Json.h"
#include "Engine/Render/TextMesh.h"
#include "Engine/Storage/SettingsStore.h"
#include "GameData/GameData.h"
#include "GamePlay/Currency/Currency_Data_ScriptableObject.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "GamePlay/Locked/Locked_Data_Info_Panel.h"
#include "GamePlay/Locked/Locked_Data_ScriptableObject.h"
#include "GamePlay/Locked/Locked_Handler.h"
#include "GamePlay/UI/Upgrade/UpgradeHandler.h"
#include "GamePlay/UI/Upgrade/UpgradePanelScriptableObject.h"
#include "GamePlay/UI/Upgrade/Upgrade_Data_Container_ScriptableObject.h"
#include "GamePlay/UI/Upgrade/Upgrade_Panel_Button_Info.h"
#include "Static_Events.h"
#include "Tags.h"
#include "TestUtil.h"

// Loads the authored lock and upgrade assets from the source tree and plays small scenes built
// around their prefabs. Two tests check the assets' values alone; the other two build a scene from
// JSON text, step one frame so that its objects start, and then send the keeper into a zone
// through the zone's relay. The asset database is a service of the world, so db must not be used
// once the world is reset. The store has to be current before a scene runs, because wallet, locks
// and upgrades are read back through GameData.
class LockedContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = std::make_unique<SettingsStore>(ScratchPath("locked_content.db"));
    SettingsStore::SetCurrent(store_.get());
    world = std::make_unique<World>();
    db = &world->Service<AssetDatabase>();
    // Asset and prefab paths in the tests are relative to this Content folder, so the files are
    // checked as they stand in the source tree.
    db->SetRoot(std::string(WK_SOURCE_DIR) + "/Content");
  }
  void TearDown() override {
    world.reset();
    SettingsStore::SetCurrent(nullptr);
  }
  void Build(const std::string& text) { db->BuildScene(*world, "Scenes/LockedContent.scene.json", ParseJsonWithComments(text)); }
  // By name, active or not.
  GameObject* FindAny(const std::string& name) const {
    // The first match wins when two objects share a name, and null comes back when there is none.
    // Switched-off objects must be found too, since the board starts hidden and a paid lock
    // switches itself off.
    for (GameObject* o : world->objects())
      if (o->name() == name) return o;
    return nullptr;
  }
  GameObject* Keeper() {
    GameObject* k = world->CreateObject("KeeperDetection");
    k->SetTag(Tags::Character_Detection);
    return k;
  }

  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<World> world;
  AssetDatabase* db = nullptr;
};

// The currency ids are compared as an ordered list, so swapping wood and stone in the second
// lock's asset fails as surely as dropping one.
TEST_F(LockedContentTest, ThreeLocksOfTheFirstSliceLoad) {
  struct Case {
    const char* path;
    std::vector<int> currencyIds;  // cash 1, wood 2, stone 3
  } cases[] = {{"Assets/Locked/Lock_Wood.asset.json", {2}},
               {"Assets/Locked/Lock_Wood_Stone.asset.json", {2, 3}},
               {"Assets/Locked/Lock_Cash.asset.json", {1}}};
  std::vector<int> ids;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto* lock = db->Load<Locked_Data_ScriptableObject>(c.path);
    ASSERT_NE(lock, nullptr);
    std::vector<int> currencies;
    for (const Looked_Data_Inspector& e : lock->Pub_Data) {
      ASSERT_NE(e.Pub_CurrencyData, nullptr);
      EXPECT_GT(e.Pub_Price, 0);
      currencies.push_back(e.Pub_CurrencyData->Id);
    }
    EXPECT_EQ(currencies, c.currencyIds);
    EXPECT_GT(lock->Pub_XP_Reward, 0);
    // The count is taken before this id is added, so a repeat shows at the second lock that uses
    // it. Two locks with one id would share a saved record, and paying for one would open the
    // other at the next start.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), lock->_Id), 0) << "each lock saves under its own key";
    ids.push_back(lock->_Id);
  }
  // Two felled trees (three pieces, two wood each) pay the first lock.
  EXPECT_LE(db->Load<Locked_Data_ScriptableObject>("Assets/Locked/Lock_Wood.asset.json")->Pub_Data[0].Pub_Price, 12);
}

TEST_F(LockedContentTest, KeeperUpgradesKeepSpeedSecondAndDamageThird) {
  auto* container = db->Load<Upgrade_Data_Container_ScriptableObject>("Assets/Upgrade/Keeper_Upgrades.asset.json");
  ASSERT_NE(container, nullptr);
  ASSERT_EQ(container->UpgradesData_List.size(), 3u);
  const char* names[] = {"Capacity", "Speed", "Damage"};
  // Ids do not follow list positions: Capacity comes first but has id 3. Reordering the list and
  // renumbering the upgrades are separate changes, and this test notices either.
  const int ids[] = {3, 1, 2};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    // The list holds a more general type, so an entry of another kind gives null here and ends the
    // test before it is used.
    auto* u = dynamic_cast<UpgradePanelScriptableObject*>(container->UpgradesData_List[i]);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->Upgrade_Name, names[i]);
    EXPECT_EQ(u->Id, ids[i]);
    EXPECT_NE(u->gameSetting, nullptr) << "an upgrade without its settings asset is unusable";
    ASSERT_NE(u->Currency, nullptr);
    ASSERT_FALSE(u->prices.empty());
    // Starting from zero also requires the first price to be positive. The comparison is strict,
    // so prices of 20, 30, 30 would fail at the third level.
    double previous = 0;
    for (int level = 0; level < u->LevelCount(); ++level) {
      EXPECT_GT(u->PriceAt(level), previous) << "every price text is a number, each step dearer";
      previous = u->PriceAt(level);
    }
  }
}

TEST_F(LockedContentTest, PlacedLockIsPaidOpenByTheKeeper) {
  // Only the wood manager is placed, because this lock asks for wood alone. A ref may point to an
  // object listed later, as gm does with clones. The overrides supply the two fields that differ
  // per placed lock: its asset and the content it holds back.
  Build(R"({
    "objects": [
      {"id": "gm", "name": "GamePlay_Manager",
       "components": [{"type": "GamePlay_Manager", "_CloneParent": {"ref": "clones"}}]},
      {"id": "clones", "name": "Clones"},
      {"id": "wood_manager", "name": "Wood_Manager",
       "components": [
         {"type": "Pooling_Objects_Manager", "Prefab": {"prefab": "Prefabs/Currency/Wood_Pickup.prefab.json"}},
         {"type": "Wood_Currency_Manager", "_CurrencyData": {"asset": "Assets/Currency/Wood.asset.json"},
          "_PoolingManager": {"ref": "wood_manager#Pooling_Objects_Manager"}}]},
      {"id": "area", "name": "Area"},
      {"id": "lock", "prefab": "Prefabs/Locked/Lock.prefab.json",
       "overrides": {"lock": {"Locked_Handler": {
         "_LockedData": {"asset": "Assets/Locked/Lock_Wood.asset.json"},
         "_UnlockObject": {"ref": "area"}}}}}
    ]
  })");
  // The lock makes its price tag and hides the area when it starts, so both can be checked only
  // after this frame.
  world->Step(1.0f / 60);
  GameObject* lockObj = FindAny("Lock");
  ASSERT_NE(lockObj, nullptr);
  auto* lock = lockObj->GetComponent<Locked_Handler>();
  ASSERT_NE(lock, nullptr);
  ASSERT_EQ(lock->_UIPanelsList.size(), 1u);
  EXPECT_EQ(lock->_UIPanelsList[0]->Pub_CurrenctText->text, "10");
  GameObject* area = FindAny("Area");
  ASSERT_NE(area, nullptr);
  EXPECT_FALSE(area->activeSelf());

  GameData::Set_Wood(12);
  lock->_TriggerEnter->Trigger_Enter_Event(Keeper());
  // Ninety frames are 1.5 s, comfortably more than the 0.9 s between the payment and the landing
  // of the pickup that opens the lock.
  for (int i = 0; i < 90; ++i) {
    Static_Events::Game_Play_Events.PlayerIdleMovement();
    world->Step(1.0f / 60);
  }
  // 12 wood less the price of 10 leaves 2. The idle reports go on after the price is met, so this
  // also shows that nothing more is taken.
  EXPECT_EQ(GameData::Get_Wood(), 2);
  EXPECT_TRUE(area->activeSelf());
  EXPECT_FALSE(lockObj->activeSelf());
  EXPECT_FALSE(GameData::LockedData.Get_LockedData(1).Locked);
  EXPECT_EQ(GameData::Get_Xp(), 5);
}

TEST_F(LockedContentTest, UpgradeRoomShowsTheKeepersBoard) {
  Build(R"({
    "objects": [
      {"id": "cash_manager", "name": "Cash_Manager",
       "components": [{"type": "Cash_Manager", "_CurrencyData": {"asset": "Assets/Currency/Cash.asset.json"}}]},
      {"id": "room", "prefab": "Prefabs/Upgrade/Upgrade_Room.prefab.json"}
    ]
  })");
  // After this first frame the board must still be hidden; only the keeper entering the zone shows
  // it.
  world->Step(1.0f / 60);
  GameObject* board = FindAny("Board");
  ASSERT_NE(board, nullptr);
  EXPECT_FALSE(board->activeInHierarchy());
  ASSERT_NE(FindAny("Zone"), nullptr);
  auto* relay = FindAny("Zone")->GetComponent<Generic_Trigger_Enter>();
  relay->Trigger_Enter_Event(Keeper());
  ASSERT_TRUE(board->activeInHierarchy());
  auto* handler = board->GetComponent<UpgradeHandler>();
  ASSERT_EQ(handler->Buttons().size(), 3u);
  const char* names[] = {"Capacity", "Speed", "Damage"};
  // Buttons follow the order of the upgrade list. Nothing has been bought yet, so each shows its
  // first price, exactly as the asset spells it.
  for (size_t i = 0; i < 3; ++i) {
    Upgrade_Panel_Button_Info* b = handler->Buttons()[i];
    EXPECT_EQ(b->Upgrade_Name_Text->text, names[i]);
    EXPECT_EQ(b->buttonPriceText->text, b->upgradeObject->prices[0]);
    EXPECT_TRUE(b->gameObject()->CompareTag(Tags::Upgrade_Panel));
  }
  Static_Events::Currency.Cash.AddCash(30);
  // Button 1 is Speed, the second entry in the list. The 30 cash has to cover its first price, so
  // raising that price above 30 in the asset breaks this test.
  EXPECT_TRUE(handler->Buttons()[1]->Buy()) << "the first pile pays the first speed step";
  EXPECT_EQ(GameData::GetUpgrade(1, 1)->index, 1);
}
