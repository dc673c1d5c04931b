// Registration of Deer_Animal_Movement.
#include "GamePlay/Animal/Deer/Deer_Animal_Movement.h"

#include "Engine/Navigation/NavMesh_Agent.h"
#include "Engine/Reflect/Registry.h"

// Registers the type under its base; the empty body adds no fields.
WK_REGISTER(Deer_Animal_Movement, Animal_Movement) {}
