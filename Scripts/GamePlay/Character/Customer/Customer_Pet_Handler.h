// The pets a customer leads: taken from a cage on arrival, attached to the customer's anchor
// points, walked to the counter and released to their pool when the customer leaves.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"

class Animal_Capture_Place_Handler;
class Animal_Pet_Handler;
class Customer_Communicator;

class Customer_Pet_Handler : public Component {
 public:
  void Awake() override;
  virtual void ResetMe();
  // Tries to take the wanted number of pets from the cage object's capture place; plays the
  // buy or the disappointed sound. Returns the pets led.
  std::vector<Animal_Pet_Handler*>& Handle_Pet(GameObject* cage);
  // Every led pet back to its pool.
  void Release_Animal();
  // 1 walks the pets, anything else idles them.
  void PlayAnimation(int value);
  // How far behind the walker ahead this customer keeps in a queue.
  float Minimum_Distance() const;
  GameObject* GetPosition() const;

  Customer_Communicator* _CustomerCommunicator = nullptr;
  Vec3 _ZeroVector{0, 0, 0};
  Vec3 _tempVector{0, 0, 0};
  std::vector<GameObject*> _PetsPositions;
  std::vector<GameObject*> _PositionsQueue;  // a queue read from _QueueHead
  Animal_Capture_Place_Handler* animal_Capture_Place_Handler = nullptr;
  std::vector<Animal_Pet_Handler*> animal_Pet_Handlers;
  Animal_Pet_Handler* animal_Pet = nullptr;
  int _NumberOfPets = 1;
  int _CurrentNumberOfPets = 1;

 private:
  // Gives a led pet its body, or takes it away again.
  static void Lead(Animal_Pet_Handler* pet, bool on);
  size_t _QueueHead = 0;
};
