// My_Vibration: a thin call into the engine's vibration service.
#include "Vibration/My_Vibration.h"

#include "Engine/Services/Vibration.h"

void My_Vibration::Vibrate_It(int64_t strength) { Vibration::Vibrate(strength); }
