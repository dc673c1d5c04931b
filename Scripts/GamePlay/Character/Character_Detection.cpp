// Character_Detection.
#include "GamePlay/Character/Character_Detection.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Character/Character_Communicator.h"

// Registers the single link that trigger code follows from the detection collider to the keeper.
WK_REGISTER(Character_Detection, Component) {
  t.Field("character_Communicator", &Character_Detection::character_Communicator);
}
