// Attack_Animal_Animator_Event_Handler.
#include "GamePlay/Animal/Attack_Animal_Animator_Event_Handler.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Animal/Animal_Communicator.h"
#include "GamePlay/Animal/Intelligence/Attack_Animal_Intelligence.h"

// Turns the attack animation's event into damage. Start finds the animal's intelligence once, and
// Attack forwards each event to its Make_Damage.
WK_REGISTER(Attack_Animal_Animator_Event_Handler, Animal_Animator_Event_Handler) {
  t.Operation("Attack", &Attack_Animal_Animator_Event_Handler::Attack);
}

// The cast gives null when the intelligence is of another kind, and Attack then does nothing.
void Attack_Animal_Animator_Event_Handler::Start() {
  if (_Animal_Communicator)
    _Attack_Animal_Intelligence =
        dynamic_cast<Attack_Animal_Intelligence*>(_Animal_Communicator->Pub_AnimalIntelligence);
}

void Attack_Animal_Animator_Event_Handler::Attack() {
  if (_Attack_Animal_Intelligence) _Attack_Animal_Intelligence->Make_Damage();
}
