// Marks a scene object as a part of the park's installations; it carries no data.
#pragma once

#include "Engine/Core/Component.h"

class Environment_Part_Info : public Component {};
