// The park's return paths, served as Environment.Get_ReturnPath: a random one of them each time.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"
#include "GamePlay/Environment Info/Path_Info.h"

class Environment_Communicator;

class Environment_Info : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  // The waypoints of a uniformly random return path; none when there is no path.
  virtual const std::vector<Path_Info*>* Get_ReturnPath();

  std::vector<DoublePath_Info> _ReturnPath;
  Environment_Communicator* _EnvironmentCommunicator = nullptr;
};
