// Registration of the customers' sound catalogue.
#include "Sound/Customer_SoundsData_ScriptableObject.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Reflect/Registry.h"

// Registers two single clips, so each of the two customer events has one fixed sound instead of a
// random pick.
WK_REGISTER(Customer_SoundsData_ScriptableObject, Sound_ScriptableObject) {
  t.Field("BuySound", &Customer_SoundsData_ScriptableObject::BuySound);
  t.Field("DissapointedSound", &Customer_SoundsData_ScriptableObject::DissapointedSound);
}
