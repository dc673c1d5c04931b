// How an animal senses the keeper: sensing zones around it report the keeper's body ("Player");
// an animal standing without a waypoint then runs off to a new one.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"

class Generic_Trigger_Enter;
class Animal_Communicator;
class GameSetting_ScriptableObject;
class AudioSource;

class Animal_Intelligence : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  virtual void _OnTriggerEnter(GameObject* other);
  virtual void _OnTriggerExit(GameObject* other);
  // True when `o` is this animal's body (the object of its health component).
  virtual bool OwnObject(GameObject* o);

  // Sensing zones on or off.
  void EnableDisable(bool value);
  void Death() { EnableDisable(false); }

  std::vector<Generic_Trigger_Enter*> _GenericTriggerEnters;
  Animal_Communicator* _AnimalCommunicator = nullptr;
  int length = 0;
  GameSetting_ScriptableObject* _GameSetting = nullptr;
  AudioSource* _AudioSource = nullptr;

 protected:
  bool IsAlive() const;
};
