// My_Vibration: a thin call into the engine's vibration service, silent while the player has
// switched vibration off.
#include "Vibration/My_Vibration.h"

#include "Engine/Services/Vibration.h"
#include "GamePlay/UI/Settings_Panel.h"

void My_Vibration::Vibrate_It(int64_t strength) {
  if (!Settings_Panel::VibrationOn()) return;
  Vibration::Vibrate(strength);
}
