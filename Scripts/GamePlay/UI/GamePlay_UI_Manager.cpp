// Registration of GamePlay_UI_Manager.
#include "GamePlay/UI/GamePlay_UI_Manager.h"

#include "Engine/Reflect/Registry.h"

// Registers the HUD's root component under Timer_Update, without any fields.
WK_REGISTER(GamePlay_UI_Manager, Timer_Update) {}
