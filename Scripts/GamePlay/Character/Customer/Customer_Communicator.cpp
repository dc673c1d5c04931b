// Customer_Communicator: one visit, from the pool to the pool.
#include "GamePlay/Character/Customer/Customer_Communicator.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Reflect/Registry.h"
#include "GamePlay/Animal/Animal_Data_ScriptableObject.h"
#include "GamePlay/Animal/Pet/Animal_Pet_Handler.h"
#include "GamePlay/Character/Customer/Customer_AnimatorController.h"
#include "GamePlay/Character/Customer/Customer_Movement.h"
#include "GamePlay/Character/Customer/Customer_Pet_Handler.h"
#include "GamePlay/Environment Info/Cage/Cage_Communicator.h"
#include "GamePlay/Environment Info/Cage/Cage_Customer_Handler.h"
#include "GameSetting_ScriptableObject.h"
#include "Static_Events.h"

// Runs a customer's visit as a chain of routes, each started on the movement component with the
// step to run on arrival. ReDirectPath can make BuyAnimal that step; its result is kept in
// _HappyReturn, and ReturnToOrgin then either hands the customer to the cash counter or starts the
// wait in the cage's queue. When the wait ends, Timer_Complete starts the route home, whose
// completion is RemoveMe.
WK_REGISTER(Customer_Communicator, Timer_Update) {
  t.Field("Pub_Customer_Movement", &Customer_Communicator::Pub_Customer_Movement);
  t.Field("Pub_Customer_AnimatorController", &Customer_Communicator::Pub_Customer_AnimatorController);
  t.Field("Pub_CustomerPetHandler", &Customer_Communicator::Pub_CustomerPetHandler);
  t.Field("Pub_AudioSource", &Customer_Communicator::Pub_AudioSource);
  t.Field("Pub_GameSetting", &Customer_Communicator::Pub_GameSetting);
}

void Customer_Communicator::ResetMe() {
  _Returning = false;
  _HappyReturn = false;
  animal_Pet_Handlers = nullptr;
  // A wait left running from the previous visit would otherwise send the reused customer home in
  // the middle of its new one.
  StopTimer();
  if (Pub_Customer_Movement) Pub_Customer_Movement->ResetMe();
  if (Pub_Customer_AnimatorController) Pub_Customer_AnimatorController->ResetMe();
  if (Pub_CustomerPetHandler) Pub_CustomerPetHandler->ResetMe();
}

void Customer_Communicator::InitializeAgent(const std::vector<Path_Info*>& m_waypoints,
                                            Pooling_Objects_Manager* pool, GameObject* target) {
  if (!m_waypoints.empty() && m_waypoints.front()) {
    Transform* start = m_waypoints.front()->transform();
    transform()->SetParent(start, true);
    transform()->SetPosition(start->position());
    transform()->SetRotation(start->rotation());
  }
  gameObject()->SetActive(true);
  // The reset has to come before the movement's InitializeAgent, since it rewinds the waypoint
  // index and empties the pet list that the new route reads for its queue spacing.
  ResetMe();
  Pub_Pooling_Objects_Manager = pool;
  // With neither target nor completion, the customer just turns to _TargetLocation at the end of
  // the arrival path and idles until another route is given.
  if (Pub_Customer_Movement) Pub_Customer_Movement->InitializeAgent(m_waypoints, nullptr, nullptr, Vec3(0));
  _Target = target;
}

void Customer_Communicator::ReDirectPath(bool m_BuyAnimal, const std::vector<Path_Info*>& m_waypoints,
                                         GameObject* target,
                                         std::function<void(Customer_Communicator*)> TargetFunc) {
  // A redirect after the purchase attempt would replace the route under way together with its
  // completion, so it is dropped.
  if (_Returning) return;
  if (Pub_Customer_Movement) {
    if (m_BuyAnimal)
      Pub_Customer_Movement->InitializeAgent(
          m_waypoints, target, [this](Customer_Communicator* cc) { BuyAnimal(cc); }, Vec3(0));
    else
      Pub_Customer_Movement->InitializeAgent(m_waypoints, target, std::move(TargetFunc), Vec3(0));
  }
  _Target = target;
}

void Customer_Communicator::BuyAnimal(Customer_Communicator* /*cc*/) {
  if (!_Target) return;
  StopTimer();
  if (Pub_CustomerPetHandler) {
    // This points at the pet handler's own list, so IsHappyReturn follows later changes to it,
    // while _HappyReturn keeps the outcome of this moment.
    animal_Pet_Handlers = &Pub_CustomerPetHandler->Handle_Pet(_Target);
    _HappyReturn = !animal_Pet_Handlers->empty();
  } else {
    _HappyReturn = false;
  }
  ReturnToOrgin();
}

void Customer_Communicator::ReturnToOrgin() {
  // Set before the counter event is raised, so whatever that event calls already sees the customer
  // as returning.
  _Returning = true;
  if (_HappyReturn) {
    Static_Events::Environment.Environment_Cash_Counter.TowardsCashCount(this);
    return;
  }
  SetTimer(30);
  if (_Target)
    if (auto* cage = _Target->GetComponent<Cage_Communicator>())
      if (cage->Pub_Cage_Customer_Handler) cage->Pub_Cage_Customer_Handler->AddCustomer(this);
}

// Works after the route home has started because that route clears only the movement's target;
// _Target here still names the cage.
void Customer_Communicator::LeaveCageQueue() {
  if (_Target)
    if (auto* cage = _Target->GetComponent<Cage_Communicator>())
      if (cage->Pub_Cage_Customer_Handler) cage->Pub_Cage_Customer_Handler->RemoveCustomer(this);
}

void Customer_Communicator::Timer_Complete() {
  if (Pub_Customer_Movement) {
    static const std::vector<Path_Info*> kNoPath;
    const std::vector<Path_Info*>* home = Static_Events::Environment.Get_ReturnPath();
    Pub_Customer_Movement->InitializeAgent(
        home ? *home : kNoPath, nullptr, [this](Customer_Communicator* cc) { RemoveMe(cc); }, Vec3(0));
  }
  LeaveCageQueue();
}

void Customer_Communicator::RemoveMe(Customer_Communicator* /*cc*/) {
  // Pets go first: the reset at the next visit only forgets the list and does not release what is
  // in it.
  if (Pub_CustomerPetHandler) Pub_CustomerPetHandler->Release_Animal();
  Static_Events::Customer.RemoveCustomer(gameObject(), Pub_Pooling_Objects_Manager);
}

// Led pets priced 40 and 60 give 100; before a purchase attempt, or with no pets, the sum is 0.
double Customer_Communicator::GiveAnimalCurrency() const {
  double sum = 0;
  if (!animal_Pet_Handlers) return sum;
  for (const Animal_Pet_Handler* pet : *animal_Pet_Handlers)
    if (pet && pet->_AnimalData) sum += pet->_AnimalData->GivePrice();
  return sum;
}
