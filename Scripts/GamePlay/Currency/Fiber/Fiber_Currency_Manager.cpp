// Fiber_Currency_Manager: the fibre hub group.
#include "GamePlay/Currency/Fiber/Fiber_Currency_Manager.h"

#include "Engine/Reflect/Registry.h"
#include "Static_Events.h"

// Attaches the inherited pool and balance handlers to the fibre group on enable and detaches them
// on disable.
WK_REGISTER(Fiber_Currency_Manager, Currency_Manager) {}

void Fiber_Currency_Manager::OnEnable() {
  Serve(Static_Events::Currency.Fiber);
}
void Fiber_Currency_Manager::OnDisable() {
  StopServing(Static_Events::Currency.Fiber);
}
