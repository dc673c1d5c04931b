// PointerHandler: a disabled handler gives up its presses at once.
#include "Engine/UI/PointerHandler.h"

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/UI/UISystem.h"

void PointerHandler::OnDisable() {
  if (UISystem* ui = world()->FindService<UISystem>()) ui->Forget(this);
}

WK_REGISTER(PointerHandler, Component) {}

PointerHandler::PointerHandler() { UISystem::NoteStructureChange(); }
PointerHandler::~PointerHandler() { UISystem::NoteStructureChange(); }
