// The four species' production managers: each serves its species' hub group (a wild animal
// and a pet for the cages) and starts the population one second after the game starts.
#pragma once

#include "GamePlay/Animal/Animal_Production_Manager.h"

struct Species_Events;

// Shared behaviour; `Group` picks the hub group served.
class Species_Production_Manager : public Animal_Production_Manager {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Timer_Complete() override { Spawn_Animal(); }

 protected:
  virtual Species_Events& Group() = 0;
};

class Deer_Production_Manager : public Species_Production_Manager {
 protected:
  Species_Events& Group() override;
};

class Elephant_Production_Manager : public Species_Production_Manager {
 protected:
  Species_Events& Group() override;
};

class Rabbit_Production_Manager : public Species_Production_Manager {
 public:
  void Awake() override;

 protected:
  Species_Events& Group() override;
};

class Tiger_Production_Manager : public Species_Production_Manager {
 protected:
  Species_Events& Group() override;
};
