// The social SDK stand-in.
#include "Engine/Services/SocialSdk.h"

namespace {
struct SdkState {
  bool initialized = false;
  int activations = 0;
  std::function<void(bool)> visibility;
};
SdkState& Sdk() {
  static SdkState s;
  return s;
}
}  // namespace

namespace SocialSdk {

bool IsInitialized() {
  return Sdk().initialized;
}

void Init(std::function<void()> onInit, std::function<void(bool isGameShown)> onHideUnity) {
  SdkState& s = Sdk();
  s.initialized = true;
  s.visibility = std::move(onHideUnity);
  if (onInit) onInit();
}

void ActivateApp() {
  ++Sdk().activations;
}
int activationCount() {
  return Sdk().activations;
}

void SetGameShown(bool shown) {
  // Copied first: the callback may belong to a component that re-initialises the SDK.
  std::function<void(bool)> cb = Sdk().visibility;
  if (cb) cb(shown);
}

void Reset() {
  Sdk() = SdkState{};
}

}  // namespace SocialSdk
