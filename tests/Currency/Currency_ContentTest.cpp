// The authored economy and HUD content: assets and prefabs load strictly, and a placed cash
// pile is collected by the keeper's detection collider through real trigger contacts.
#include "Currency_Fixture.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Reflect/Content.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Text.h"
#include "GameData/GameData.h"
#include "GamePlay/Currency/Cash/Pile_Of_Cash.h"
#include "GamePlay/CurrencyAnimationCustomization/CurrencyAnimationScriptable.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "GamePlay/UI/Animal_Counter_UI_Panel_Info.h"
#include "GamePlay/UI/Cash_UI_Panel_Info.h"
#include "GamePlay/UI/Prop_Counter_UI_Panel_Info.h"
#include "Tags.h"

// Loads the project's real content through one AssetDatabase and checks it on top of the wallet
// scene built by CurrencyFixture. SetUp points the database at the source tree's Content folder
// before a test asks for anything, because the tests name assets and prefabs by paths relative to
// that root. The asset and HUD panel tests inspect what was loaded without placing it in the
// world. The last two tests instantiate prefabs, then advance the world with Step so that the
// copies run and can be compared with the saved balance.
class CurrencyContentTest : public CurrencyFixture {
 protected:
  void SetUp() override {
    CurrencyFixture::SetUp();
    db = &world.Service<AssetDatabase>();
    db->SetRoot(std::string(WK_SOURCE_DIR) + "/Content");
  }
  AssetDatabase* db = nullptr;
};

TEST_F(CurrencyContentTest, CurrencyAssetsLoadWithDistinctIds) {
  struct Case {
    const char* path;
    const char* type;
  } cases[] = {{"Assets/Currency/Cash.asset.json", "Cash_Data_ScriptableObject"},
               {"Assets/Currency/Wood.asset.json", "Wood_Currency_Data_ScriptableObject"},
               {"Assets/Currency/Stone.asset.json", "Stone_Currency_Data_ScriptableObject"},
               {"Assets/Currency/Fiber.asset.json", "Fiber_Currency_Data_ScriptableObject"}};
  // Holds the Ids met so far, so each asset is compared with all those before it; the first meets
  // an empty list and passes.
  std::vector<int> ids;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto* a = db->Load<Currency_Data_ScriptableObject>(c.path);
    // Stops the test here when a load fails, because the checks below dereference the asset.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->type()->name, c.type);
    EXPECT_NE(a->Pub_Big_Currency_Sprite, nullptr);
    EXPECT_NE(a->SoundData, nullptr);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), a->Id), 0) << "locks tell currencies apart by Id";
    ids.push_back(a->Id);
  }
  auto* timings = db->Load<CurrencyAnimationScriptable>("Assets/Currency/CurrencyAnimation.asset.json");
  ASSERT_NE(timings, nullptr);
  // Only the sum is pinned: the two phases may be retimed against each other, say to 0.4 and 0.6,
  // as long as they still add up to 1.
  EXPECT_FLOAT_EQ(timings->collection_Duration + timings->blast_Duration, 1.0f);
}

TEST_F(CurrencyContentTest, HudPanelPrefabsLoadWithTheirParts) {
  for (const char* p :
       {"Prefabs/UI/CashCounterPanel.prefab.json", "Prefabs/UI/WoodCounterPanel.prefab.json",
        "Prefabs/UI/StoneCounterPanel.prefab.json", "Prefabs/UI/FiberCounterPanel.prefab.json"}) {
    SCOPED_TRACE(p);
    GameObject* tmpl = db->LoadPrefab(p);
    ASSERT_NE(tmpl, nullptr);
    auto* panel = tmpl->GetComponent<Counter_UI_Panel_Info_Animation>();
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->_Counter_Text, nullptr);
    EXPECT_NE(panel->_Image_Parent, nullptr);
    EXPECT_NE(panel->_Pooling_Objects_Manager, nullptr);
    ASSERT_NE(panel->_Pooling_Objects_Manager->Prefab, nullptr) << "a fly-icon template";
  }
  auto* animal = db->LoadPrefab("Prefabs/UI/AnimalCounterPanel.prefab.json")
                     ->GetComponent<Animal_Counter_UI_Panel_Info>();
  ASSERT_NE(animal, nullptr);
  EXPECT_NE(animal->_Max_Image, nullptr);
  EXPECT_NE(animal->_Pooling_Objects_Manager, nullptr);
}

TEST_F(CurrencyContentTest, PlacedCashPanelShowsTheSavedBalance) {
  // Saved before the panel is instantiated, so the first text it draws can already come from this
  // balance: 25000 is 25.0 thousands.
  GameData::Set_Currency(25000);
  GameObject* hud = world.CreateObject("HUD");
  hud->AddComponent<Canvas>();
  GameObject* panelObj =
      Instantiate(db->LoadPrefab("Prefabs/UI/CashCounterPanel.prefab.json"), hud->transform());
  Step(0.02f);
  auto* panel = panelObj->GetComponent<Cash_UI_Panel_Info>();
  EXPECT_EQ(panel->_Counter_Text->GetText(), "25.0 K");
  EXPECT_EQ(panel->_Counter_Text->gameObject()->transform()->parent(), panelObj->transform())
      << "references inside the copy point at the copy";
}

TEST_F(CurrencyContentTest, KeeperWalkingIntoAPlacedPileCollectsIt) {
  // The scene's cash pool copies the authored note.
  cashManager->_PoolingManager->Prefab = db->LoadPrefab("Prefabs/Currency/Cash_Note.prefab.json");
  GameObject* pileObj = Instantiate(db->LoadPrefab("Prefabs/Currency/Cash_Pile.prefab.json"));
  auto* pile = pileObj->GetComponent<Pile_Of_Cash>();
  // One note is expected per position, so this 12 and the note count checked after the fill have
  // to change together.
  ASSERT_EQ(pile->_Positions.size(), 12u);
  ASSERT_GE(pile->_UpparPositions.size(), pile->_Positions.size());
  ASSERT_NE(pile->_Trigger_Enter, nullptr);
  EXPECT_TRUE(pile->_Trigger_Enter->transform()->IsChildOf(pileObj->transform()));
  pile->_AutoGenerate = true;  // as the scene's self-filling pile
  Step(0.1f);
  EXPECT_EQ(pile->_CashList.size(), 12u);

  GameObject* keeper = world.CreateObject("Detection");
  keeper->SetTag(Tags::Character_Detection);
  keeper->SetLayer(db->LayerFromName("Player"));
  keeper->AddComponent<BoxCollider>()->isTrigger = true;
  // Starts 10 units away, so the zero balance checked after the next step shows that nothing is
  // collected without contact.
  keeper->transform()->SetPosition(Vec3(10, 0, 0));
  Step(0.1f);
  EXPECT_EQ(GameData::Get_Currency(), 0);
  keeper->transform()->SetPosition(Vec3(0.2f, 0.5f, 0));  // walks onto it
  Step(0.1f);
  EXPECT_FALSE(pileObj->activeSelf());
  // The pile is already inactive by now, but the money is checked only after this longer wait.
  Step(1.3f);
  EXPECT_EQ(GameData::Get_Currency(), 100);
  // Walks off and back on, to give a second contact the chance to pay again; the balance has to
  // stay at 100 rather than reach 200.
  keeper->transform()->SetPosition(Vec3(10, 0, 0));
  Step(0.1f);
  keeper->transform()->SetPosition(Vec3(0.2f, 0.5f, 0));
  Step(1.5f);
  EXPECT_EQ(GameData::Get_Currency(), 100) << "collected once";
}
