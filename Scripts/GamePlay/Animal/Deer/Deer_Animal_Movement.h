// The deer's roaming: the common walk between waypoints, as its own kind for the template.
#pragma once

#include "GamePlay/Animal/Animal_Movement.h"

class Deer_Animal_Movement : public Animal_Movement {};
