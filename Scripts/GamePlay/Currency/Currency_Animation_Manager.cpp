// Registration of Currency_Animation_Manager.
#include "GamePlay/Currency/Currency_Animation_Manager.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Currency/Currency_Data_ScriptableObject.h"

// Exposes one list of currency assets to the registry, so it can be filled as data.
WK_REGISTER(Currency_Animation_Manager, Component) {
  t.Field("_Currency_Data", &Currency_Animation_Manager::_Currency_Data);
}
