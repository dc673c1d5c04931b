// The social SDK stand-in.
#include "Engine/Services/SocialSdk.h"

namespace {
struct SdkState {
  bool initialized = false;
  int activations = 0;
  std::function<void(bool)> visibility;
};
SdkState& SocialState() {
  static SdkState s;
  return s;
}
}  // namespace

namespace SocialSdk {

bool IsInitialized() {
  return SocialState().initialized;
}

void Init(std::function<void()> onInit, std::function<void(bool isGameShown)> onHideUnity) {
  SdkState& s = SocialState();
  s.initialized = true;
  s.visibility = std::move(onHideUnity);
  if (onInit) onInit();
}

void ActivateApp() {
  ++SocialState().activations;
}
int activationCount() {
  return SocialState().activations;
}

void SetGameShown(bool shown) {
  // Copied first: the callback may belong to a component that re-initialises the SDK.
  std::function<void(bool)> cb = SocialState().visibility;
  if (cb) cb(shown);
}

void Reset() {
  SocialState() = SdkState{};
}

}  // namespace SocialSdk
