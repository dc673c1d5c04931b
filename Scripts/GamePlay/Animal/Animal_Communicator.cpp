// Animal_Communicator.
#include "GamePlay/Animal/Animal_Communicator.h"

#include "Engine/Reflect/Registry.h"
#include "Engine/Tween/Tween.h"
#include "GamePlay/Animal/Animal_AnimatorController.h"
#include "GamePlay/Animal/Animal_Data_ScriptableObject.h"
#include "GamePlay/Animal/Animal_Direction_Head.h"
#include "GamePlay/Animal/Animal_HealthInfo.h"
#include "GamePlay/Animal/Animal_Intelligence.h"
#include "GamePlay/Animal/Animal_Movement.h"
#include "GamePlay/Animal/Animal_Production_Manager.h"
#include "GameSetting_ScriptableObject.h"
#include "Static_Events.h"
#include "Tags.h"

// Carries one animal through its pooled life and forwards requests to its linked parts, skipping
// those that are null. Intialize prepares it at each spawn, Death stops its behaviour, and Release
// starts the timer whose end, Timer_Complete, hands it back to the pool. The pool's manager is not
// registered as a field, because Intialize supplies it.
WK_REGISTER(Animal_Communicator, Timer_Update) {
  t.Field("Pub_AnimalMovement", &Animal_Communicator::Pub_AnimalMovement);
  t.Field("Pub_AnimalHealthInfo", &Animal_Communicator::Pub_AnimalHealthInfo);
  t.Field("Pub_AnimalAnimatorController", &Animal_Communicator::Pub_AnimalAnimatorController);
  t.Field("Pub_AnimalIntelligence", &Animal_Communicator::Pub_AnimalIntelligence);
  t.Field("Pub_AnimalDirectionHead", &Animal_Communicator::Pub_AnimalDirectionHead);
  t.Field("Pub_GameSetting", &Animal_Communicator::Pub_GameSetting);
  t.Field("Pub_AnimalData", &Animal_Communicator::Pub_AnimalData);
  t.Field("Pub_GunTarget", &Animal_Communicator::Pub_GunTarget);
  t.Field("Pub_RunningNature_Bool", &Animal_Communicator::Pub_RunningNature_Bool);
}

void Animal_Communicator::Intialize(Animal_Production_Manager* pools,
                                    Animal_Waypoint_Manager* animal_Waypoint_Manager) {
  Pub_Pooling_Objects_Manager = pools;
  if (Pub_AnimalHealthInfo) Pub_AnimalHealthInfo->ResetMe();
  // Undoes the tag that Death() left, since a pooled animal is used again.
  gameObject()->SetTag(Tags::Untagged);
  if (Pub_AnimalMovement) Pub_AnimalMovement->_Animal_Waypoint_Manager = animal_Waypoint_Manager;
  // Comes last, so that listeners meet an animal whose health, tag and waypoints are already set.
  Static_Events::Tutorial.AnimalSpawn(gameObject());
}

// Runs when the timer set by Release() ends. Tweens are paused and the darts released before the
// object goes back, so this cleanup is done by the time the pool has it.
void Animal_Communicator::Timer_Complete() {
  Tween::Pause(transform());
  if (Pub_AnimalHealthInfo) Pub_AnimalHealthInfo->Release_Darts();
  if (Pub_Pooling_Objects_Manager) Pub_Pooling_Objects_Manager->Release_Animal(gameObject());
}

// Does not start the return to the pool; that takes a separate Release(). The intelligence is
// switched off before the movement handles the death.
void Animal_Communicator::Death() {
  gameObject()->SetTag(Tags::Un);
  if (Pub_AnimalIntelligence) Pub_AnimalIntelligence->EnableDisable(false);
  if (Pub_AnimalMovement) Pub_AnimalMovement->Death();
}

// An animal without a health component counts as alive.
bool Animal_Communicator::IsDead() const {
  return Pub_AnimalHealthInfo && Pub_AnimalHealthInfo->IsDead();
}

void Animal_Communicator::Hit_Reaction() {
  if (Pub_AnimalDirectionHead) Pub_AnimalDirectionHead->Hit_Reaction();
}

void Animal_Communicator::FindTarget(bool Running) {
  if (Pub_AnimalMovement) Pub_AnimalMovement->FindTarget(Running);
}
