// LevelLockUI.
#include "GamePlay/Locked/Level Lock/LevelLockUI.h"

#include <string>

#include "Engine/Reflect/Registry.h"
#include "Engine/Render/TextMesh.h"

// Writes the sign's text from the level that Level_Locked_Handler passes in at its Start.
WK_REGISTER(LevelLockUI, Component) {
  t.Field("_LvlText", &LevelLockUI::_LvlText);
}

void LevelLockUI::Initialization(int lvl) {
  if (_LvlText) _LvlText->SetText("Lvl " + std::to_string(lvl));
}
