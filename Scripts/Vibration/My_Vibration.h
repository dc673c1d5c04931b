// Asks the device to vibrate, unless the player switched vibration off in the settings.
#pragma once

#include <cstdint>

class My_Vibration {
 public:
  // Vibrates for `strength` milliseconds.
  static void Vibrate_It(int64_t strength);
};
