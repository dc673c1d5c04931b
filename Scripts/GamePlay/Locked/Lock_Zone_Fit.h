// Fits a lock's pay zone to its pad as the player sees it. The camera looks down on the keeper
// from behind and above, so the keeper's body is drawn over the ground beyond its feet: a keeper
// whose feet are short of the pad's near edge already stands on the pad on screen. At start the
// zone's box turns square to the world (the pad is square, so it covers the same ground) and
// reaches `nearReach` metres further towards the camera; the far and side edges stay where the
// pad is drawn. Locks do not move, so this is done once.
#pragma once

#include "Engine/Core/Component.h"

class Lock_Zone_Fit : public Component {
 public:
  void Start() override;

  float nearReach = 1.2f;
};
