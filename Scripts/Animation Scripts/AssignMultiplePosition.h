// Slides a list of UI elements from their start to their end anchored positions one after
// another (menus and panels coming in), and back again with CloseEverything.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Tween/Ease.h"

class RectTransform;

class AssignMultiplePosition : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  // Element i jumps to PositionsStart[i] and slides to PositionsEnd[i], each one DelayFactor
  // later than the one before.
  void AssignPosition();
  // Each element slides from where it is back to its start position, with the same delays.
  void CloseEverything();

  std::vector<RectTransform*> ObjToPosition;
  std::vector<Vec3> PositionsStart;
  std::vector<Vec3> PositionsEnd;
  float speed = 0;
  bool OnEnableBool = false;
  float DelayFactor = 0;
  float initialDelay = 0;
  Ease SpeedType = Ease::Linear;

 private:
  void Slide(bool in);
};
