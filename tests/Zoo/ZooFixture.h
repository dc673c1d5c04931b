// Small park scenes built in code for the zoo tests: a world with the clone parent, the cash
// pool and pile pool, the real rabbit pet template served as the rabbit pet pool, the keeper's
// detection object and a stand-in for the HUD's carried-animal counter. Restart() throws the
// world away and reopens the settings store, as a new run would.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Reflect/Content.h"
#include "Engine/Storage/SettingsStore.h"
#include "GameData/GameData.h"
#include "GamePlay/Animal/Animal_Data_ScriptableObject.h"
#include "GamePlay/Animal/Pet/Animal_Pet_Handler.h"
#include "GamePlay/Currency/Cash/Cash_Data_ScriptableObject.h"
#include "GamePlay/Currency/Cash/Cash_Info.h"
#include "GamePlay/Currency/Cash/Cash_Manager.h"
#include "GamePlay/Currency/Cash/Pile_Of_Cash.h"
#include "GamePlay/Currency/Cash/Pile_Of_Cash_Manager.h"
#include "GamePlay/GamePlay_Manager.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "GamePlay/Pooling_Objects_Manager.h"
#include "GameSetting_ScriptableObject.h"
#include "Static_Events.h"
#include "Tags.h"
#include "TestUtil.h"

// Serves the rabbit pet pool, as the species' production manager does in the game.
struct Rabbit_Pet_Server {
  // Answers the static request for a rabbit pet until it is destroyed. The pool is borrowed from
  // the world, so this object must go before the world does.
  explicit Rabbit_Pet_Server(Pooling_Objects_Manager* p) : pool(p) {
    Static_Events::Animals.Rabbit_Events.Get_PetObject.Add(this, &Rabbit_Pet_Server::Get_PetObject);
  }
  ~Rabbit_Pet_Server() {
    Static_Events::Animals.Rabbit_Events.Get_PetObject.Remove(this, &Rabbit_Pet_Server::Get_PetObject);
  }
  GameObject* Get_PetObject() {
    // Switching serving off lets a test play the case in which no pet can be had; callers then get
    // null.
    if (!serving || !pool) return nullptr;
    GameObject* pet = pool->GetObject();
    // The pet is told which pool it came from, so that it can be given back there. An empty result
    // from the pool skips this.
    if (auto* h = pet ? pet->GetComponent<Animal_Pet_Handler>() : nullptr)
      h->Set_Pooling_Objects_Manager(pool);
    ++served;
    return pet;
  }
  Pooling_Objects_Manager* pool;
  bool serving = true;
  int served = 0;
};

// Lowers the saved carried count when a cage takes animals, as the HUD's animal counter does.
struct Carried_Counter {
  Carried_Counter() {
    Static_Events::Game_Play_Events.GamePlay_UI.Animal_Counter.CaptureUpdate.Add(
        this, &Carried_Counter::CaptureUpdate);
  }
  ~Carried_Counter() {
    Static_Events::Game_Play_Events.GamePlay_UI.Animal_Counter.CaptureUpdate.Remove(
        this, &Carried_Counter::CaptureUpdate);
  }
  // The count never falls below zero: with 1 saved and 2 taken it becomes 0. An update without
  // animal data is ignored.
  void CaptureUpdate(int count, Animal_Data_ScriptableObject* data) {
    if (data) GameData::Set_Animal(data->Id, std::max(0, GameData::Get_Animal(data->Id) - count));
  }
};

// Derived fixtures build their own scene on top of this one. The settings store and the world have
// separate lifetimes: NewWorld() replaces just the world, while Restart() also reopens the store
// on the same file. Either one leaves every raw pointer into the old world dangling, so derived
// fixtures must build their scene again afterwards.
class ZooTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = ScratchPath("zoo.db");
    // The store is opened before the world, so that saved values can be read while the scene is
    // being set up.
    OpenStore();
    NewWorld();
  }
  // The world goes while the store is still current, so anything that saves or reads during its
  // destruction still finds one.
  void TearDown() override {
    petServer.reset();
    world.reset();
    SettingsStore::SetCurrent(nullptr);
  }
  void OpenStore() {
    // The current pointer is cleared before the store it refers to is destroyed. The old store is
    // also closed before the new one opens, so the same file is never held by two at once.
    SettingsStore::SetCurrent(nullptr);
    store_.reset();
    store_ = std::make_unique<SettingsStore>(path_);
    SettingsStore::SetCurrent(store_.get());
  }
  // A new world with the scene-wide services; the settings store stays as it is.
  void NewWorld() {
    // The server holds a pointer into the old world and goes first. The old world is destroyed
    // before the new one is made, so their objects never exist side by side.
    petServer.reset();
    world.reset();
    world = std::make_unique<World>();
    db = &world->Service<AssetDatabase>();
    // The root has to be set before the loads below, which use paths relative to it.
    db->SetRoot(std::string(WK_SOURCE_DIR) + "/Content");
    settings = db->Load<GameSetting_ScriptableObject>("Assets/GameSetting.asset.json");
    rabbit = db->Load<Animal_Data_ScriptableObject>("Assets/Animal/Rabbit_Data.asset.json");
    cash = db->Load<Cash_Data_ScriptableObject>("Assets/Currency/Cash.asset.json");
    clones = world->CreateObject("Clones");
    GameObject* gm = world->CreateObject("GamePlay_Manager");
    // The managers are given their fields while inactive and activated afterwards, so they do not
    // start with empty ones.
    gm->SetActive(false);
    gm->AddComponent<GamePlay_Manager>()->_CloneParent = clones;
    gm->SetActive(true);

    GameObject* cm = world->CreateObject("Cash_Manager");
    cm->SetActive(false);
    auto* notes = cm->AddComponent<Pooling_Objects_Manager>();
    notes->Prefab = db->LoadPrefab("Prefabs/Currency/Cash_Note.prefab.json");
    auto* manager = cm->AddComponent<Cash_Manager>();
    manager->_CurrencyData = cash;
    manager->_PoolingManager = notes;
    cm->SetActive(true);

    GameObject* pm = world->CreateObject("Pile_Manager");
    pm->SetActive(false);
    auto* piles = pm->AddComponent<Pooling_Objects_Manager>();
    piles->Prefab = db->LoadPrefab("Prefabs/Currency/Cash_Pile.prefab.json");
    pm->AddComponent<Pile_Of_Cash_Manager>()->pooling_Objects_Manager = piles;
    pm->SetActive(true);

    GameObject* petPool = world->CreateObject("Rabbit_Pets");
    auto* pets = petPool->AddComponent<Pooling_Objects_Manager>();
    pets->Prefab = db->LoadPrefab("Prefabs/Animal/Pet/Rabbit_Pet.prefab.json");
    petServer = std::make_unique<Rabbit_Pet_Server>(pets);

    keeper = world->CreateObject("KeeperDetection");
    keeper->SetTag(Tags::Character_Detection);
  }
  // The path is kept, so whatever was saved is there again, while objects, pools and played sounds
  // start from nothing.
  void Restart() {
    petServer.reset();
    world.reset();
    OpenStore();
    NewWorld();
  }
  // Turns seconds into whole frames at 60 per second. Adding 0.5 rounds to the nearest frame, so a
  // small float error cannot lose one: 1.1 s gives 66 frames.
  void Step(float seconds) { StepFrames(*world, static_cast<int>(seconds * 60.0f + 0.5f)); }
  AudioSystem& Audio() { return world->Service<AudioSystem>(); }
  int Plays(const AudioClip* clip) {
    int n = 0;
    // Adds 1 for each record of exactly this clip, compared by pointer. The audio system belongs
    // to the world, so a new world starts the count again.
    for (const PlayRecord& r : Audio().played()) n += r.clip == clip;
    return n;
  }
  // Makes an object with a trigger relay and stores the relay through out; tests fire its enter
  // and exit events themselves, without any collision.
  GameObject* Relay(const std::string& name, Generic_Trigger_Enter** out, Transform* parent = nullptr) {
    GameObject* o = world->CreateObject(name, parent);
    *out = o->AddComponent<Generic_Trigger_Enter>();
    return o;
  }

  static constexpr float kFrame = 1.0f / 60.0f;
  std::string path_;
  // Declared before the world, so it is destroyed after it even if TearDown() did not run;
  // petServer, declared later, likewise goes before the world.
  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<World> world;
  AssetDatabase* db = nullptr;
  GameSetting_ScriptableObject* settings = nullptr;
  Animal_Data_ScriptableObject* rabbit = nullptr;
  Cash_Data_ScriptableObject* cash = nullptr;
  GameObject* clones = nullptr;
  GameObject* keeper = nullptr;
  std::unique_ptr<Rabbit_Pet_Server> petServer;
  // Subscribed for the whole test, across restarts, since it holds nothing that belongs to a
  // world.
  Carried_Counter carried;
};
