// Asks the device to vibrate. Nothing in the game calls it yet; it is ready for haptic feedback.
#pragma once

#include <cstdint>

class My_Vibration {
 public:
  // Vibrates for `strength` milliseconds.
  static void Vibrate_It(int64_t strength);
};
