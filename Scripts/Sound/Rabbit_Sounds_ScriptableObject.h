// The rabbit's sounds: only the shared animal ones.
#pragma once

#include "Sound/Animal_Sounds_ScriptableObject.h"

class Rabbit_Sounds_ScriptableObject : public Animal_Sounds_ScriptableObject {};
