// Upgrade_Transponder: the do-nothing base reaction.
#include "GamePlay/UI/Upgrade/Upgrade_Transponder.h"

#include "Engine/Reflect/Registry.h"

WK_REGISTER(Upgrade_Transponder, Component) {}

void Upgrade_Transponder::Upgrade(int /*id*/, int /*startindex*/, int /*index*/) {}
