// Character_Upgrade_Transponder.
#include "GamePlay/Character/Character_Upgrade_Transponder.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Character/Character_Communicator.h"

// Registers only the communicator link; the empty enable and disable overrides keep the base
// versions from running.
WK_REGISTER(Character_Upgrade_Transponder, Upgrade_Transponder) {
  t.Field("_CharaccterCommunicator", &Character_Upgrade_Transponder::_CharaccterCommunicator);
}
