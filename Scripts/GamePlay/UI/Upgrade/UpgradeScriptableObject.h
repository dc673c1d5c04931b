// One upgrade line: its price per level step (decimal text), the currency it is paid in, and
// the saved level record "Upgrade<container><Id>" of the owner it was prepared for.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Engine/Reflect/Asset.h"
#include "GameData/GameData.h"

class Currency_Data_ScriptableObject;
class GameSetting_ScriptableObject;

class UpgradeScriptableObject : public ScriptableObject {
 public:
  // The saved record for container `ExternalId`, created at level 0 when there is none.
  // No record without the settings reference (logged as an error).
  virtual std::optional<::Upgrade> SetData(int ExternalId);
  // Extra reaction of an upgrade kind to being bought.
  virtual void Reward() {}
  // The saved record, created on the spot when it is missing.
  std::optional<::Upgrade> GetUpgrade(int ExternalId);

  // Number of level steps (the maximum level).
  int LevelCount() const { return static_cast<int>(prices.size()); }
  // The price of going from `level` to `level + 1`; infinite for a level at or past the
  // maximum or a price text that is not a number, so it is never affordable.
  double PriceAt(int level) const;
  // Whether `text` is an authored price the game can use (decimal digits up to MaxBalance).
  static bool PriceText(const std::string& text);
  // The saved record when it is good and within the price list; none otherwise.
  std::optional<::Upgrade> Saved(int ExternalId) const;

  int Id = 1;
  int _ExternalId = 1;
  ::Upgrade defaultUpgrade;
  std::vector<std::string> prices;
  Currency_Data_ScriptableObject* Currency = nullptr;
  GameSetting_ScriptableObject* gameSetting = nullptr;
};
