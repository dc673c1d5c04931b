// A pile of cash notes lying in fixed ground slots. Its owner fills it (Intialize, then one or
// more CreateCash calls: value is added every time, notes only while slots are free); when the
// keeper's detection collider enters its trigger, every note flies to the keeper, the pile's
// whole value is credited once, and the pile deactivates for good.
#pragma once

#include <functional>
#include <vector>

#include "Engine/Core/Component.h"

class Currency_Info;
class Generic_Trigger_Enter;

class Pile_Of_Cash : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  // Empties the pile: no value, no callback, every slot free.
  void Intialize();
  // Adds `totalCash` to the value and places up to min(Count, _CashLimit) notes (at least one)
  // in the free slots, popping in `_DelayFactor` apart. `CompleteFunc` replaces any earlier one.
  void CreateCash(int Count, std::function<void(double)> CompleteFunc, double totalCash);
  // Hands the pile to `other` (the keeper): tells the owner, sends every note flying and
  // deactivates the pile.
  void ReleaseAnimation(GameObject* other);

  std::vector<GameObject*> _Positions;
  std::vector<GameObject*> _UpparPositions;
  std::vector<Currency_Info*> _CashList;
  Generic_Trigger_Enter* _Trigger_Enter = nullptr;
  std::function<void(double)> _CompleteFunc;
  double _TotalCash = 0;
  bool _AutoGenerate = false;
  double _AutoGenerateCash = 100;
  int _CashLimit = 12;
  float _DelayFactor = 0.05f;

 private:
  void OnTriggerEntered(GameObject* other);
  bool HasFreeSlot() const { return _QueueHead < _Position_Queue.size(); }

  // Free slots in _Positions order; a read index instead of popping keeps it allocation-free.
  std::vector<GameObject*> _Position_Queue;
  size_t _QueueHead = 0;
};
