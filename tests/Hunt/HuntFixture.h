// A small hunting ground built in code: the keeper's melee zone and weapon chooser with two
// recording weapons, the collection, and wild animals made of the real animal components
// (no navigation: their movement has no agent). The settings store is a scratch file.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Physics/BoxCollider.h"
#include "Engine/Storage/SettingsStore.h"
#include "GameData/GameData.h"
#include "GamePlay/Animal/Animal_AnimatorController.h"
#include "GamePlay/Animal/Animal_Communicator.h"
#include "GamePlay/Animal/Animal_Data_ScriptableObject.h"
#include "GamePlay/Animal/Animal_Detector.h"
#include "GamePlay/Animal/Animal_Direction_Head.h"
#include "GamePlay/Animal/Animal_HealthInfo.h"
#include "GamePlay/Animal/Animal_Intelligence.h"
#include "GamePlay/Animal/Animal_Movement.h"
#include "GamePlay/Animal/Deer/Deer_HealthInfo.h"
#include "GamePlay/Animal/Rabbit/Rabbit_HealthInfo.h"
#include "GamePlay/Character/Character_Animal_Collection_Handler.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GamePlay/Character/Character_Weapon_Handler.h"
#include "GamePlay/Character/Character_Weapon_Switch_Handler.h"
#include "GamePlay/Character/Player/Player_Data_ScriptableObject.h"
#include "GamePlay/GamePlay_Manager.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "Integer_ScriptableObject.h"
#include "Static_Events.h"
#include "Tags.h"
#include "TestUtil.h"

// A weapon that only counts what it is asked to do.
class Recording_Weapon : public Character_Weapon_Handler {
 public:
  // The attack argument is ignored; a test sees how often a swing was asked for, not which one.
  void AttackCommand(int) override { ++swings; }
  void CloseWeapon() override { ++closes; }
  int swings = 0;
  int closes = 0;
};

// Stands in for the HUD's animal counter: what was collected, per species.
struct Collected {
  // One entry per animal, so a species appears as often as it was collected.
  std::vector<Animal_Data_ScriptableObject*> species;
  // A count of 2 adds the species twice; zero or a negative count adds nothing.
  void UpdateCounter(GameObject*, int count, Animal_Data_ScriptableObject* data) {
    for (int i = 0; i < count; ++i) species.push_back(data);
  }
  // Compares addresses and not Ids, so two species objects with an equal Id are counted apart.
  int Of(const Animal_Data_ScriptableObject* d) const {
    int n = 0;
    for (auto* s : species) n += s == d;
    return n;
  }
};

// Plain pointers into one animal, owned by the world, so copies are cheap and refer to the same
// animal. The body is what triggers report, while the root is what is switched on and off as a
// whole.
struct Animal_Parts {
  GameObject* root = nullptr;
  Animal_Communicator* communicator = nullptr;
  Animal_HealthInfo* health = nullptr;
  GameObject* body = nullptr;
  GameObject* badge = nullptr;
};

// Base for the hunting tests. SetUp wires the keeper, Species and Animal make prey, Enter and
// Leave stand in for the physics of the melee zone, and Step lets time pass. A derived SetUp must
// call this one first, since it relies on the keeper and the clones object.
class HuntFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = std::make_unique<SettingsStore>(ScratchPath("hunt.db"));
    SettingsStore::SetCurrent(store_.get());
    GameObject* manager = world.CreateObject("GamePlay_Manager");
    clones = world.CreateObject("Clones");
    // Pooled darts and spawned animals end up under this object, which is where tests look for
    // them.
    manager->AddComponent<GamePlay_Manager>()->_CloneParent = clones;
    // The event is static and outlives the fixture, so TearDown has to remove this handler;
    // otherwise the next test would call into a destroyed object.
    Static_Events::Game_Play_Events.GamePlay_UI.Animal_Counter.UpdateCounter.Add(&collected,
                                                                                 &Collected::UpdateCounter);

    // The keeper's weapons and the species point to these same two objects, so a species made with
    // &net names the asset that netWeapon carries.
    bat.Id = 1;
    net.Id = 2;
    // One point per hit, so a species with the default health of 1 dies at the first.
    player.Damage = 1;
    keeper = world.CreateObject("Keeper");
    // Inactive until the last reference is set, so that no component goes live half wired.
    keeper->SetActive(false);
    communicator = keeper->AddComponent<Character_Communicator>();
    communicator->Pub_PlayerData = &player;
    // Both weapons are the same type on the same object, so the pointers are kept here to tell
    // them apart.
    batWeapon = keeper->AddComponent<Recording_Weapon>();
    batWeapon->_WeaponData = &bat;
    netWeapon = keeper->AddComponent<Recording_Weapon>();
    netWeapon->_WeaponData = &net;
    switcher = keeper->AddComponent<Character_Weapon_Switch_Handler>();
    switcher->_Weapons = {batWeapon, netWeapon};
    switcher->_CharacterCommunicator = communicator;
    zone = world.CreateObject("Melee_Zone", keeper->transform())->AddComponent<Generic_Trigger_Enter>();
    switcher->_Collider = zone;
    collection = keeper->AddComponent<Character_Animal_Collection_Handler>();
    collection->_CharacterCommunicator = communicator;
    communicator->Pub_Character_Weapon_Switch_Handler = switcher;
    communicator->Pub_Character_Animal_Collection_Handler = collection;
    capture = world.CreateObject("Capture_Point", keeper->transform());
    communicator->Pub_CaptureParent = capture;
    keeper->SetActive(true);
  }
  void TearDown() override {
    // Must name the same object and method as the Add in SetUp to find that handler.
    Static_Events::Game_Play_Events.GamePlay_UI.Animal_Counter.UpdateCounter.Remove(
        &collected, &Collected::UpdateCounter);
    SettingsStore::SetCurrent(nullptr);
  }

  // A species of `health` points caught with `weapon` (none: no weapon of the keeper fits).
  Animal_Data_ScriptableObject* Species(int id, Integer_ScriptableObject* weapon, int health = 1,
                                        Vec2 limit = {3, 10}) {
    auto d = std::make_unique<Animal_Data_ScriptableObject>();
    d->Id = id;
    d->_WeaponData = weapon;
    d->MaxHealth = health;
    d->MinMaxMaximumCaptureAllowed = limit;
    // The vector holds pointers, so a species handed out earlier keeps its address when the vector
    // grows.
    species_.push_back(std::move(d));
    return species_.back().get();
  }

  // A wild animal at `at`, built as its template would be, alive.
  template <class Health = Rabbit_HealthInfo>
  Animal_Parts Animal(Animal_Data_ScriptableObject* data, Vec3 at = Vec3(0, 0, 1)) {
    Animal_Parts a;
    a.root = world.CreateObject("Animal");
    // Wired while inactive, like the keeper, and switched on just before it is returned.
    a.root->SetActive(false);
    // The model, body and badge are given no offset, so the body also stands at this point.
    a.root->transform()->SetPosition(at);
    a.communicator = a.root->AddComponent<Animal_Communicator>();
    auto* movement = a.root->AddComponent<Animal_Movement>();
    movement->_AnimalCommunicator = a.communicator;
    auto* intelligence = a.root->AddComponent<Animal_Intelligence>();
    intelligence->_AnimalCommunicator = a.communicator;
    auto* head = a.root->AddComponent<Animal_Direction_Head>();
    head->_AnimalCommunicator = a.communicator;
    GameObject* model = world.CreateObject("Model", a.root->transform());
    auto* animator = model->AddComponent<Animal_AnimatorController>();
    a.body = world.CreateObject("Body", a.root->transform());
    a.body->SetTag(Tags::Animal);
    auto* box = a.body->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // Health must derive from Animal_HealthInfo, because the result is kept through that base
    // pointer. The default is the rabbit's; a test can name another type, as in
    // Animal<Deer_HealthInfo>(data).
    a.health = a.body->AddComponent<Health>();
    a.health->_AnimalCommunicator = a.communicator;
    a.health->_Collider = box;
    a.body->AddComponent<Animal_Detector>()->_Animal_Communicator = a.communicator;
    a.badge = world.CreateObject("Badge", a.root->transform());
    a.health->_Max = a.badge;
    // The links run both ways: components above hold the communicator, and it now holds them, so
    // they can reach each other through it. A new component that others need has to be entered
    // here too.
    a.communicator->Pub_AnimalMovement = movement;
    a.communicator->Pub_AnimalHealthInfo = a.health;
    a.communicator->Pub_AnimalAnimatorController = animator;
    a.communicator->Pub_AnimalIntelligence = intelligence;
    a.communicator->Pub_AnimalDirectionHead = head;
    a.communicator->Pub_AnimalData = data;
    a.root->SetActive(true);
    return a;
  }

  // Hands over the body, since that object carries the collider and the Animal tag; the root has
  // neither.
  void Enter(const Animal_Parts& a) { zone->Trigger_Enter_Event(a.body); }
  void Leave(const Animal_Parts& a) { zone->Trigger_Exit_Event(a.body); }
  // Time passes in whole frames of 1/60 s. Adding 0.5 before the cast rounds to the nearest frame,
  // so 0.15 s gives 9 frames even if the product falls slightly short of 9.
  void Step(float seconds) { StepFrames(world, static_cast<int>(seconds * 60.0f + 0.5f)); }

  // Declared before the world, so it is destroyed after it.
  std::unique_ptr<SettingsStore> store_;
  World world;
  GameObject* clones = nullptr;
  Collected collected;
  Integer_ScriptableObject bat, net;
  Player_Data_ScriptableObject player;
  GameObject* keeper = nullptr;
  Character_Communicator* communicator = nullptr;
  Recording_Weapon* batWeapon = nullptr;
  Recording_Weapon* netWeapon = nullptr;
  Character_Weapon_Switch_Handler* switcher = nullptr;
  Generic_Trigger_Enter* zone = nullptr;
  Character_Animal_Collection_Handler* collection = nullptr;
  GameObject* capture = nullptr;
  // Owns the species for the length of a test; animals and tests hold plain pointers to them.
  std::vector<std::unique_ptr<Animal_Data_ScriptableObject>> species_;
};
