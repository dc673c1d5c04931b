// Cage_Currency_Handler.
#include "GamePlay/Environment Info/Cage/Cage_Currency_Handler.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Environment Info/Cage/Cage_Communicator.h"
#include "Static_Events.h"

// Holds one cash pile for a cage, taken from the pile events on the first CreateCurrency call.
// Later calls keep that pile, and if none was handed out the next call asks again.
WK_REGISTER(Cage_Currency_Handler, Component) {
  t.Field("_CageCommunicator", &Cage_Currency_Handler::_CageCommunicator);
}

void Cage_Currency_Handler::CreateCurrency(int /*amount*/) {
  if (!pile_Of_Cash) pile_Of_Cash = Static_Events::Currency.Cash.PileOfCash.Get_PileOfCash();
}
