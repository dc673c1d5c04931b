// Level_Xp_Data_ScriptableObject.
#include "GamePlay/Level/Level_Xp_Data_ScriptableObject.h"

#include <algorithm>

#include "Engine/Reflect/Registry.h"
#include "GameData/GameData.h"

// Holds the experience table and looks up the points a level needs; an empty table fails the load
// check, and levels outside the table are held to its ends.
WK_REGISTER(Level_Xp_Data_Array, void) {
  t.Field("XP", &Level_Xp_Data_Array::XP).Range(1, GameData::MaxPoints);
}

WK_REGISTER(Level_Xp_Data_ScriptableObject, ScriptableObject) {
  t.Field("_Level_Xp_Data_Array", &Level_Xp_Data_ScriptableObject::_Level_Xp_Data_Array);
  t.Check([](const Level_Xp_Data_ScriptableObject& table, LoadContext& ctx) {
    if (!table._Level_Xp_Data_Array.empty()) return;
    ctx.PushField("_Level_Xp_Data_Array");
    ctx.Fail("needs at least one level");
  });
}

int Level_Xp_Data_ScriptableObject::Threshold(int level) const {
  // Has to come first: with no entries last would be -1, below the lower bound given to
  // std::clamp.
  if (_Level_Xp_Data_Array.empty()) return 0;
  const int last = static_cast<int>(_Level_Xp_Data_Array.size()) - 1;
  // With five entries, level 1 reads entry 0, level 9 is held to entry 4 and level 0 to entry 0.
  const int index = std::clamp(level - 1, 0, last);
  return _Level_Xp_Data_Array[static_cast<size_t>(index)].XP;
}
