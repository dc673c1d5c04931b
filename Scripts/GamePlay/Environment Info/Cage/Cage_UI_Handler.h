// The sign above a cage: the species icon, "count/capacity" and the "full" marker.
#pragma once

#include <string>

#include "Engine/Core/Component.h"

class Cage_Communicator;
class Sprite;
class SpriteRenderer;
class TextMesh;

class Cage_UI_Handler : public Component {
 public:
  void Initialiation(Cage_Communicator* CageCommunicator) { _CageCommunicator = CageCommunicator; }
  void UpdateUI(const std::string& msg, bool max, Sprite* _Icon);

  SpriteRenderer* _IconSpriteRenderer = nullptr;
  SpriteRenderer* _MaxSpriteRenderer = nullptr;
  Cage_Communicator* _CageCommunicator = nullptr;
  TextMesh* _Text = nullptr;
};
