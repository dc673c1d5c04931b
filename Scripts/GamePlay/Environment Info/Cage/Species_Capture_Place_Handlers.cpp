// The species capture places.
#include "GamePlay/Environment Info/Cage/Species_Capture_Place_Handlers.h"

#include "Engine/Reflect/Registry.h"
#include "Static_Events.h"

// Binds each species' capture place to its own source of pets. The four classes are registered
// with Animal_Capture_Place_Handler as base and differ from one another only in Get_PetObject,
// which asks the matching species event and returns its answer unchanged, with no check for null.
WK_REGISTER(Deer_Capture_Place_Handler, Animal_Capture_Place_Handler) {}
WK_REGISTER(Elephant_Capture_Place_Handler, Animal_Capture_Place_Handler) {}
WK_REGISTER(Rabbit_Capture_Place_Handler, Animal_Capture_Place_Handler) {}
WK_REGISTER(Tiger_Capture_Place_Handler, Animal_Capture_Place_Handler) {}

GameObject* Deer_Capture_Place_Handler::Get_PetObject() {
  return Static_Events::Animals.Deer_Events.Get_PetObject();
}
GameObject* Elephant_Capture_Place_Handler::Get_PetObject() {
  return Static_Events::Animals.Elephant_Events.Get_PetObject();
}
GameObject* Rabbit_Capture_Place_Handler::Get_PetObject() {
  return Static_Events::Animals.Rabbit_Events.Get_PetObject();
}
GameObject* Tiger_Capture_Place_Handler::Get_PetObject() {
  return Static_Events::Animals.Tiger_Events.Get_PetObject();
}
