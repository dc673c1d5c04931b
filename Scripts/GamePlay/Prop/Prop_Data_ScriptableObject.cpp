// Prop kinds and their saved resource totals.
#include "GamePlay/Prop/Prop_Data_ScriptableObject.h"

#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Material.h"
#include "GamePlay/Currency/Currency_Data_ScriptableObject.h"
#include "GamePlay/Prop/Prop_Sound_Data_ScriptableObject.h"
#include "GameData/GameData.h"

// Registers the prop kinds and ties the tree, stone and fibre kinds to their resource totals in
// GameData. Callers work through the base type, and the virtual GetTotal and Add_SaveData pick the
// right balance. The balance is not kept in the asset, so two assets of one kind share one total.
WK_REGISTER(Prop_Data_ScriptableObject, ScriptableObject) {
  t.Field("Id", &Prop_Data_ScriptableObject::Id);
  t.Field("Cut_Material", &Prop_Data_ScriptableObject::Cut_Material);
  t.Field("Original_Material", &Prop_Data_ScriptableObject::Original_Material);
  t.Field("Sound", &Prop_Data_ScriptableObject::Sound);
  t.Field("Data", &Prop_Data_ScriptableObject::Data);
  t.Field("Regrow_Time", &Prop_Data_ScriptableObject::Regrow_Time).Above(0);
}
// These kinds declare no fields of their own and differ from the base only in the two overrides.
WK_REGISTER(Tree_Prop_Data_ScriptableObject, Prop_Data_ScriptableObject) {}
WK_REGISTER(Stone_Prop_Data_ScriptableObject, Prop_Data_ScriptableObject) {}
WK_REGISTER(Fiber_Prop_Data_ScriptableObject, Prop_Data_ScriptableObject) {}

double Tree_Prop_Data_ScriptableObject::GetTotal() { return GameData::Get_Wood(); }
// Reads the total, adds and writes it back: 12 wood plus 3 stores 15.
void Tree_Prop_Data_ScriptableObject::Add_SaveData(int value) { GameData::Set_Wood(GameData::Get_Wood() + value); }
double Stone_Prop_Data_ScriptableObject::GetTotal() { return GameData::Get_Stone(); }
void Stone_Prop_Data_ScriptableObject::Add_SaveData(int value) { GameData::Set_Stone(GameData::Get_Stone() + value); }
double Fiber_Prop_Data_ScriptableObject::GetTotal() { return GameData::Get_Fiber(); }
void Fiber_Prop_Data_ScriptableObject::Add_SaveData(int value) { GameData::Set_Fiber(GameData::Get_Fiber() + value); }
