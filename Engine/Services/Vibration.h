// The device's vibration: a rumble of the first haptic device SDL finds (phones expose their
// vibrator this way), and nothing where there is none. Requests are counted either way, so a
// headless run can tell that the game asked.
#pragma once

#include <cstdint>

class Vibration {
 public:
  // Vibrates for `milliseconds` (values of zero or less do nothing).
  static void Vibrate(int64_t milliseconds);

  static int requestCount();
  static int64_t lastRequestMs();
  // True once a haptic device was opened.
  static bool hasDevice();
};
