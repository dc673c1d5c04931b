// Upgrade boards: price and "MAX" display, buying only what the wallet pays, the level saved at
// once, the owner told, and buttons re-checked when the cash balance changes.
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Render/TextMesh.h"
#include "Engine/Storage/SettingsStore.h"
#include "Engine/UI/Sprite.h"
#include "GameData/GameData.h"
#include "GamePlay/Currency/Cash/Cash_Data_ScriptableObject.h"
#include "GamePlay/Currency/Cash/Cash_Manager.h"
#include "GamePlay/Currency/Wood/Wood_Currency_Data_ScriptableObject.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "GamePlay/UI/Upgrade/UpgradeHandler.h"
#include "GamePlay/UI/Upgrade/UpgradePanelScriptableObject.h"
#include "GamePlay/UI/Upgrade/Upgrade_Data_Container_ScriptableObject.h"
#include "GamePlay/UI/Upgrade/Upgrade_Panel_Button_Info.h"
#include "GamePlay/UI/Upgrade/Upgrade_Transponder.h"
#include "GamePlay/Upgrade_Room_Manager.h"
#include "GameSetting_ScriptableObject.h"
#include "Sound/Sounds_Data_ScriptableObject.h"
#include "Static_Events.h"
#include "Tags.h"
#include "TestUtil.h"

namespace {

// The owner of a board: remembers every level it was told about.
class Recording_Transponder : public Upgrade_Transponder {
 public:
  // In the order the board passes them: the container's Id, the upgrade's Id, then the level just
  // reached. Buying the first level of upgrade 2 in container 1 arrives as {1, 2, 1}.
  struct Call {
    int id, startindex, index;
  };
  void Upgrade(int id, int startindex, int index) override { calls.push_back({id, startindex, index}); }
  std::vector<Call> calls;
};

// Subscribes for its own lifetime. The event is static and outlives the test body, so the
// destructor must remove the same object and method pair, or the event would keep calling into a
// dead stack object.
struct Analytics_Listener {
  Analytics_Listener() { Static_Events::Analytics.Upgrade.Add(this, &Analytics_Listener::Upgrade); }
  ~Analytics_Listener() { Static_Events::Analytics.Upgrade.Remove(this, &Analytics_Listener::Upgrade); }
  void Upgrade(std::string m) { messages.push_back(std::move(m)); }
  std::vector<std::string> messages;
};

// One opaque white pixel: four bytes of 255. All results look alike, so the tests tell sprites
// apart by address, and each role needs its own call.
std::unique_ptr<Sprite> MakeSprite() {
  return std::make_unique<Sprite>(std::make_unique<UITexture>(1, 1, std::vector<uint8_t>(4, 255)), Vec2(1),
                                  Vec4(0));
}

}  // namespace

// A test adds its upgrades and saved data first, then calls BuildBoard, then ShowBoard. Buttons
// exist once the board has been shown with a container, so Button(i) has to come after that.
class UpgradeBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = std::make_unique<SettingsStore>(ScratchPath("upgrades.db"));
    SettingsStore::SetCurrent(store_.get());
    cash.Id = 1;
    wood.Id = 2;
    // The clips are silent. Their names matter, because Played() counts sounds by clip name.
    buttonClip = std::make_unique<AudioClip>("Button", std::vector<int16_t>(64, 0), 22050);
    upgradeClip = std::make_unique<AudioClip>("Upgrade", std::vector<int16_t>(64, 0), 22050);
    sounds._ButtonSound = buttonClip.get();
    sounds._UpgradeSound = upgradeClip.get();
    setting.SoundsData = &sounds;
    // The container Id is the first part of the save key and the upgrade Id the second, so upgrade
    // 1 of this container is stored under "Upgrade11".
    container.Id = 1;
    // The sink captures this fixture, so it has to be cleared before the fixture goes away.
    Log::SetSink([this](const std::string& level, const std::string& line) {
      if (level == "error") errors.push_back(line);
    });
  }
  // The world goes first, while the store is still current and the log sink still works, so
  // objects that save or log as they are destroyed have both. The store itself is freed later,
  // with the members, when nothing current points to it any more.
  void TearDown() override {
    world.reset();
    Log::SetSink(nullptr);
    SettingsStore::SetCurrent(nullptr);
  }

  // prices[n] is the cost of going from level n to n + 1, so a list of three prices means a top
  // level of 3. Call this before BuildBoard, which makes its anchors from the container's list.
  // The order of the calls gives the button index: the first upgrade added is Button(0), whatever
  // its id.
  UpgradePanelScriptableObject* AddUpgrade(int id, std::vector<std::string> prices,
                                           Currency_Data_ScriptableObject* c) {
    auto u = std::make_unique<UpgradePanelScriptableObject>();
    u->Id = id;
    u->prices = std::move(prices);
    u->Currency = c;
    u->gameSetting = &setting;
    u->Upgrade_Name = "Upgrade " + std::to_string(id);
    // The container keeps a raw pointer, taken before the move below empties u. upgrades_ owns the
    // asset, and its address stays valid when that vector grows because the elements are
    // unique_ptrs.
    container.UpgradesData_List.push_back(u.get());
    upgrades_.push_back(std::move(u));
    return upgrades_.back().get();
  }

  // The keeper's board in a fresh world: a cash manager, the board (hidden until the keeper
  // walks into its room) with one anchor per upgrade, and its owner.
  void BuildBoard() {
    world.reset();  // one world at a time: a run ends before the next starts
    world = std::make_unique<World>();
    GameObject* cm = world->CreateObject("Cash_Manager");
    // Kept inactive until _CurrencyData is assigned, so the manager does not come alive with the
    // field still null. The board and the room below are wired the same way.
    cm->SetActive(false);
    cm->AddComponent<Cash_Manager>()->_CurrencyData = &cash;
    cm->SetActive(true);

    GameObject* tmpl = world->CreateTemplate("Button");
    tmpl->SetTag(Tags::Upgrade_Panel);
    auto* b = tmpl->AddComponent<Upgrade_Panel_Button_Info>();
    // Makes a named child under the template, so the parts are copied along with the button when
    // the board instantiates it.
    auto child = [&](const char* name) { return world->CreateTemplate(name, tmpl->transform()); };
    b->button = child("Face")->AddComponent<SpriteRenderer>();
    b->_Base_Icon = child("Base")->AddComponent<SpriteRenderer>();
    b->_MaxSprite = child("Max")->AddComponent<SpriteRenderer>();
    b->Button_Icon = child("Icon")->AddComponent<SpriteRenderer>();
    b->buttonPriceText = child("Price")->AddComponent<TextMesh>();
    b->Upgrade_Name_Text = child("Name")->AddComponent<TextMesh>();
    b->_ArrowPosition = child("ArrowAnchor");
    b->audioSource = child("Audio")->AddComponent<AudioSource>();
    b->gameSetting = &setting;
    b->_Available_Button_Sprite = availableFace.get();
    b->_NotAvailable_Button_Sprite = unavailableFace.get();
    b->_Available_Base_Sprite = availableBase.get();
    b->_NotAvailable_Base_Sprite = unavailableBase.get();

    owner = world->CreateObject("Keeper")->AddComponent<Recording_Transponder>();
    boardObj = world->CreateObject("Board");
    // Nothing in BuildBoard switches the board back on. That is left to the room manager, when the
    // keeper enters.
    boardObj->SetActive(false);
    board = boardObj->AddComponent<UpgradeHandler>();
    board->_Container = &container;
    board->_ButtonPrefab = b;
    board->_Arrow = world->CreateObject("Arrow", boardObj->transform())->AddComponent<SpriteRenderer>();
    board->_Upgrade_Transponder = owner;
    // Anchor i belongs to upgrade i, so the count is fixed here; an upgrade added afterwards would
    // have no anchor.
    for (size_t i = 0; i < container.UpgradesData_List.size(); ++i)
      board->_Positions.push_back(world->CreateObject("Anchor" + std::to_string(i), boardObj->transform()));

    GameObject* room = world->CreateObject("UpgradeRoom");
    room->SetActive(false);
    relay = room->AddComponent<Generic_Trigger_Enter>();
    auto* manager = room->AddComponent<Upgrade_Room_Manager>();
    manager->_TriggerEnter = relay;
    manager->_UpgradeHandler = board;
    room->SetActive(true);

    // The tag is what gets the keeper through the room's check; an object tagged Customer does not
    // open the board.
    keeper = world->CreateObject("KeeperDetection");
    keeper->SetTag(Tags::Character_Detection);
    world->Step(1.0f / 60);
  }

  // Raises the relay's event directly, so no colliders or physics steps are needed to enter the
  // room.
  void ShowBoard() { relay->Trigger_Enter_Event(keeper); }
  void HideBoard() { relay->Trigger_Exit_Event(keeper); }
  // at() throws when the board has built fewer buttons than expected, so a wrong index fails the
  // test instead of reading past the vector.
  Upgrade_Panel_Button_Info* Button(size_t i) const { return board->Buttons().at(i); }
  // Face and base must both match. A button with just one of them switched counts as neither
  // available nor unavailable, so a half-done refresh fails either check.
  bool LooksAvailable(size_t i) const {
    return Button(i)->button->sprite == availableFace.get() &&
           Button(i)->_Base_Icon->sprite == availableBase.get();
  }
  bool LooksUnavailable(size_t i) const {
    return Button(i)->button->sprite == unavailableFace.get() &&
           Button(i)->_Base_Icon->sprite == unavailableBase.get();
  }
  // Returns -1 when there is no record, which keeps "not saved" apart from a saved level 0.
  int SavedLevel(int upgradeId) const {
    auto r = GameData::GetUpgrade(container.Id, upgradeId);
    return r ? r->index : -1;
  }
  // Adds 1 for each play record with this clip name, over the life of the current world.
  // BuildBoard makes a new world, so counts start again with it.
  int Played(std::string_view clip) const {
    int n = 0;
    for (const PlayRecord& r : world->Service<AudioSystem>().played()) n += r.clipName == clip;
    return n;
  }

  // Members are destroyed in reverse order: the world declared further down goes before the assets
  // its components point to, and the store goes last.
  std::unique_ptr<SettingsStore> store_;
  Cash_Data_ScriptableObject cash;
  Wood_Currency_Data_ScriptableObject wood;
  std::unique_ptr<AudioClip> buttonClip, upgradeClip;
  Sounds_Data_ScriptableObject sounds;
  GameSetting_ScriptableObject setting;
  Upgrade_Data_Container_ScriptableObject container;
  std::vector<std::unique_ptr<UpgradePanelScriptableObject>> upgrades_;
  std::unique_ptr<Sprite> availableFace = MakeSprite(), unavailableFace = MakeSprite();
  std::unique_ptr<Sprite> availableBase = MakeSprite(), unavailableBase = MakeSprite();
  std::unique_ptr<World> world;
  GameObject* boardObj = nullptr;
  UpgradeHandler* board = nullptr;
  Recording_Transponder* owner = nullptr;
  Generic_Trigger_Enter* relay = nullptr;
  GameObject* keeper = nullptr;
  // Lines logged at level "error"; other levels are dropped by the sink.
  std::vector<std::string> errors;
};

// The saved level doubles as the index of the next price. With three prices, level 1 shows
// prices[1], 2500 shortened to "2.5 K"; level 3 equals the list size and means MAX; level 5 lies
// beyond it and falls back to level 0 and "100".
TEST_F(UpgradeBoardTest, ShowsTheNextPriceOrMaxBySavedLevel) {
  AddUpgrade(1, {"100", "2500", "1234567"}, &cash);
  struct Case {
    int level;
    const char* shown;
    bool max;
  };
  for (const Case& c : {Case{0, "100", false}, Case{1, "2.5 K", false}, Case{2, "1.2 M", false},
                        Case{3, "MAX", true}, Case{5, "100", false}}) {
    SCOPED_TRACE(c.level);
    // Written before the board is built and shown, because the button takes its level from the
    // saved record.
    GameData::SetUpgrade(1, 1, ::Upgrade{c.level});
    BuildBoard();
    ShowBoard();
    Upgrade_Panel_Button_Info* b = Button(0);
    EXPECT_EQ(b->buttonPriceText->text, c.shown);
    EXPECT_EQ(b->Max, c.max);
    EXPECT_EQ(b->_MaxSprite->enabled(), c.max);
    EXPECT_EQ(b->button->enabled(), !c.max) << "the button face gives way to the max sprite";
    EXPECT_EQ(b->Upgrade_Name_Text->text, "Upgrade 1");
    // A level past the price list was never bought: damaged, so the upgrade starts over.
    EXPECT_EQ(GameData::GetUpgrade(1, 1)->index, c.level > 3 ? 0 : c.level);
  }
}

// The purchases go through upgrade 2, not 1, so its Id differs from the container's and swapped
// arguments to the owner would be noticed.
TEST_F(UpgradeBoardTest, BuysOnlyWhenThePriceIsWithinTheBalance) {
  Analytics_Listener analytics;
  AddUpgrade(1, {"40"}, &cash);
  AddUpgrade(2, {"100", "300"}, &cash);
  // One short of the price of 100, to test the edge of the comparison from below.
  GameData::Set_Currency(99);
  BuildBoard();
  ShowBoard();
  EXPECT_EQ(SavedLevel(2), 0) << "showing the board prepares every record";

  EXPECT_FALSE(Button(1)->Buy());
  EXPECT_EQ(GameData::Get_Currency(), 99);
  EXPECT_EQ(SavedLevel(2), 0);
  EXPECT_TRUE(owner->calls.empty());
  world->Step(1.0f / 60);
  EXPECT_EQ(Played("Button"), 1) << "a refused purchase answers with the button sound";

  // 99 + 1 = 100 equals the price, so the check must accept an equal balance and leave exactly 0.
  Static_Events::Currency.Cash.AddCash(1);  // exactly the price
  EXPECT_TRUE(Button(1)->Buy());
  EXPECT_EQ(GameData::Get_Currency(), 0);
  EXPECT_EQ(SavedLevel(2), 1) << "the level is saved at once";
  ASSERT_EQ(owner->calls.size(), 1u);
  EXPECT_EQ(owner->calls[0].id, 1);
  EXPECT_EQ(owner->calls[0].startindex, 2);
  EXPECT_EQ(owner->calls[0].index, 1);
  // Comparing the whole list also fixes the count: the refused attempt sent no message.
  EXPECT_EQ(analytics.messages, std::vector<std::string>{"12"});
  EXPECT_EQ(Button(1)->buttonPriceText->text, "300");
  world->Step(1.0f / 60);
  EXPECT_EQ(Played("Upgrade"), 1);

  // The last step, then nothing more to buy whatever the wallet holds.
  GameData::Set_Currency(1000);
  // Pays prices[1], so 1000 - 300 = 700. The level becomes 2, the size of the list, and the next
  // Buy is refused with the 700 untouched.
  EXPECT_TRUE(Button(1)->Buy());
  EXPECT_EQ(Button(1)->buttonPriceText->text, "MAX");
  EXPECT_FALSE(Button(1)->Buy());
  EXPECT_EQ(GameData::Get_Currency(), 700);
  EXPECT_EQ(SavedLevel(2), 2);
  EXPECT_EQ(owner->calls.size(), 2u);

  // A new run reads the saved level.
  world.reset();
  // The rebuilt board shares nothing with the old one except the assets and the store, so Max can
  // come only from the saved level 2.
  BuildBoard();
  ShowBoard();
  EXPECT_TRUE(Button(1)->Max);
  EXPECT_EQ(SavedLevel(1), 0);
}

TEST_F(UpgradeBoardTest, CashChangesRefreshEnabledButtonsAtOnce) {
  AddUpgrade(1, {"50"}, &cash);
  AddUpgrade(2, {"8"}, &wood);
  BuildBoard();
  ShowBoard();
  EXPECT_TRUE(LooksUnavailable(0));
  EXPECT_TRUE(LooksUnavailable(1));

  Static_Events::Currency.Cash.AddCash(60);
  EXPECT_TRUE(LooksAvailable(0)) << "earning cash re-checks the button at once";

  // 10 wood covers the price of 8, yet the button keeps its old look: this setter raises no event
  // the board reacts to. The new look appears when the board is shown again.
  GameData::Set_Wood(10);  // resources change without telling the buttons
  EXPECT_TRUE(LooksUnavailable(1));

  HideBoard();
  // The balance drops to 0, below the price of 50, while the board is hidden, so its button goes
  // stale until the next ShowBoard.
  Static_Events::Currency.Cash.RemoveCash(60);
  EXPECT_TRUE(LooksAvailable(0)) << "a hidden board does not listen";
  ShowBoard();
  EXPECT_TRUE(LooksUnavailable(0)) << "showing the board again refreshes it";
  EXPECT_TRUE(LooksAvailable(1));
}

// 150 pays for either button but not both, so buying one has to change how the other looks.
TEST_F(UpgradeBoardTest, APurchaseReChecksTheOtherButtons) {
  AddUpgrade(1, {"100"}, &cash);
  AddUpgrade(2, {"100"}, &cash);
  GameData::Set_Currency(150);
  BuildBoard();
  ShowBoard();
  ASSERT_TRUE(LooksAvailable(0));
  ASSERT_TRUE(LooksAvailable(1));
  EXPECT_TRUE(Button(0)->Buy());
  EXPECT_TRUE(LooksUnavailable(1)) << "50 left cannot pay the other button";
}

TEST_F(UpgradeBoardTest, RoomShowsTheBoardOnlyForTheKeeper) {
  AddUpgrade(1, {"10"}, &cash);
  BuildBoard();
  EXPECT_FALSE(boardObj->activeSelf());
  GameObject* customer = world->CreateObject("Customer");
  customer->SetTag(Tags::Customer);
  relay->Trigger_Enter_Event(customer);
  EXPECT_FALSE(boardObj->activeSelf());
  ShowBoard();
  EXPECT_TRUE(boardObj->activeSelf());
  // The exit is filtered like the entry: a customer leaving must not close the board while the
  // keeper is still there.
  relay->Trigger_Exit_Event(customer);
  EXPECT_TRUE(boardObj->activeSelf());
  HideBoard();
  EXPECT_FALSE(boardObj->activeSelf());
}

TEST_F(UpgradeBoardTest, BoardBuildsFromAContainerHandedOverByItsOwner) {
  AddUpgrade(1, {"10"}, &cash);
  AddUpgrade(2, {"10"}, &cash);
  BuildBoard();
  // Cleared after BuildBoard has made two anchors from the container, so Set_Container later finds
  // a place for both buttons.
  board->_Container = nullptr;
  ShowBoard();  // created without a container: nothing to show yet
  EXPECT_TRUE(board->Buttons().empty());
  board->Set_Container(&container);
  ASSERT_EQ(board->Buttons().size(), 2u);
  EXPECT_EQ(board->GetArrow()->transform()->parent(), Button(1)->_ArrowPosition->transform())
      << "the pointer ends on the last button";
}

TEST_F(UpgradeBoardTest, RecordsStartAtLevelZeroAndNeedTheSettingsAsset) {
  UpgradePanelScriptableObject* u = AddUpgrade(3, {"10"}, &cash);
  // A nonzero default shows that a new record ignores it and starts at level 0.
  u->defaultUpgrade.index = 5;
  std::optional<::Upgrade> fresh = u->SetData(4);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->index, 0);
  // The key is "Upgrade", then the container id 4, then the upgrade id 3. Changing this format
  // would orphan existing saves.
  EXPECT_EQ(store_->GetString("Upgrade43"), "{\"index\":0}");
  EXPECT_EQ(u->_ExternalId, 4);

  UpgradePanelScriptableObject* broken = AddUpgrade(4, {"10"}, &cash);
  // Without the settings asset SetData returns an empty optional, logs an error and writes no
  // record.
  broken->gameSetting = nullptr;
  EXPECT_FALSE(broken->SetData(4));
  EXPECT_FALSE(GameData::IsUpgradeSet(4, 4));
  EXPECT_NE(std::find(errors.begin(), errors.end(), "UpgradeScriptableObject gamesetting is null"),
            errors.end());

  // An owner reading a missing record gets one made on the spot.
  std::optional<::Upgrade> read = AddUpgrade(5, {"10"}, &cash)->GetUpgrade(6);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->index, 0);
  EXPECT_TRUE(GameData::IsUpgradeSet(6, 5));
}

// A lenient parser would stop at the letters and read 12, which this balance easily covers. The
// whole string must be a number, or the upgrade cannot be bought.
TEST_F(UpgradeBoardTest, UnreadablePriceIsNeverAffordable) {
  AddUpgrade(1, {"12abc"}, &cash);
  GameData::Set_Currency(1e9);
  BuildBoard();
  ShowBoard();
  EXPECT_TRUE(LooksUnavailable(0));
  EXPECT_FALSE(Button(0)->Buy());
  EXPECT_EQ(GameData::Get_Currency(), 1e9);
  EXPECT_EQ(SavedLevel(1), 0);
}

// The payment, the new level and what the owner saves for it are one commit.
TEST_F(UpgradeBoardTest, PurchaseIsOneCommit) {
  AddUpgrade(1, {"40", "90"}, &cash);
  GameData::Set_Currency(100);
  BuildBoard();
  ShowBoard();
  // Taken after ShowBoard, since showing the board writes the missing records and those commits
  // must not count towards the purchase.
  const uint64_t before = store_->commitCount();
  ASSERT_TRUE(Button(0)->Buy());
  EXPECT_EQ(store_->commitCount() - before, 1u);
  EXPECT_EQ(GameData::Get_Currency(), 60);
  EXPECT_EQ(SavedLevel(1), 1);
}

// Saved levels outside the price list: no read past it, nothing maxed for free.
TEST_F(UpgradeBoardTest, DamagedLevelsStartOverAndNeverReadPastThePrices) {
  AddUpgrade(1, {"100", "2500", "1234567"}, &cash);
  // A negative level, one past the largest int, the smallest int, the largest int, and a plain
  // value beyond the three prices. Each must come back as level 0.
  for (const char* record : {R"({"index":-1})", R"({"index":2147483648})", R"({"index":-2147483648})",
                             R"({"index":2147483647})", R"({"index":99})"}) {
    SCOPED_TRACE(record);
    // Writes the raw text under the key of container 1, upgrade 1, because a value too large for
    // an int could not be passed through the Upgrade struct.
    store_->SetString("Upgrade11", record);
    GameData::Set_Currency(150);
    BuildBoard();
    ShowBoard();
    Upgrade_Panel_Button_Info* b = Button(0);
    EXPECT_EQ(b->buttonPriceText->text, "100");
    EXPECT_FALSE(b->Max);
    EXPECT_EQ(SavedLevel(1), 0);
    // The reset level must work as a real one: the first price is charged, 150 - 100 = 50, and
    // level 1 is saved.
    EXPECT_TRUE(b->Buy());
    EXPECT_EQ(GameData::Get_Currency(), 50);
    EXPECT_EQ(SavedLevel(1), 1);
    // Ends this run before the next pass overwrites the record, so no live board is holding the
    // old level.
    world.reset();
  }
}
