// One cage's hub of components: its capture place, customer queue, sign, upgrade looks, cash
// and lock. Customers and pets find the cage's parts through it.
#pragma once

#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "GamePlay/Environment Info/Path_Info.h"

class Animal_Capture_Place_Handler;
class Cage_Currency_Handler;
class Cage_Customer_Handler;
class Cage_UI_Handler;
class Cage_Upgrade_Handler;
class Locked_Handler;

class Cage_Communicator : public Component {
 public:
  void Awake() override;
  // A cage upgrade was bought: one more place, and the look of level `index`.
  virtual void Upgrade(int index);

  // A cage without a lock counts as open.
  bool IsLocked() const;
  bool IsEmpty() const;
  const std::vector<Path_Info*>* GetPath() const;

  Cage_Currency_Handler* Pub_Cage_Currency_Handler = nullptr;
  Cage_Customer_Handler* Pub_Cage_Customer_Handler = nullptr;
  Animal_Capture_Place_Handler* Pub_Capture_Place_Handler = nullptr;
  Cage_Upgrade_Handler* Pub_Cage_Upgrade_Handler = nullptr;
  Locked_Handler* Pub_LockedHandler = nullptr;
  Cage_UI_Handler* Pub_Cage_UI_Handler = nullptr;
  std::string Pub_Name = "Cage";
};
