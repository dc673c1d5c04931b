// Sits on a trigger collider and forwards the entering and leaving of other colliders to
// whichever components listen, so one component can watch several volumes. Listeners add
// their handlers when enabled and remove them when disabled, as with the event hub.
#pragma once

#include "Engine/Core/Component.h"
#include "Hub_Member.h"

class Generic_Trigger_Enter : public Component {
 public:
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;

  Notification<GameObject*> Trigger_Enter_Event;
  Notification<GameObject*> Trigger_Exit_Event;
};
