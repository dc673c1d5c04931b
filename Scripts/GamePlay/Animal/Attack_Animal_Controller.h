// The animator driver of the fighting species; the same operations as every animal's.
#pragma once

#include "GamePlay/Animal/Animal_AnimatorController.h"

class Attack_Animal_Controller : public Animal_AnimatorController {};
