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

// Checks the authored prices, turns them into numbers on request, and keeps a saved level within
// the price list. GetUpgrade reads through Saved and falls back to SetData, which writes a level 0
// record whenever Saved yields nothing, so a damaged record is replaced just like a missing one.
// PriceText and PriceAt read the same text with the same parser, the first to judge it and the
// second to use it.
WK_REGISTER(UpgradeScriptableObject, ScriptableObject) {
  t.Field("Id", &UpgradeScriptableObject::Id);
  t.Field("_ExternalId", &UpgradeScriptableObject::_ExternalId);
  t.Field("defaultUpgrade", &UpgradeScriptableObject::defaultUpgrade);
  t.Field("prices", &UpgradeScriptableObject::prices);
  t.Field("Currency", &UpgradeScriptableObject::Currency);
  t.Field("gameSetting", &UpgradeScriptableObject::gameSetting);
  t.Check([](const UpgradeScriptableObject& u, LoadContext& ctx) {
    if (u.prices.empty()) {
      ctx.PushField("prices");
      ctx.Fail("needs at least one price");
    }
    for (size_t i = 0; i < u.prices.size(); ++i) {
      if (UpgradeScriptableObject::PriceText(u.prices[i])) continue;
      ctx.PushField("prices[" + std::to_string(i) + "]");
      ctx.Fail("\"" + u.prices[i].substr(0, 40) + "\" is not a price: write decimal digits, at most " +
               GameData::DoubleText(GameData::MaxBalance));
    }
  });
}

bool UpgradeScriptableObject::PriceText(const std::string& text) {
  // Plain digits with an optional fraction: the board shows the text itself, so a sign, an
  // exponent or spaces would show too, and the wallet could not hold more than MaxBalance.
  size_t digits = 0, point = std::string::npos;
  // A point counts only once and with a character on each side: "12.5" passes, while ".5", "5."
  // and "1.2.3" are refused.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      ++digits;
    } else if (text[i] == '.' && point == std::string::npos && i > 0 && i + 1 < text.size()) {
      point = i;
    } else {
      return false;
    }
  }
  // Only empty text gets here without a digit, since a lone point is refused in the loop.
  if (digits == 0) return false;
  double value = 0;
  auto [ptr, ec] = FloatText::FromChars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size() && value <= GameData::MaxBalance;
}

// With three prices, level 3 is the maximum and still accepted; level 4 is reported and treated as
// no record.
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
  // This test comes before the read, so without settings even a good record is not returned here,
  // although GetUpgrade would already have found it.
  if (!gameSetting) {
    Log::Error("UpgradeScriptableObject gamesetting is null");
    return std::nullopt;
  }
  if (std::optional<::Upgrade> saved = Saved(ExternalId)) return saved;
  // Only the index is carried over, so a new record starts at level 0 whatever level was authored
  // in defaultUpgrade.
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
  // With prices "10" and "25", level 0 costs 10, level 1 costs 25 and level 2 is infinite.
  // Negative levels must stop here, before the cast below makes them huge.
  if (level < 0 || level >= LevelCount()) return never;
  const std::string& text = prices[static_cast<size_t>(level)];
  double value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = FloatText::FromChars(begin, end, value);
  // Text read only in part, such as "10x", leaves ptr short of the end and counts as unaffordable.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return never;
  return value;
}
