// Animal_Data_ScriptableObject: registration and the carrying limit.
#include "GamePlay/Animal/Animal_Data_ScriptableObject.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/UI/Sprite.h"
#include "GameData/GameData.h"
#include "GamePlay/UI/Upgrade/UpgradePanelScriptableObject.h"
#include "GamePlay/UI/Upgrade/Upgrade_Data_Container_ScriptableObject.h"
#include "Integer_ScriptableObject.h"
#include "Sound/Animal_Sounds_ScriptableObject.h"

namespace {
// Highest upper end the load check accepts for the carrying range. Whole numbers this small are
// exact in a float, so the range survives the float arithmetic in MaximumCaptureLimit.
constexpr int kMostCarried = 10000;
}  // namespace

WK_REGISTER(Animal_Data_ScriptableObject, ScriptableObject) {
  t.Field("Id", &Animal_Data_ScriptableObject::Id);
  t.Field("MinMaxMaximumCaptureAllowed", &Animal_Data_ScriptableObject::MinMaxMaximumCaptureAllowed);
  t.Field("UpgradePanelData", &Animal_Data_ScriptableObject::UpgradePanelData);
  t.Field("UpgradeDataContainer", &Animal_Data_ScriptableObject::UpgradeDataContainer);
  t.Field("_WeaponData", &Animal_Data_ScriptableObject::_WeaponData);
  t.Field("Animal_Prefab", &Animal_Data_ScriptableObject::Animal_Prefab);
  t.Field("Pet_Prefab", &Animal_Data_ScriptableObject::Pet_Prefab);
  t.Field("Damage", &Animal_Data_ScriptableObject::Damage).Min(0);
  t.Field("Boost", &Animal_Data_ScriptableObject::Boost);
  t.Field("Full_Strength_Run_Speed", &Animal_Data_ScriptableObject::Full_Strength_Run_Speed).Min(0);
  t.Field("Full_Strength_Walkable_Speed", &Animal_Data_ScriptableObject::Full_Strength_Walkable_Speed).Min(0);
  t.Field("Injured_Run_Speed", &Animal_Data_ScriptableObject::Injured_Run_Speed).Min(0);
  t.Field("Injured_Walkable_Speed", &Animal_Data_ScriptableObject::Injured_Walkable_Speed).Min(0);
  t.Field("Icon", &Animal_Data_ScriptableObject::Icon);
  t.Field("_Prices", &Animal_Data_ScriptableObject::_Prices).Min(0);
  t.Field("_SoundData", &Animal_Data_ScriptableObject::_SoundData);
  t.Field("Pet_Distance_From_Customer", &Animal_Data_ScriptableObject::Pet_Distance_From_Customer).Min(0);
  t.Field("Line_Distance_From_Customer", &Animal_Data_ScriptableObject::Line_Distance_From_Customer).Min(0);
  t.Field("MaxHealth", &Animal_Data_ScriptableObject::MaxHealth).Min(0);
  // The carrying limit and a cage's base places come from this range; saved counts are checked
  // against it, so it must be a sane count from low to high.
  t.Check([](const Animal_Data_ScriptableObject& a, LoadContext& ctx) {
    const Vec2 r = a.MinMaxMaximumCaptureAllowed;
    // Written as the condition to accept, so a NaN in either member makes a comparison false and
    // falls through to the failure. {1, 10} and {3, 3} pass; {5, 3} fails on the order and {0,
    // 20000} on the upper bound.
    if (r.x >= 0 && r.y >= r.x && r.y <= kMostCarried) return;
    ctx.PushField("MinMaxMaximumCaptureAllowed");
    ctx.Fail("must be two counts from 0 to " + std::to_string(kMostCarried) +
             ", the first not above the second");
  });
}

// Interpolates between the two ends of the range by the share of levels bought. With a range of 1
// to 10, index 2 of 4 levels gives t = 0.5, then 1 + 0.5 * 9 = 5.5, rounded down to 5. If either
// upgrade asset is unset or no upgrade is saved, t stays 0 and the low end applies.
int Animal_Data_ScriptableObject::MaximumCaptureLimit() {
  float t = 0;
  if (UpgradePanelData && UpgradeDataContainer) {
    const int n = UpgradePanelData->LevelCount();
    const std::optional<::Upgrade> upgrade = UpgradePanelData->GetUpgrade(UpgradeDataContainer->Id);
    // The test on n prevents a division by zero for a panel without levels; the clamp keeps an
    // index past the last level from lifting the limit above the range.
    if (n > 0 && upgrade)
      t = std::clamp(static_cast<float>(upgrade->index) / static_cast<float>(n), 0.0f, 1.0f);
  }
  const Vec2 range = MinMaxMaximumCaptureAllowed;
  return static_cast<int>(std::floor(range.x + t * (range.y - range.x)));
}

void Animal_Data_ScriptableObject::CheckSavedCarried() {
  const int carried = GameData::Get_Animal(Id);
  // Never below 0, because the limit may be written back as the saved count and a negative count
  // would itself be read as damaged.
  const int limit = std::max(0, MaximumCaptureLimit());
  if (carried <= limit) return;
  // Reported before the write below: the report sets the stored value aside, and writing first
  // would leave only the corrected count to keep.
  GameData::ReportDamaged(
      GameData::Animal + std::to_string(Id),
      std::to_string(carried) + " is above the carrying limit of " + std::to_string(limit));
  GameData::Set_Animal(Id, limit);
}

bool Animal_Data_ScriptableObject::IsMax() {
  // Uses >= so that a count already above the limit also reads as full.
  return GameData::Get_Animal(Id) >= MaximumCaptureLimit();
}

double Animal_Data_ScriptableObject::GivePrice() const {
  // Only the first entry sets the price; later ones have no effect here.
  return _Prices.empty() ? 0.0 : _Prices[0];
}
