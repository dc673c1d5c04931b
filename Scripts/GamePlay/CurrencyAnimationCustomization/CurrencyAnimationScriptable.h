// Durations and easings of the pickup flights: the blast from a cash pile to the point above
// it, the hop into the keeper, and the hop from the keeper into a lock.
#pragma once

#include "Engine/Reflect/Asset.h"
#include "Engine/Tween/Ease.h"

class CurrencyAnimationScriptable : public ScriptableObject {
 public:
  float collection_Duration = 0.5f;
  Ease collectioin_Ease = Ease::Linear;
  float blast_Duration = 0.5f;
  Ease blast_Ease = Ease::Linear;
  float Currency_Submit_Duration = 0.5f;
  Ease Currency_Submit_Ease = Ease::Linear;
};
