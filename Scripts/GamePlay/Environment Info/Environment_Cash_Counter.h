// The cash counter: customers with a pet walk its path and queue at its paying place; while
// the keeper or a support staff member stands in the service area, each arriving customer
// pays and walks home. The paid money piles up as cash notes and is saved until the keeper
// collects the pile, so a restart shows the same pile with the same value.
//
// A fresh save's record starts with _StartingCash (default 0): the new player's first money
// lies at the counter once, and like any uncollected money it stays there until collected.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"
#include "GameData/GameData.h"

class AudioSource;
class Customer_Communicator;
class Environment_Communicator;
class GameSetting_ScriptableObject;
class Generic_Trigger_Enter;
class ParticleSystem;
class Path_Info;
class Pile_Of_Cash;

class Environment_Cash_Counter : public Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  // A customer reached the paying place.
  virtual void End(Customer_Communicator* cc);
  virtual void _TriggerEnter(GameObject* other);
  virtual void _TriggerExit(GameObject* other);
  // Every customer at the paying place pays and walks home.
  virtual void SendHome();
  // Adds `value` to the pile (and to the saved sum when `m_SaveData`).
  virtual void CreateCash(double value, bool m_SaveData);

  void SaveData();
  // The hub notification of a customer who got a pet: walk the counter path.
  void TowardsCashCounter(Customer_Communicator* customer_Communicator);
  // The keeper or a support staff member.
  bool Compare(GameObject* other) const;
  // The keeper collected the pile.
  void RemoveCash(double value);
  void PlayWorkAnimation();
  const std::vector<Path_Info*>& GetPath() const { return _Path; }
  // Notes for a payment: value / 12 rounded half to even.
  static int NoteCount(double value);

  Environment_Communicator* _EnvironmentCommunicator = nullptr;
  std::vector<Path_Info*> _Path;
  Generic_Trigger_Enter* _CashCountTriggerEnter = nullptr;
  std::vector<Customer_Communicator*> _Waitlist;  // a queue, front first
  Environment_Cash_Counter_SaveData _SaveData;
  GameObject* _Cordinator = nullptr;
  Pile_Of_Cash* _PileOfCash = nullptr;
  // The pile last collected: it goes back to the pile pool when the next pile is needed (its
  // notes have long left it by then), so a day of collections reuses one pile.
  Pile_Of_Cash* _CollectedPile = nullptr;
  GameObject* _PileOfCash_Position = nullptr;
  AudioSource* _AudioSource = nullptr;
  GameSetting_ScriptableObject* _GameSetting = nullptr;
  ParticleSystem* _CurrentcyParticle = nullptr;
  double _StartingCash = 0;
};
