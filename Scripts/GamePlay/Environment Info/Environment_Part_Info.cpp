// Environment_Part_Info.
#include "GamePlay/Environment Info/Environment_Part_Info.h"

#include "Engine/Reflect/Registry.h"

// Makes the marker component known to the registry, without any fields.
WK_REGISTER(Environment_Part_Info, Component) {}
