// One prop kind (tree, stone, fibre plant): its tool id, hit-flash and normal materials,
// sounds, the currency it yields and its regrowth time. The three kinds own their balance.
#pragma once

#include "Engine/Reflect/Asset.h"

class Material;
class Prop_Sound_Data_ScriptableObject;
class Currency_Data_ScriptableObject;

class Prop_Data_ScriptableObject : public ScriptableObject {
 public:
  // The saved total of this kind's resource (base: 1).
  virtual double GetTotal() { return 1; }
  // Adds harvested units to the saved total (base: nothing).
  virtual void Add_SaveData(int /*value*/) {}

  int Id = 0;
  Material* Cut_Material = nullptr;
  Material* Original_Material = nullptr;
  Prop_Sound_Data_ScriptableObject* Sound = nullptr;
  Currency_Data_ScriptableObject* Data = nullptr;
  float Regrow_Time = 10;
};

class Tree_Prop_Data_ScriptableObject : public Prop_Data_ScriptableObject {
 public:
  double GetTotal() override;
  void Add_SaveData(int value) override;
};

class Stone_Prop_Data_ScriptableObject : public Prop_Data_ScriptableObject {
 public:
  double GetTotal() override;
  void Add_SaveData(int value) override;
};

class Fiber_Prop_Data_ScriptableObject : public Prop_Data_ScriptableObject {
 public:
  double GetTotal() override;
  void Add_SaveData(int value) override;
};
