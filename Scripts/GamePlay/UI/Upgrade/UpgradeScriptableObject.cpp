// UpgradeScriptableObject: preparing and reading the saved level, and prices.
#include "GamePlay/UI/Upgrade/UpgradeScriptableObject.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "Engine/Core/FloatText.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflect/Registry.h"
#include "GamePlay/Currency/Currency_Data_ScriptableObject.h"
#include "GameSetting_ScriptableObject.h"
#include "Logs.h"

WK_REGISTER(UpgradeScriptableObject, ScriptableObject) {
  t.Field("Id", &UpgradeScriptableObject::Id);
  t.Field("_ExternalId", &UpgradeScriptableObject::_ExternalId);
  t.Field("defaultUpgrade", &UpgradeScriptableObject::defaultUpgrade);
  t.Field("prices", &UpgradeScriptableObject::prices);
  t.Field("Currency", &UpgradeScriptableObject::Currency);
  t.Field("gameSetting", &UpgradeScriptableObject::gameSetting);
}

std::optional<::Upgrade> UpgradeScriptableObject::Saved(int ExternalId) const {
  std::optional<::Upgrade> saved = GameData::GetUpgrade(ExternalId, Id);
  // A level past the price list was never bought: the record is damaged, not maxed.
  if (saved && saved->index > LevelCount()) {
    GameData::ReportDamaged(
        GameData::UpgradeKey(ExternalId, Id),
        "index " + std::to_string(saved->index) + " is past the " + std::to_string(LevelCount()) + " prices");
    return std::nullopt;
  }
  return saved;
}

std::optional<::Upgrade> UpgradeScriptableObject::SetData(int ExternalId) {
  _ExternalId = ExternalId;
  if (!gameSetting) {
    Log::Error("UpgradeScriptableObject gamesetting is null");
    return std::nullopt;
  }
  if (std::optional<::Upgrade> saved = Saved(ExternalId)) return saved;
  defaultUpgrade.index = 0;
  ::Upgrade fresh;
  fresh.index = defaultUpgrade.index;
  GameData::SetUpgrade(ExternalId, Id, fresh);
  return fresh;
}

std::optional<::Upgrade> UpgradeScriptableObject::GetUpgrade(int ExternalId) {
  if (std::optional<::Upgrade> saved = Saved(ExternalId)) return saved;
  Logs::Print("null " + std::to_string(ExternalId) + " " + std::to_string(Id));
  return SetData(ExternalId);
}

double UpgradeScriptableObject::PriceAt(int level) const {
  constexpr double never = std::numeric_limits<double>::infinity();
  if (level < 0 || level >= LevelCount()) return never;
  const std::string& text = prices[static_cast<size_t>(level)];
  double value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = FloatText::FromChars(begin, end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return never;
  return value;
}
