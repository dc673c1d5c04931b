// Currency asset base: registration and the shared balance rules.
#include "GamePlay/Currency/Currency_Data_ScriptableObject.h"

#include <algorithm>

#include "Engine/Reflect/Registry.h"
#include "Engine/UI/Sprite.h"
#include "Sound/Cash_Currency_SoundData_ScriptableObject.h"

// Registers the fields common to the currency assets and holds the arithmetic for changing a
// balance. Derived currencies pass in their own getter and setter, so the rules stay in one place.
WK_REGISTER(Currency_Data_ScriptableObject, ScriptableObject) {
  t.Field("Id", &Currency_Data_ScriptableObject::Id);
  t.Field("Pub_Big_Currency_Sprite", &Currency_Data_ScriptableObject::Pub_Big_Currency_Sprite);
  t.Field("Pub_Small_Currency_Sprite", &Currency_Data_ScriptableObject::Pub_Small_Currency_Sprite);
  t.Field("SoundData", &Currency_Data_ScriptableObject::SoundData);
}

void Currency_Data_ScriptableObject::AddTo(BalanceGet get, BalanceSet set, double amount) {
  set(get() + amount);
}

// Floors at zero: with 30 stored, removing 50 writes 0 and the shortfall is not reported.
void Currency_Data_ScriptableObject::RemoveFrom(BalanceGet get, BalanceSet set, double amount) {
  set(std::max(get() - amount, 0.0));
}
