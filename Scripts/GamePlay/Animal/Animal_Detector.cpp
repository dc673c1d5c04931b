// Registration of Animal_Detector.
#include "GamePlay/Animal/Animal_Detector.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Animal/Animal_Communicator.h"

// Exposes the link from a touched collider to its animal for authored content.
WK_REGISTER(Animal_Detector, Component) {
  t.Field("_Animal_Communicator", &Animal_Detector::_Animal_Communicator);
}
