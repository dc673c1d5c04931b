// The HUD's root component; it carries no behaviour of its own.
#pragma once

#include "GamePlay/Timer_Update.h"

class GamePlay_UI_Manager : public Timer_Update {};
