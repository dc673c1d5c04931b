// Environment_Info.
#include "GamePlay/Environment Info/Environment_Info.h"

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "GamePlay/Environment Info/Environment_Communicator.h"
#include "Static_Events.h"

// Hands out a random return path, both to direct callers such as the cash counter and through the
// Get_ReturnPath event while enabled.
WK_REGISTER(Environment_Info, Component) {
  t.Field("_ReturnPath", &Environment_Info::_ReturnPath);
  t.Field("_EnvironmentCommunicator", &Environment_Info::_EnvironmentCommunicator);
}

void Environment_Info::OnEnable() {
  Static_Events::Environment.Get_ReturnPath.Add(this, &Environment_Info::Get_ReturnPath);
}

void Environment_Info::OnDisable() {
  Static_Events::Environment.Get_ReturnPath.Remove(this, &Environment_Info::Get_ReturnPath);
}

const std::vector<Path_Info*>* Environment_Info::Get_ReturnPath() {
  if (_ReturnPath.empty()) return nullptr;
  // Points into _ReturnPath, so changing that vector's size invalidates pointers already handed
  // out.
  return &_ReturnPath[static_cast<size_t>(Random::Range(0, static_cast<int>(_ReturnPath.size())))].path_Infos;
}
