// Custom_Analytics: event names and the start of the analytics service.
#include "Custom_Analytics.h"

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "GameData/GameData.h"
#include "Static_Events.h"

// Turns game events into analytics calls from a single component that survives scene loads.
// Awake() claims g_Live or marks the component as a duplicate and destroys its object. OnEnable()
// subscribes the handlers to Static_Events and OnDisable() removes them, with _Serving recording
// that they are attached. Start() initializes the service, first asking for tracking authorization
// where the platform needs it. The handlers then build event names from ids, messages and the
// current GameData progression.
WK_REGISTER(Custom_Analytics, Component) {}

namespace {
Custom_Analytics* g_Live = nullptr;  // the copy that serves the hub

// The number is not padded: 3 gives "Progression3".
std::string ProgressionName(int p) {
  return "Progression" + std::to_string(p);
}
}  // namespace

void Custom_Analytics::Awake() {
  if (g_Live && g_Live != this) {
    // Set before Destroy so that OnEnable() and Start() do nothing if they still run on this copy.
    _Duplicate = true;
    Destroy(gameObject());
    return;
  }
  g_Live = this;
  world()->DontDestroyOnLoad(gameObject());
}

void Custom_Analytics::OnDestroy() {
  // The comparison keeps a dying duplicate from clearing the pointer to the surviving copy.
  if (g_Live == this) g_Live = nullptr;
}

void Custom_Analytics::OnEnable() {
  if (_Duplicate) return;
  // OnDisable() clears g_Live, so a component that is enabled again has to claim it back; Awake()
  // has already run by then.
  g_Live = this;
  _Serving = true;
  Static_Events::Analytics.TutorialStart.Add(this, &Custom_Analytics::TutorialStart);
  Static_Events::Analytics.TutorialComplete.Add(this, &Custom_Analytics::TutorialComplete);
  Static_Events::Analytics.LogString.Add(this, &Custom_Analytics::LogString);
  Static_Events::Analytics.ProgressionEventForCage.Add(this, &Custom_Analytics::ProgressionEventForCage);
  Static_Events::Analytics.Upgrade.Add(this, &Custom_Analytics::Upgrade);
}

void Custom_Analytics::OnDisable() {
  // A world torn down as a whole disables its components without destroying them one by one.
  if (g_Live == this) g_Live = nullptr;
  // A duplicate never subscribed, so it has nothing to remove. Each Add in OnEnable() needs its
  // matching Remove below, or the event would keep calling a disabled component.
  if (!_Serving) return;
  _Serving = false;
  Static_Events::Analytics.TutorialStart.Remove(this, &Custom_Analytics::TutorialStart);
  Static_Events::Analytics.TutorialComplete.Remove(this, &Custom_Analytics::TutorialComplete);
  Static_Events::Analytics.LogString.Remove(this, &Custom_Analytics::LogString);
  Static_Events::Analytics.ProgressionEventForCage.Remove(this, &Custom_Analytics::ProgressionEventForCage);
  Static_Events::Analytics.Upgrade.Remove(this, &Custom_Analytics::Upgrade);
}

void Custom_Analytics::Start() {
  if (_Duplicate) return;
  if (Analytics::PlatformNeedsTrackingAuthorization())
    Analytics::RequestTrackingAuthorization(
        [this](TrackingAuthorizationStatus status) { OnAuthorizationStatus(status); });
  else
    Analytics::Initialize();
}

void Custom_Analytics::OnAuthorizationStatus(TrackingAuthorizationStatus status) {
  // The game behaves the same whatever the player answered.
  switch (status) {
    case TrackingAuthorizationStatus::NotDetermined:
    case TrackingAuthorizationStatus::Restricted:
    case TrackingAuthorizationStatus::Denied:
    case TrackingAuthorizationStatus::Authorized:
      // Every listed answer leads here, so the service starts only once the player has responded,
      // but even after a refusal.
      Analytics::Initialize();
      break;
  }
}

void Custom_Analytics::TutorialStart(int id) {
  Analytics::NewProgressionEvent(ProgressionStatus::Start, ProgressionName(id));
  Analytics::NewDesignEvent("Tutorial:Start:" + std::to_string(GameData::Get_Progression()));
}

void Custom_Analytics::TutorialComplete(int id) {
  Analytics::NewProgressionEvent(ProgressionStatus::Complete, ProgressionName(GameData::Get_Progression()));
  Analytics::NewDesignEvent("Tutorial:Complete:" + std::to_string(id));
}

void Custom_Analytics::LogString(std::string message) {
  Analytics::NewDesignEvent("Unlocking:" + message);
}

void Custom_Analytics::ProgressionEventForCage() {
  // Read once so that the Start and Complete events sent back to back carry the same name.
  const std::string name = ProgressionName(GameData::Get_Progression());
  Analytics::NewProgressionEvent(ProgressionStatus::Start, name);
  Analytics::NewProgressionEvent(ProgressionStatus::Complete, name);
}

void Custom_Analytics::Upgrade(std::string message) {
  Analytics::NewDesignEvent("Upgrade:" + message);
}
