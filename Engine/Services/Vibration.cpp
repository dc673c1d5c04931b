// Vibration through SDL haptics, opened on first use.
#include "Engine/Services/Vibration.h"

#include <SDL.h>

#include <algorithm>
#include <limits>

namespace {

// Plays rumbles on a haptic device that the first positive request opens, and records each request
// whether or not it can be played. One static state serves every call and closes the device when
// it is destroyed.
struct HapticState {
  bool tried = false;
  SDL_Haptic* device = nullptr;
  int requests = 0;
  int64_t lastMs = 0;

  ~HapticState() {
    if (device) SDL_HapticClose(device);
  }

  void Open() {
    // Set before any step can fail, so a machine without a usable device is probed just once.
    tried = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    if (SDL_NumHaptics() <= 0) return;
    device = SDL_HapticOpen(0);
    if (device && SDL_HapticRumbleInit(device) != 0) {
      SDL_HapticClose(device);
      device = nullptr;
    }
  }
};

HapticState& State() {
  static HapticState s;
  return s;
}

}  // namespace

void Vibration::Vibrate(int64_t milliseconds) {
  HapticState& s = State();
  ++s.requests;
  s.lastMs = milliseconds;
  if (milliseconds <= 0) return;
  if (!s.tried) s.Open();
  if (!s.device) return;
  // Limits the length before the narrowing cast, which would otherwise wrap for very large values.
  const int64_t capped = std::min<int64_t>(milliseconds, std::numeric_limits<int32_t>::max());
  SDL_HapticRumblePlay(s.device, 0.75f, static_cast<uint32_t>(capped));
}

int Vibration::requestCount() { return State().requests; }
int64_t Vibration::lastRequestMs() { return State().lastMs; }
bool Vibration::hasDevice() { return State().device != nullptr; }
