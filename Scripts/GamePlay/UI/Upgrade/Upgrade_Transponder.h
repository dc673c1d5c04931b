// Base of every owner that applies bought upgrade levels (the keeper, a cage). A board tells
// its transponder which upgrade of which container reached which level; the owner reacts.
#pragma once

#include "Engine/Core/Component.h"

class Upgrade_Transponder : public Component {
 public:
  void OnEnable() override {}
  void OnDisable() override {}
  // `id` is the container's Id, `startindex` the upgrade's Id, `index` its new level.
  // The level is already saved when this is called.
  virtual void Upgrade(int id, int startindex, int index);
};
