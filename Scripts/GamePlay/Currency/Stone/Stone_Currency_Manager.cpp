// Stone_Currency_Manager: the stone hub group.
#include "GamePlay/Currency/Stone/Stone_Currency_Manager.h"

#include "Engine/Reflect/Registry.h"
#include "Static_Events.h"

// Ties serving the stone hub group to the component's enabled state, with Serve in OnEnable
// matched by StopServing in OnDisable.
WK_REGISTER(Stone_Currency_Manager, Currency_Manager) {}

void Stone_Currency_Manager::OnEnable() {
  Serve(Static_Events::Currency.Stone);
}
void Stone_Currency_Manager::OnDisable() {
  StopServing(Static_Events::Currency.Stone);
}
