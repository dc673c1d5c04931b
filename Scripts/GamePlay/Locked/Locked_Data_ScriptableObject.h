// The prices of one lock and its saved payment state. The authored entries in Pub_Data say
// what the lock costs; Looked_Data holds what is still owed, loaded from and written to the
// saved record "Locked_Status<_Id>" so a part-paid lock keeps its progress across runs.
#pragma once

#include <vector>

#include "Engine/Reflect/Asset.h"
#include "GameData/GameData.h"
#include "GamePlay/Locked/Looked_Data_Inspector.h"

class Currency_Data_ScriptableObject;

class Locked_Data_ScriptableObject : public ScriptableObject {
 public:
  int GetId() const { return _Id; }
  bool isLocked() const { return Looked_Data.Locked; }

  // Loads the saved record, or builds a fresh one from the authored prices and saves it.
  void Initialiation();
  // Refund: adds `amount` to every remaining price and credits it back to every currency.
  void AddCurrency(double amount);
  // One payment step: each owed currency pays the smaller of its balance and what is still
  // owed. Returns the currencies that paid something (empty: nothing changed, nothing saved).
  const std::vector<Currency_Data_ScriptableObject*>& RemoveCurrency();
  // Whether every remaining price is paid off.
  bool UnlockIt() const;
  // A lock still marked locked with nothing owed (every price authored as 0) opens now:
  // marks it open, saves it and returns true. A lock without any price stays locked.
  bool OpenIfPaid();
  // Extra reaction of a lock kind when it opens (bought or restored).
  virtual void SuccessInReward() {}

  // Amount still owed for price entry `index` (0 for an index out of range).
  double RemainingPrice(int index) const;

  int _Id = 1;
  int Pub_XP_Reward = 0;
  std::vector<Looked_Data_Inspector> Pub_Data;
  Looked_Data_Array Looked_Data;
  std::vector<Currency_Data_ScriptableObject*> operation;

 private:
  void Save() const;
  // A saved record whose entries no longer line up with the authored prices (prices added
  // or reordered since it was written) is re-matched by currency id.
  bool Rematch(bool opened);
  // Makes a saved record agree with the authored prices and with the opened note; reports
  // what it had to mend as damaged data. Never charges again for what was paid, never opens
  // what is still owed.
  bool Reconcile(bool opened);
};
