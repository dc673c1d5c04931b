// One sign of a level lock, showing the level it needs ("Lvl 3").
#pragma once

#include "Engine/Core/Component.h"

class TextMesh;

class LevelLockUI : public Component {
 public:
  void Initialization(int lvl);

  TextMesh* _LvlText = nullptr;
};
