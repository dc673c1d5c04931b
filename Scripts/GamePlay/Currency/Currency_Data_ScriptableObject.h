// One currency of the wallet (cash, fibre, stone, wood): its id, icons and sounds, and the
// balance it owns in the saved data. Every read goes to the store and every change is written
// at once; the base class has no balance and answers none/zero/false.
#pragma once

#include "Engine/Reflect/Asset.h"

class Sprite;
class Cash_Currency_SoundData_ScriptableObject;
class Currency_Info;

class Currency_Data_ScriptableObject : public ScriptableObject {
 public:
  virtual void AddCurrency(double /*amount*/) {}
  // Never takes the balance below 0.
  virtual void RemoveCurrency(double /*amount*/) {}
  virtual double GetCurrency() { return 0; }
  // True while the balance is above 0; the amount asked for is not looked at (spenders
  // compare GetCurrency() with their price themselves).
  virtual bool CanBuy(double /*amount*/) { return false; }
  // Shows `amount` (cash) or redraws the resource panel (resources) on the HUD.
  virtual void UpdateUI(double /*amount*/) {}
  // The same with the current balance.
  virtual void AutoUpdateUI() {}
  // One pickup of this currency from its manager's pool, or none.
  virtual Currency_Info* Object3DFetch() { return nullptr; }

  int Id = 0;
  Sprite* Pub_Big_Currency_Sprite = nullptr;
  Sprite* Pub_Small_Currency_Sprite = nullptr;
  Cash_Currency_SoundData_ScriptableObject* SoundData = nullptr;

 protected:
  // The balance rules shared by the four currencies, on the accessors of their own key.
  using BalanceGet = double (*)();
  using BalanceSet = void (*)(double);
  static void AddTo(BalanceGet get, BalanceSet set, double amount);
  static void RemoveFrom(BalanceGet get, BalanceSet set, double amount);
};
