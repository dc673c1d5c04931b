// Grows a list of objects from a start scale to an end scale one after another (icons and
// buttons popping in); inactive objects are skipped and take no turn.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Tween/Ease.h"

class Transform;

class AssignMultipleScaleOnStart : public Component {
 public:
  void OnEnable() override;
  void OnDestroy() override;

  void AssignScales();
  // Every active object ends at ScaleEnd at once.
  void SkipAnimation();
  // Stops every object's tweens where they are.
  void DisableAll();

  Vec3 ScaleStart{0, 0, 0};
  Vec3 ScaleEnd{1, 1, 1};
  std::vector<Transform*> ObjToScale;
  float speed = 0;
  bool OnEnableBool = false;
  float DelayFactor = 0;
  float initialDelay = 0;
  Ease SpeedType = Ease::Linear;
};
