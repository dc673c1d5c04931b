// Cage_Communicator.
#include "GamePlay/Environment Info/Cage/Cage_Communicator.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Environment Info/Cage/Animal_Capture_Place_Handler.h"
#include "GamePlay/Environment Info/Cage/Cage_Currency_Handler.h"
#include "GamePlay/Environment Info/Cage/Cage_Customer_Handler.h"
#include "GamePlay/Environment Info/Cage/Cage_UI_Handler.h"
#include "GamePlay/Environment Info/Cage/Cage_Upgrade_Handler.h"
#include "GamePlay/Locked/Locked_Handler.h"

// Ties the parts of one cage together and answers questions about it by asking those parts. Awake
// hands the sign its back reference, Upgrade passes a purchase to the capture place and then to
// the looks, and the queries forward to the lock, the capture place and the customer handler. Each
// link may be unset: commands then skip that part, and queries fall back to a fixed answer.
WK_REGISTER(Cage_Communicator, Component) {
  t.Field("Pub_Cage_Currency_Handler", &Cage_Communicator::Pub_Cage_Currency_Handler);
  t.Field("Pub_Cage_Customer_Handler", &Cage_Communicator::Pub_Cage_Customer_Handler);
  t.Field("Pub_Capture_Place_Handler", &Cage_Communicator::Pub_Capture_Place_Handler);
  t.Field("Pub_Cage_Upgrade_Handler", &Cage_Communicator::Pub_Cage_Upgrade_Handler);
  t.Field("Pub_LockedHandler", &Cage_Communicator::Pub_LockedHandler);
  t.Field("Pub_Cage_UI_Handler", &Cage_Communicator::Pub_Cage_UI_Handler);
  t.Field("Pub_Name", &Cage_Communicator::Pub_Name);
}

void Cage_Communicator::Awake() {
  if (Pub_Cage_UI_Handler) Pub_Cage_UI_Handler->Initialiation(this);
}

void Cage_Communicator::Upgrade(int index) {
  if (Pub_Capture_Place_Handler) Pub_Capture_Place_Handler->Upgrade();
  if (Pub_Cage_Upgrade_Handler) Pub_Cage_Upgrade_Handler->Upgrade(index);
}

bool Cage_Communicator::IsLocked() const {
  return Pub_LockedHandler && Pub_LockedHandler->IsLocked();
}

// A cage with no capture place reports empty, so Cages_Manager prefers a cage that has pets to it.
bool Cage_Communicator::IsEmpty() const {
  return !Pub_Capture_Place_Handler || Pub_Capture_Place_Handler->IsEmpty();
}

// Null means that the handler is unset or has no paths.
const std::vector<Path_Info*>* Cage_Communicator::GetPath() const {
  return Pub_Cage_Customer_Handler ? Pub_Cage_Customer_Handler->GetPath() : nullptr;
}
