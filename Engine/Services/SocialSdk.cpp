// The social SDK stand-in.
#include "Engine/Services/SocialSdk.h"

namespace {
struct SdkState {
  bool initialized = false;
  int activations = 0;
  std::function<void(bool)> visibility;
};
SdkState& State() {
  static SdkState s;
  return s;
}
}  // namespace

namespace SocialSdk {

bool IsInitialized() {
  return State().initialized;
}

void Init(std::function<void()> onInit, std::function<void(bool isGameShown)> onHideUnity) {
  SdkState& s = State();
  s.initialized = true;
  s.visibility = std::move(onHideUnity);
  if (onInit) onInit();
}

void ActivateApp() {
  ++State().activations;
}
int activationCount() {
  return State().activations;
}

void SetGameShown(bool shown) {
  // Copied first: the callback may belong to a component that re-initialises the SDK.
  std::function<void(bool)> cb = State().visibility;
  if (cb) cb(shown);
}

void Reset() {
  State() = SdkState{};
}

}  // namespace SocialSdk
