// A small wallet scene for the economy and HUD tests: a settings store on a scratch file, a
// clone parent served through the hub, the four currency assets and managers with pickup
// pools, and a recorder of what the HUD and the upgrade buttons are told.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/World.h"
#include "Engine/Storage/SettingsStore.h"
#include "GamePlay/Currency/Cash/Cash_Data_ScriptableObject.h"
#include "GamePlay/Currency/Cash/Cash_Info.h"
#include "GamePlay/Currency/Cash/Cash_Manager.h"
#include "GamePlay/Currency/Fiber/Fiber_Currency_Data_ScriptableObject.h"
#include "GamePlay/Currency/Fiber/Fiber_Currency_Manager.h"
#include "GamePlay/Currency/Fiber/Fiber_Info.h"
#include "GamePlay/Currency/Stone/Stone_Currency_Data_ScriptableObject.h"
#include "GamePlay/Currency/Stone/Stone_Currency_Manager.h"
#include "GamePlay/Currency/Stone/Stone_Info.h"
#include "GamePlay/Currency/Wood/Wood_Currency_Data_ScriptableObject.h"
#include "GamePlay/Currency/Wood/Wood_Currency_Manager.h"
#include "GamePlay/Currency/Wood/Wood_Info.h"
#include "GamePlay/GamePlay_Manager.h"
#include "GamePlay/Pooling_Objects_Manager.h"
#include "GamePlay/Prop/Prop_Data_ScriptableObject.h"
#include "Static_Events.h"
#include "TestUtil.h"

// Everything the wallet tells the HUD and the upgrade buttons, in order.
class Wallet_Recorder : public Component {
 public:
  // One shape serves all three events: the cash entries carry an amount and a null prop, the props
  // entries carry the prop and an amount of 0. Read `what` first to know which field counts.
  struct Entry {
    std::string what;
    double amount;
    const Prop_Data_ScriptableObject* prop;
  };
  // Each Add here needs its matching Remove in OnDisable, with the same object and method, or the
  // static events would keep calling a recorder that is disabled or gone.
  void OnEnable() override {
    Static_Events::Currency.Cash.UI.UpdateUI.Add(this, &Wallet_Recorder::CashUI);
    Static_Events::Currency.Cash.CashUpdated.Add(this, &Wallet_Recorder::CashUpdated);
    Static_Events::Game_Play_Events.GamePlay_UI.Props_Counter.SimpleUpdateCounter.Add(
        this, &Wallet_Recorder::Props);
  }
  void OnDisable() override {
    Static_Events::Currency.Cash.UI.UpdateUI.Remove(this, &Wallet_Recorder::CashUI);
    Static_Events::Currency.Cash.CashUpdated.Remove(this, &Wallet_Recorder::CashUpdated);
    Static_Events::Game_Play_Events.GamePlay_UI.Props_Counter.SimpleUpdateCounter.Remove(
        this, &Wallet_Recorder::Props);
  }
  void CashUI(double v) { log.push_back({"ui", v, nullptr}); }
  void CashUpdated(double v) { log.push_back({"buttons", v, nullptr}); }
  void Props(Prop_Data_ScriptableObject* p) { log.push_back({"props", 0, p}); }
  // All three handlers append to this one list, so a test can check the order between different
  // events as well as their values.
  std::vector<Entry> log;
};

class CurrencyFixture : public ::testing::Test {
 protected:
  // The settings store is made current first, so it is in place before any manager or recorder
  // exists. The clone parent and the data links follow, and the managers that use the data come
  // last.
  void SetUp() override {
    store_ = std::make_unique<SettingsStore>(ScratchPath("currency.db"));
    // Only a raw pointer is handed over; store_ keeps ownership.
    SettingsStore::SetCurrent(store_.get());

    cloneParent = world.CreateObject("Clones");
    auto* gm = world.CreateObject("GamePlay_Manager")->AddComponent<GamePlay_Manager>();
    gm->_CloneParent = cloneParent;

    // Resource data and prop data point at each other, so code holding either one can reach its
    // partner. Cash has no prop and stays out of this.
    fiber._Prop_Data = &fiberProp;
    stone._Prop_Data = &stoneProp;
    wood._Prop_Data = &woodProp;
    fiberProp.Data = &fiber;
    stoneProp.Data = &stone;
    woodProp.Data = &wood;

    cashManager = MakeManager<Cash_Manager, Cash_Info>("Cash", &cash, nullptr);
    fiberManager = MakeManager<Fiber_Currency_Manager, Fiber_Info>("Fiber", &fiber, &fiberProp);
    stoneManager = MakeManager<Stone_Currency_Manager, Stone_Info>("Stone", &stone, &stoneProp);
    woodManager = MakeManager<Wood_Currency_Manager, Wood_Info>("Wood", &wood, &woodProp);
    recorder = world.CreateObject("Recorder")->AddComponent<Wallet_Recorder>();
  }
  // Clears the global pointer before the fixture's members are destroyed, so it never outlives the
  // store it points to.
  void TearDown() override { SettingsStore::SetCurrent(nullptr); }

  // Builds the pickup template, the pool that copies it and the manager that uses the pool, in
  // that order because each needs the one before.
  template <class Manager, class Info>
  Manager* MakeManager(const std::string& name, Currency_Data_ScriptableObject* data,
                       Prop_Data_ScriptableObject* prop) {
    GameObject* note = world.CreateObject(name + "_Pickup");
    auto* info = note->AddComponent<Info>();
    // Decided at compile time: for Cash_Info the assignment is dropped, so that type needs no
    // _PropData member and the null prop passed for cash goes unused.
    if constexpr (!std::is_same_v<Info, Cash_Info>) info->_PropData = prop;
    (void)prop;
    auto* pool = world.CreateObject(name + "_Pool")->AddComponent<Pooling_Objects_Manager>();
    pool->Prefab = note;
    auto* m = world.CreateObject(name + "_Manager")->AddComponent<Manager>();
    m->_CurrencyData = data;
    m->_PoolingManager = pool;
    return m;
  }

  // Turns a time into whole frames, rounding to the nearest: 0.1 s at 0.01 s gives 10 frames.
  // Without the added half, a float quotient just under a whole number would lose a frame. Times
  // shorter than half of dt run no frame at all, and dt must not be 0.
  void Step(float seconds, float dt = 0.01f) {
    const int n = static_cast<int>(seconds / dt + 0.5f);
    StepFrames(world, n, dt);
  }

  // Declared ahead of world, so it is destroyed after it.
  std::unique_ptr<SettingsStore> store_;
  World world;
  GameObject* cloneParent = nullptr;
  Cash_Data_ScriptableObject cash;
  Fiber_Currency_Data_ScriptableObject fiber;
  Stone_Currency_Data_ScriptableObject stone;
  Wood_Currency_Data_ScriptableObject wood;
  Fiber_Prop_Data_ScriptableObject fiberProp;
  Stone_Prop_Data_ScriptableObject stoneProp;
  Tree_Prop_Data_ScriptableObject woodProp;
  Cash_Manager* cashManager = nullptr;
  Fiber_Currency_Manager* fiberManager = nullptr;
  Stone_Currency_Manager* stoneManager = nullptr;
  Wood_Currency_Manager* woodManager = nullptr;
  Wallet_Recorder* recorder = nullptr;
};
