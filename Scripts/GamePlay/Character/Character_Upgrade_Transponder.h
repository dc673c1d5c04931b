// An upgrade receiver on a character that applies nothing itself.
#pragma once

#include "GamePlay/UI/Upgrade/Upgrade_Transponder.h"

class Character_Communicator;

class Character_Upgrade_Transponder : public Upgrade_Transponder {
 public:
  void OnEnable() override {}
  void OnDisable() override {}

  Character_Communicator* _CharaccterCommunicator = nullptr;
};
