// The experience table: entry i is the number of points needed to leave level i + 1. Levels
// beyond the table use its last entry.
#pragma once

#include <vector>

#include "Engine/Reflect/Asset.h"

struct Level_Xp_Data_Array {
  int XP = 0;
};

class Level_Xp_Data_ScriptableObject : public ScriptableObject {
 public:
  // Points needed to leave `level` (1 and up; lower levels read the first entry). An empty
  // table has no threshold and reads 0.
  int Threshold(int level) const;

  std::vector<Level_Xp_Data_Array> _Level_Xp_Data_Array;
};
