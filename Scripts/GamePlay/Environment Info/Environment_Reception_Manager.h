// The park's reception desk: it only points at the park's installations.
#pragma once

#include "Engine/Core/Component.h"

class Environment_Info;

class Environment_Reception_Manager : public Component {
 public:
  Environment_Info* _EnvironmentInfo = nullptr;
};
