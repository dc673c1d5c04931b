// Graphic: registration of the shared colour field.
#include "Engine/UI/Graphic.h"

#include "Engine/Reflect/Registry.h"
#include "Engine/UI/UISystem.h"

WK_REGISTER(Graphic, Component) { t.Field("color", &Graphic::color); }

Graphic::Graphic() { UISystem::NoteStructureChange(); }
Graphic::~Graphic() { UISystem::NoteStructureChange(); }
