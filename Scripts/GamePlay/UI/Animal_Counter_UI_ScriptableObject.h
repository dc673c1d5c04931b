// A sound catalogue kind for the animal panels; it holds no clips of its own.
#pragma once

#include "Sound/Sound_ScriptableObject.h"

class Animal_Counter_UI_ScriptableObject : public Sound_ScriptableObject {};
