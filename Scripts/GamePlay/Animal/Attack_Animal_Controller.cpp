// Registration of Attack_Animal_Controller.
#include "GamePlay/Animal/Attack_Animal_Controller.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Reflect/Registry.h"

// Registers the type under its base; the empty body adds no fields.
WK_REGISTER(Attack_Animal_Controller, Animal_AnimatorController) {}
