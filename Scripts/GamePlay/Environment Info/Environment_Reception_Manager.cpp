// Environment_Reception_Manager.
#include "GamePlay/Environment Info/Environment_Reception_Manager.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Environment Info/Environment_Info.h"

// Registers the component and exposes its link to the park's Environment_Info as a field.
WK_REGISTER(Environment_Reception_Manager, Component) {
  t.Field("_EnvironmentInfo", &Environment_Reception_Manager::_EnvironmentInfo);
}
