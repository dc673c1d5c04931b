// Graphic: registration of the shared colour field.
#include "Engine/UI/Graphic.h"

#include "Engine/Reflect/Registry.h"

WK_REGISTER(Graphic, Component) { t.Field("color", &Graphic::color); }
