// A small lock scene built in code: the wallet's currencies with their pickup pools, one lock
// with its zone, price-tag anchors and the content it holds back, and the keeper's detection
// object. Restart() throws the world away and reopens the settings store, as a new run would.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Render/TextMesh.h"
#include "Engine/Storage/SettingsStore.h"
#include "GameData/GameData.h"
#include "GamePlay/Currency/Cash/Cash_Data_ScriptableObject.h"
#include "GamePlay/Currency/Cash/Cash_Info.h"
#include "GamePlay/Currency/Cash/Cash_Manager.h"
#include "GamePlay/Currency/Stone/Stone_Currency_Data_ScriptableObject.h"
#include "GamePlay/Currency/Stone/Stone_Currency_Manager.h"
#include "GamePlay/Currency/Stone/Stone_Info.h"
#include "GamePlay/Currency/Wood/Wood_Currency_Data_ScriptableObject.h"
#include "GamePlay/Currency/Wood/Wood_Currency_Manager.h"
#include "GamePlay/Currency/Wood/Wood_Info.h"
#include "GamePlay/GamePlay_Manager.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "GamePlay/Locked/Locked_Data_Info_Panel.h"
#include "GamePlay/Locked/Locked_Data_ScriptableObject.h"
#include "GamePlay/Locked/Locked_Handler.h"
#include "GamePlay/Pooling_Objects_Manager.h"
#include "Static_Events.h"
#include "Tags.h"
#include "TestUtil.h"

// Hears what a lock tells the rest of the game.
struct Lock_Listener {
  // The events are static and outlive a listener, so the four subscriptions made here are matched
  // one for one by the removals in the destructor. A pair added here but not removed there would
  // leave an event calling into a destroyed object.
  Lock_Listener() {
    Static_Events::Locked.Unlocked.Add(this, &Lock_Listener::Unlocked);
    Static_Events::Customer.ActivateCustomer.Add(this, &Lock_Listener::ActivateCustomer);
    Static_Events::Analytics.LogString.Add(this, &Lock_Listener::LogString);
    Static_Events::Analytics.ProgressionEventForCage.Add(this, &Lock_Listener::Progression);
  }
  ~Lock_Listener() {
    Static_Events::Locked.Unlocked.Remove(this, &Lock_Listener::Unlocked);
    Static_Events::Customer.ActivateCustomer.Remove(this, &Lock_Listener::ActivateCustomer);
    Static_Events::Analytics.LogString.Remove(this, &Lock_Listener::LogString);
    Static_Events::Analytics.ProgressionEventForCage.Remove(this, &Lock_Listener::Progression);
  }
  void Unlocked(GameObject* o) { unlocked.push_back(o); }
  void ActivateCustomer() { ++customers; }
  // With throwOnLog set the throw comes before the push, so a refused line never shows up in logs.
  void LogString(std::string s) {
    if (throwOnLog) throw std::runtime_error("analytics offline");
    logs.push_back(std::move(s));
  }
  void Progression() { ++progression; }

  std::vector<GameObject*> unlocked;
  int customers = 0;
  std::vector<std::string> logs;
  int progression = 0;
  bool throwOnLog = false;
};

// Saved values a test wants the lock to start from must be written before BuildLock, which
// activates the lock and already runs a frame. Calling OpenStore and then BuildLock again plays
// the next launch: the file carries over, the world does not.
class LockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = ScratchPath("locks.db");
    OpenStore();
    // Saved lock records name a currency by this id, so a record text with "_CurrencyId":2 means
    // wood. Renumbering here would change the meaning of the records the tests write by hand.
    cash.Id = 1;
    wood.Id = 2;
    stone.Id = 3;
    // The sink captures this fixture, so TearDown has to take it away before the fixture is gone.
    // Errors are all kept, warnings only when they concern saved data.
    Log::SetSink([this](const std::string& level, const std::string& line) {
      if (level == "error") errors.push_back(line);
      if (level == "warning" && line.find("saved data '") != std::string::npos) warnings.push_back(line);
    });
  }
  void TearDown() override {
    // The world goes first, while the sink and the current store are still set, so anything its
    // objects log or save on destruction has somewhere to go.
    world.reset();
    Log::SetSink(nullptr);
    SettingsStore::SetCurrent(nullptr);
  }
  void OpenStore() {
    // Current is cleared before the store it points to is destroyed. The explicit reset matters
    // too: assigning make_unique directly would construct the new store on the same path while the
    // old one was still open.
    SettingsStore::SetCurrent(nullptr);
    store_.reset();
    store_ = std::make_unique<SettingsStore>(path_);
    SettingsStore::SetCurrent(store_.get());
  }

  // A fresh asset with the given prices, as loaded at the start of a run.
  template <class Data = Locked_Data_ScriptableObject>
  Data* MakeData(int id, std::vector<std::pair<Currency_Data_ScriptableObject*, double>> prices, int xp = 5) {
    // Ownership goes to assets_, so the raw pointer returned stays valid across rebuilt worlds
    // until the fixture ends.
    auto owned = std::make_unique<Data>();
    owned->_Id = id;
    owned->Pub_XP_Reward = xp;
    for (auto& [c, p] : prices) owned->Pub_Data.push_back({c, p});
    Data* raw = owned.get();
    assets_.push_back(std::move(owned));
    return raw;
  }

  template <class Manager, class Pickup>
  void AddCurrency(Currency_Data_ScriptableObject* data) {
    GameObject* tmpl = world->CreateTemplate(std::string("Pickup") + std::to_string(data->Id));
    tmpl->AddComponent<Pickup>();
    GameObject* m = world->CreateObject("Manager" + std::to_string(data->Id));
    // Kept inactive until the data and the pool are assigned, so the manager does not start with
    // empty fields.
    m->SetActive(false);
    auto* pool = m->AddComponent<Pooling_Objects_Manager>();
    pool->Prefab = tmpl;
    auto* manager = m->AddComponent<Manager>();
    manager->_CurrencyData = data;
    manager->_PoolingManager = pool;
    m->SetActive(true);
  }

  // Builds the scene of one lock (and the currencies) in a new world; one frame runs.
  template <class Handler = Locked_Handler>
  Handler* BuildLock(Locked_Data_ScriptableObject* data, int anchors = 2) {
    // Destroying the old world invalidates the handler returned by an earlier call and each object
    // pointer held in the fixture; those pointers are assigned anew below.
    world.reset();
    world = std::make_unique<World>();
    clones = world->CreateObject("Clones");
    GameObject* gm = world->CreateObject("GamePlay_Manager");
    gm->SetActive(false);
    gm->AddComponent<GamePlay_Manager>()->_CloneParent = clones;
    gm->SetActive(true);
    AddCurrency<Cash_Manager, Cash_Info>(&cash);
    AddCurrency<Wood_Currency_Manager, Wood_Info>(&wood);
    AddCurrency<Stone_Currency_Manager, Stone_Info>(&stone);

    GameObject* tagTmpl = world->CreateTemplate("PriceTag");
    auto* tagPanel = tagTmpl->AddComponent<Locked_Data_Info_Panel>();
    tagPanel->Pub_CurrenctText = tagTmpl->AddComponent<TextMesh>();
    tagPanel->Pub_Image = tagTmpl->AddComponent<SpriteRenderer>();

    content = world->CreateObject("Area");
    hidden = world->CreateObject("Fence");     // shown while locked
    revealed = world->CreateObject("Bridge");  // shown once open

    lockObj = world->CreateObject("Lock");
    // Stays inactive until its zone, data, tag prefab, anchors and lists are all filled in.
    lockObj->SetActive(false);
    GameObject* zone = world->CreateObject("Zone", lockObj->transform());
    relay = zone->AddComponent<Generic_Trigger_Enter>();
    tagRow = world->CreateObject("Tags", lockObj->transform());
    GameObject* audio = world->CreateObject("Audio", lockObj->transform());
    auto* lock = lockObj->AddComponent<Handler>();
    lock->_UnlockObject = content;
    lock->_TriggerEnter = relay;
    lock->_LockedData = data;
    lock->_PanelPrefab = tagPanel;
    lock->_PositionParent = tagRow;
    // The number of anchors is independent of the number of prices in the data, so a test can make
    // the two differ.
    for (int i = 0; i < anchors; ++i)
      lock->_Positions.push_back(world->CreateObject("Anchor" + std::to_string(i), tagRow->transform()));
    lock->_AudioSource = audio->AddComponent<AudioSource>();
    // The lists are named from the locked state, the variables from the open one: the fence that
    // opening hides sits in _ObjectsToShow.
    lock->_ObjectsToShow.push_back(hidden);
    lock->_ObjectsToHide.push_back(revealed);
    lockObj->SetActive(true);

    keeper = world->CreateObject("KeeperDetection");
    keeper->SetTag(Tags::Character_Detection);
    world->Step(kFrame);
    return lock;
  }

  // The zone's event is raised directly, without physics, so the keeper's position plays no part.
  void Enter() { relay->Trigger_Enter_Event(keeper); }
  void Leave() { relay->Trigger_Exit_Event(keeper); }
  // Frames in which the keeper stands still, as the keeper's movement reports them.
  void Stand(int frames) {
    // The idle report is sent again before each step, so every frame has its own.
    for (int i = 0; i < frames; ++i) {
      Static_Events::Game_Play_Events.PlayerIdleMovement();
      world->Step(kFrame);
    }
  }
  void Walk(int frames) {
    for (int i = 0; i < frames; ++i) {
      Static_Events::Game_Play_Events.PlayerRunMovement(1.0f);
      world->Step(kFrame);
    }
  }
  template <class Pickup>
  int PickupsInFlight() const {
    // Inactive objects are skipped even when they carry the component.
    int n = 0;
    for (GameObject* o : world->objects())
      if (o->activeInHierarchy() && o->GetComponent<Pickup>()) ++n;
    return n;
  }
  Looked_Data_Array Saved(int id) const { return GameData::LockedData.Get_LockedData(id); }
  // An index without a tag throws from at() and fails the test instead of reading past the list.
  static std::string TagText(Locked_Handler* lock, size_t i) {
    return lock->_UIPanelsList.at(i)->Pub_CurrenctText->text;
  }
  static float TagScale(Locked_Handler* lock, size_t i) {
    return lock->_UIPanelsList.at(i)->transform()->localScale().x;
  }

  // At this step the 0.9 s a payment takes to land is 0.9 * 60 = 54 frames. Rounding in the summed
  // float steps can shift the landing by a frame, so wait a few frames more than that.
  static constexpr float kFrame = 1.0f / 60.0f;
  // Submit hop 0.5 s plus the flagged pickup's delay of 0.4 s.
  static constexpr int kLandingFrames = 54;

  std::string path_;
  std::unique_ptr<SettingsStore> store_;
  Cash_Data_ScriptableObject cash;
  Wood_Currency_Data_ScriptableObject wood;
  Stone_Currency_Data_ScriptableObject stone;
  // Members are destroyed in reverse order: the world first, then these assets, then the
  // currencies their prices point to.
  std::vector<std::unique_ptr<Locked_Data_ScriptableObject>> assets_;
  std::unique_ptr<World> world;
  GameObject* clones = nullptr;
  GameObject* content = nullptr;
  GameObject* hidden = nullptr;
  GameObject* revealed = nullptr;
  GameObject* lockObj = nullptr;
  GameObject* tagRow = nullptr;
  GameObject* keeper = nullptr;
  Generic_Trigger_Enter* relay = nullptr;
  // Neither list is emptied by SetUp, so a test that calls it once per case must clear them
  // itself.
  std::vector<std::string> errors;
  std::vector<std::string> warnings;  // about damaged saved data
};
