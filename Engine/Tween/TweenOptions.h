// Option enums of the tweening library: how loops repeat, how rotations travel, and which axis
// a look-at may turn about. Authored data names them as spelled here ("Yoyo", "Incremental").
#pragma once

enum class LoopType {
  Restart,      // every loop runs from the start value again
  Yoyo,         // loops alternate forwards and backwards
  Incremental,  // every loop continues from where the previous one ended
};

enum class RotateMode {
  Fast,           // the shortest way to the end rotation (never more than 180 degrees)
  FastBeyond360,  // Euler angles interpolated as given, so (0, 360, 0) is a full turn
};

enum class AxisConstraint {
  None,
  X,
  Y,
  Z,
};
