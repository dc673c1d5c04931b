// Holds the scene's currency assets in one place for authoring; it has no behaviour.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"

class Currency_Data_ScriptableObject;

class Currency_Animation_Manager : public Component {
 public:
  std::vector<Currency_Data_ScriptableObject*> _Currency_Data;
};
