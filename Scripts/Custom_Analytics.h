// Turns the game's progress notifications (tutorial steps, bought cage locks, progression,
// upgrades) into events of the analytics service, and starts that service. It serves the
// Analytics group of the event hub while enabled; without it those calls do nothing.
#pragma once

#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Services/Analytics.h"

class Custom_Analytics : public Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

  void TutorialStart(int id);
  void TutorialComplete(int id);
  void LogString(std::string message);
  void ProgressionEventForCage();
  void Upgrade(std::string message);

  // The tracking-authorisation listener: every outcome starts the service.
  void OnAuthorizationStatus(TrackingAuthorizationStatus status);

 private:
  // The object survives scene changes, so a reloaded scene brings a second copy: the copy
  // stands down, or every event would be sent twice.
  bool _Duplicate = false;
  bool _Serving = false;
};
