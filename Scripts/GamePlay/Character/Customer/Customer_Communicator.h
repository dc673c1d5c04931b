// A park visitor: brought from a pool along an arrival path, sent to a cage at the entrance,
// takes a pet there (or waits up to 30 s in the cage's queue), pays at the cash counter and
// walks home. Holds the customer's parts; its own timer is the 30-second wait.
//
// A customer brought again from its pool starts with a clean outcome: ResetMe clears the
// happy flag as well, so a reused customer that finds no cage never walks to the counter.
#pragma once

#include <vector>

#include "GamePlay/Environment Info/Path_Info.h"
#include "GamePlay/Timer_Update.h"

class Animal_Pet_Handler;
class AudioSource;
class Customer_AnimatorController;
class Customer_Movement;
class Customer_Pet_Handler;
class GameSetting_ScriptableObject;
class Pooling_Objects_Manager;

class Customer_Communicator : public Timer_Update {
 public:
  // The wait at the cage ran out: walk home without a pet.
  void Timer_Complete() override;
  virtual void ResetMe();

  // Places the customer at the first point of `m_waypoints`, resets it and starts the walk.
  void InitializeAgent(const std::vector<Path_Info*>& m_waypoints, Pooling_Objects_Manager* pool,
                       GameObject* target);
  // A new route towards `target`; when `m_BuyAnimal`, the customer tries to buy on arrival.
  // Ignored once the customer is returning.
  void ReDirectPath(bool m_BuyAnimal, const std::vector<Path_Info*>& m_waypoints, GameObject* target,
                    std::function<void(Customer_Communicator*)> TargetFunc);
  void Set_Target(GameObject* target) { _Target = target; }
  // At the cage: take a pet if there is one, then leave the cage (to the counter or to wait).
  void BuyAnimal(Customer_Communicator* cc);
  void ReturnToOrgin();
  // End of the return path: the pets go back to their pool, the customer to its own.
  void RemoveMe(Customer_Communicator* cc);
  // What the led pets cost: each species' first price.
  double GiveAnimalCurrency() const;

  bool IsReturning() const { return _Returning; }
  bool IsHappyReturn() const { return animal_Pet_Handlers && !animal_Pet_Handlers->empty(); }
  GameObject* Target() const { return _Target; }

  Customer_Movement* Pub_Customer_Movement = nullptr;
  Customer_AnimatorController* Pub_Customer_AnimatorController = nullptr;
  Customer_Pet_Handler* Pub_CustomerPetHandler = nullptr;
  Pooling_Objects_Manager* Pub_Pooling_Objects_Manager = nullptr;
  AudioSource* Pub_AudioSource = nullptr;
  GameSetting_ScriptableObject* Pub_GameSetting = nullptr;
  GameObject* _Target = nullptr;
  // After a purchase attempt: the pet handler's own list of led pets.
  const std::vector<Animal_Pet_Handler*>* animal_Pet_Handlers = nullptr;
  bool _Returning = false;
  bool _HappyReturn = false;

 private:
  void LeaveCageQueue();
};
