// Wood_Currency_Manager: the wood hub group.
#include "GamePlay/Currency/Wood/Wood_Currency_Manager.h"

#include "Engine/Reflect/Registry.h"
#include "Static_Events.h"

// Pairs Serve with StopServing on the same group, so a disabled manager does not stay registered
// for Currency.Wood.
WK_REGISTER(Wood_Currency_Manager, Currency_Manager) {}

void Wood_Currency_Manager::OnEnable() {
  Serve(Static_Events::Currency.Wood);
}
void Wood_Currency_Manager::OnDisable() {
  StopServing(Static_Events::Currency.Wood);
}
