// A pooled currency pickup: a cash note or a resource piece that pops in, flies and shrinks.
//
// Two flights end with its own timer:
//   PlayJumpAnimation        collection from a cash pile: up to a point above the pile, then a
//                            hop into the keeper; the last note of the group credits `_Amount`.
//   PlaySimpleJumpAnimation  submission into a lock: one hop; the last pickup of the group calls
//                            the lock back. Then the pickup refreshes its HUD value.
// Either way the pickup returns to its pool through ReleaseMe() when its timer fires.
#pragma once

#include <functional>

#include "GamePlay/Timer_Update.h"

class AudioSource;
class Currency_Data_ScriptableObject;
class CurrencyAnimationScriptable;
class GameSetting_ScriptableObject;
class Pooling_Objects_Manager;

class Currency_Info : public Timer_Update {
 public:
  void Start() override;
  void OnDisable() override;
  void Timer_Complete() override;

  // Pops in from scale 0 to 1 over 0.25 s (out-back) after `delay` seconds.
  virtual void Initialization(float delay);
  // Back to the pool (kinds); the base has no pool to go to.
  virtual void ReleaseMe() {}
  virtual void SimpleRemove();
  // Credits `_Amount` to the currency's balance through the hub.
  virtual void AddCash();
  // Refreshes the currency's HUD value.
  virtual void UpdateCurrency();

  // Collection flight towards `playerObj`, starting `delay` late after the blast to
  // `upparPosition`; credits `amount` when `last`.
  void PlayJumpAnimation(GameObject* upparPosition, GameObject* playerObj, float delay, bool last,
                         double amount);
  // Submit hop into `playerObj` (a lock), landing at (XFactor, 0, XFactor) in its space.
  void PlaySimpleJumpAnimation(GameObject* playerObj, bool last, float delay,
                               std::function<void(bool)> SimpleJumpComplete, float XFactor);
  void SetPool(Currency_Data_ScriptableObject* currencyData, Pooling_Objects_Manager* m_Pooling_Objects);
  // Ends every flight at once and goes back to the pool, without crediting anything.
  void RemoveMe();

  Pooling_Objects_Manager* _Pooling_Objects = nullptr;
  bool _Last = false;
  double _Amount = 0;
  AudioSource* _AudioSource = nullptr;
  GameSetting_ScriptableObject* _GameSetting = nullptr;
  CurrencyAnimationScriptable* currencyAnimationScriptable = nullptr;
  bool _SimpleRemove = false;
  Currency_Data_ScriptableObject* _Currency_Data = nullptr;
  std::function<void(bool)> _SimpleJumpComplete;

 private:
  const CurrencyAnimationScriptable& Timings() const;
  // The audio source sits on a child and moves under the clone parent, so a sound started just
  // before the pickup is deactivated plays to its end.
  void DetachAudioSource();
};
