// Level_Xp_Data_ScriptableObject.
#include "GamePlay/Level/Level_Xp_Data_ScriptableObject.h"

#include <algorithm>

#include "Engine/Reflect/Registry.h"

// Turns a level counted from 1 into an index into the table, held within its ends.
WK_REGISTER(Level_Xp_Data_Array, void) {
  t.Field("XP", &Level_Xp_Data_Array::XP);
}

WK_REGISTER(Level_Xp_Data_ScriptableObject, ScriptableObject) {
  t.Field("_Level_Xp_Data_Array", &Level_Xp_Data_ScriptableObject::_Level_Xp_Data_Array);
}

int Level_Xp_Data_ScriptableObject::Threshold(int level) const {
  if (_Level_Xp_Data_Array.empty()) return 0;
  const int last = static_cast<int>(_Level_Xp_Data_Array.size()) - 1;
  // With three entries, level 3 reads index 2 and so does level 7; the empty check above keeps
  // last from being -1, a range clamp does not allow.
  const int index = std::clamp(level - 1, 0, last);
  return _Level_Xp_Data_Array[static_cast<size_t>(index)].XP;
}
