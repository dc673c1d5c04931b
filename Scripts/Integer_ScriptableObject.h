// An identity asset: two instances name the same kind (a weapon, a tutorial task) when their
// Id values are equal.
#pragma once

#include "Engine/Reflect/Asset.h"

class Integer_ScriptableObject : public ScriptableObject {
 public:
  int Id = 1;
};
