// GameData over the settings store, with the record serializer and damaged-data fallbacks.
#include "GameData/GameData.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <unordered_map>

#include "Engine/Core/FloatText.h"
#include "Engine/Core/Log.h"
#include "Engine/Storage/JsonRecord.h"
#include "Engine/Storage/SettingsStore.h"

WK_REGISTER(Upgrade, void) {
  t.Field("index", &Upgrade::index);
}
WK_REGISTER(Environment_Cash_Counter_SaveData, void) {
  t.Field("Cash", &Environment_Cash_Counter_SaveData::Cash);
}
WK_REGISTER(Animal_Capture_Place_SaveData, void) {
  t.Field("CaptureCount", &Animal_Capture_Place_SaveData::CaptureCount);
  t.Field("TotalCaptureCount", &Animal_Capture_Place_SaveData::TotalCaptureCount);
}
WK_REGISTER(Looked_Data, void) {
  t.Field("_CurrencyId", &Looked_Data::_CurrencyId);
  t.Field("_RemainingPrice", &Looked_Data::_RemainingPrice);
}
WK_REGISTER(Looked_Data_Array, void) {
  t.Field("_Array", &Looked_Data_Array::_Array);
  t.Field("Locked", &Looked_Data_Array::Locked);
}

const Environment_Cash_Counter_GameData GameData::Environment_Cash_Counter;
const Animal_CapturePlace_GameData GameData::Animal_CapturePlace;
const Locked_Handler_GameData GameData::LockedData;

namespace {

SettingsStore* Store() {
  SettingsStore* s = SettingsStore::Current();
  if (!s) Log::Error("no settings store is open; progress is not saved");
  return s;
}

// Parsed records (some are read every frame: an upgrade level, a cage's count), kept so that
// reading one again parses nothing. They hold while the store is at the revision they were
// read at; a value set by anyone else (another part of the game, a test writing the store
// directly, another store) drops them all. Values set through this file keep them, minus the
// record written, which is read afresh once.
uint64_t gSavedRecordsRevision = 0;  // the store revision the kept records agree with
uint64_t gSavedRecordsEpoch = 0;     // moves on whenever they must all be dropped

void SyncSavedRecords(const SettingsStore* s) {
  if (s->revision() == gSavedRecordsRevision) return;
  gSavedRecordsRevision = s->revision();
  ++gSavedRecordsEpoch;
}

template <class R>
struct SavedRecordCache {
  uint64_t epoch = 0;
  std::unordered_map<std::string, std::optional<R>> entries;
};

template <class R>
SavedRecordCache<R>& SavedRecordCacheOf(const SettingsStore* s) {
  static SavedRecordCache<R> cache;
  SyncSavedRecords(s);
  if (cache.epoch != gSavedRecordsEpoch) {
    cache.entries.clear();
    cache.epoch = gSavedRecordsEpoch;
  }
  return cache;
}

// A write made here: what was kept stays good if it was good before the write.
template <class Write>
void WriteKeepingSavedRecords(SettingsStore* s, Write write) {
  const bool current = s->revision() == gSavedRecordsRevision;
  write();
  if (current) gSavedRecordsRevision = s->revision();
}

void ReportDamaged(const std::string& key, const std::string& why) {
  GameData::ReportDamaged(key, why);
}

// A key made of a prefix and ids ("Animal_Capture_Place" 2 1), built in one reused buffer so
// that reading a value by its ids allocates nothing once the buffer has grown. The key is good
// until the next call.
std::string& SavedIdKeyBuffer() {
  static std::string key;
  return key;
}
void AppendSavedId(std::string& key, int id) {
  char digits[16];
  const auto r = std::to_chars(digits, digits + sizeof digits, id);
  key.append(digits, r.ptr);
}
const std::string& SavedIdKey(const std::string& prefix, int a) {
  std::string& key = SavedIdKeyBuffer();
  key.assign(prefix);
  AppendSavedId(key, a);
  return key;
}
const std::string& SavedIdKey(const std::string& prefix, int a, int b) {
  std::string& key = SavedIdKeyBuffer();
  key.assign(prefix);
  AppendSavedId(key, a);
  AppendSavedId(key, b);
  return key;
}

bool ParseDouble(const std::string& text, double* out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  double v = 0;
  auto [ptr, ec] = FloatText::FromChars(begin, end, v);
  if (ec != std::errc() || ptr != end || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

void SetBalance(const std::string& key, double value) {
  // Never store what the next read would call damaged.
  if (!(value >= 0)) value = 0;
  if (value > GameData::MaxBalance) value = GameData::MaxBalance;
  if (SettingsStore* s = Store())
    WriteKeepingSavedRecords(s, [&] { s->SetString(key, GameData::DoubleText(value)); });
}

std::string Shown(const std::string& text) {
  // Stored text can be anything; the warning shows a short, printable piece of it.
  std::string out;
  for (const char c : text.substr(0, 40)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
  return out;
}

double GetBalance(const std::string& key) {
  SettingsStore* s = Store();
  if (!s || !s->HasKey(key)) return 0;
  const std::string marker = "\x01";
  const std::string text = s->GetString(key, marker);
  if (text == marker) {
    ReportDamaged(key, "not stored as text");
    return 0;
  }
  double v = 0;
  if (!ParseDouble(text, &v)) {
    ReportDamaged(key, "\"" + Shown(text) + "\" is not a number");
    return 0;
  }
  if (v < 0 || v > GameData::MaxBalance) {
    ReportDamaged(key, "\"" + Shown(text) + "\" is out of range");
    return 0;
  }
  return v;
}

int GetInt(const std::string& key, int fallback, int lowest) {
  SettingsStore* s = Store();
  if (!s || !s->HasKey(key)) return fallback;
  int64_t v = 0;
  if (!s->GetInt64(key, &v)) {
    ReportDamaged(key, "not stored as an integer");
    return fallback;
  }
  if (v < lowest || v > INT32_MAX) {
    ReportDamaged(key, std::to_string(v) + " is out of range");
    return fallback;
  }
  return static_cast<int>(v);
}

void SetInt(const std::string& key, int value) {
  if (SettingsStore* s = Store()) WriteKeepingSavedRecords(s, [&] { s->SetInt(key, value); });
}

// The range of each record's members; an empty string when the record is in range.
bool Amount(double v) {
  return std::isfinite(v) && v >= 0 && v <= GameData::MaxBalance;
}
std::string OutOfRange(const ::Upgrade& r) {
  return r.index < 0 ? "index is below 0" : "";
}
std::string OutOfRange(const Environment_Cash_Counter_SaveData& r) {
  return Amount(r.Cash) ? "" : "Cash is out of range";
}
std::string OutOfRange(const Animal_Capture_Place_SaveData& r) {
  return r.CaptureCount < 0 || r.TotalCaptureCount < 0 ? "a count is below 0" : "";
}
std::string OutOfRange(const Looked_Data_Array& r) {
  for (const Looked_Data& d : r._Array)
    if (!Amount(d._RemainingPrice)) return "_RemainingPrice is out of range";
  return "";
}

template <class R>
void SetRecord(const std::string& key, const R& record) {
  SettingsStore* s = Store();
  if (!s) return;
  WriteKeepingSavedRecords(s, [&] { s->SetString(key, JsonRecord::ToJson(record)); });
  if constexpr (std::is_trivially_copyable_v<R>) {
    // The text holds the record exactly (doubles round-trip), so it is what a read would parse;
    // one out of range is read afresh and reported, as any stored one would be.
    SavedRecordCache<R>& cache = SavedRecordCacheOf<R>(s);
    auto it = cache.entries.find(key);
    if (!OutOfRange(record).empty()) {
      if (it != cache.entries.end()) cache.entries.erase(it);
    } else if (it != cache.entries.end()) {
      it->second = record;
    } else {
      cache.entries.emplace(key, record);
    }
  }
}

template <class R>
std::optional<R> ParseStoredRecord(SettingsStore* s, const std::string& key) {
  if (!s->HasKey(key)) return std::nullopt;
  const std::string marker = "\x01";
  const std::string text = s->GetString(key, marker);
  if (text == marker) {
    ReportDamaged(key, "not stored as text");
    return std::nullopt;
  }
  std::string error;
  std::optional<R> r = JsonRecord::FromJson<R>(text, &error);
  if (r) error = OutOfRange(*r);
  if (error.empty()) return r;
  ReportDamaged(key, error);
  return std::nullopt;
}

template <class R>
std::optional<R> ReadRecord(const std::string& key) {
  SettingsStore* s = Store();
  if (!s) return std::nullopt;
  if constexpr (std::is_trivially_copyable_v<R>) {
    SavedRecordCache<R>& cache = SavedRecordCacheOf<R>(s);
    if (auto it = cache.entries.find(key); it != cache.entries.end()) return it->second;
    std::optional<R> r = ParseStoredRecord<R>(s, key);
    cache.entries.emplace(key, r);
    return r;
  } else {
    return ParseStoredRecord<R>(s, key);
  }
}

template <class R>
R GetRecord(const std::string& key) {
  return ReadRecord<R>(key).value_or(R{});
}

// A damaged record counts as absent, so its owner starts from its own defaults and stores
// them, exactly as on a fresh install.
template <class R>
bool HasGoodRecord(const std::string& key) {
  return ReadRecord<R>(key).has_value();
}

}  // namespace

void GameData::ReportDamaged(const std::string& key, const std::string& why) {
  // One warning per damaged value: it is kept aside once and reported then.
  SettingsStore* s = SettingsStore::Current();
  if (s && s->Quarantine(key, why))
    Log::Warning("saved data '%s' is damaged (%s); using its default", key.c_str(), why.c_str());
}

std::string GameData::DoubleText(double value) {
  char buf[64];
  const bool plain = std::isfinite(value) && std::fabs(value) < 1e15;
  auto res = plain ? FloatText::ToCharsFixed(buf, buf + sizeof buf, value)
                   : FloatText::ToChars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

void GameData::Set_Currency(double value) {
  SetBalance(Currency, value);
}
double GameData::Get_Currency() {
  return GetBalance(Currency);
}
void GameData::Set_Fiber(double value) {
  SetBalance(Fiber, value);
}
double GameData::Get_Fiber() {
  return GetBalance(Fiber);
}
void GameData::Set_Stone(double value) {
  SetBalance(Stone, value);
}
double GameData::Get_Stone() {
  return GetBalance(Stone);
}
void GameData::Set_Wood(double value) {
  SetBalance(Wood, value);
}
double GameData::Get_Wood() {
  return GetBalance(Wood);
}

void GameData::Set_Animal(int Id, int value) {
  SetInt(SavedIdKey(Animal, Id), value);
}
int GameData::Get_Animal(int Id) {
  return GetInt(SavedIdKey(Animal, Id), 0, 0);
}

std::string GameData::UpgradeKey(int EnvId, int id) {
  return GameData::Upgrade + std::to_string(EnvId) + std::to_string(id);
}
bool GameData::IsUpgradeSet(int EnvId, int id) {
  return HasGoodRecord<::Upgrade>(SavedIdKey(GameData::Upgrade, EnvId, id));
}
void GameData::SetUpgrade(int EnvId, int id, const ::Upgrade& LR) {
  SetRecord(UpgradeKey(EnvId, id), LR);
}
std::optional<::Upgrade> GameData::GetUpgrade(int EnvId, int id) {
  return ReadRecord<::Upgrade>(SavedIdKey(GameData::Upgrade, EnvId, id));
}

void GameData::Set_Level(int level) {
  SetInt(Level, level);
}
int GameData::Get_Level() {
  return GetInt(Level, 1, 1);
}
void GameData::Set_Xp(int level) {
  SetInt(Xp, level);
}
int GameData::Get_Xp() {
  return GetInt(Xp, 0, 0);
}
void GameData::Set_Tutorial(int value) {
  SetInt(Tutorial, value);
}
int GameData::Get_Tutorial() {
  return GetInt(Tutorial, 0, 0);
}
void GameData::Set_Progression(int l) {
  SetInt(Progression, l);
}
int GameData::Get_Progression() {
  return GetInt(Progression, 0, 0);
}

bool Environment_Cash_Counter_GameData::HasKey_Data() const {
  return HasGoodRecord<Environment_Cash_Counter_SaveData>(EnvironmentCashCounter);
}
Environment_Cash_Counter_SaveData Environment_Cash_Counter_GameData::GetData() const {
  return GetRecord<Environment_Cash_Counter_SaveData>(EnvironmentCashCounter);
}
void Environment_Cash_Counter_GameData::SetData(const Environment_Cash_Counter_SaveData& LR) const {
  SetRecord(EnvironmentCashCounter, LR);
}

bool Animal_CapturePlace_GameData::HasKey_AnimalCapturePlace(int Id, int Id2) const {
  return HasGoodRecord<Animal_Capture_Place_SaveData>(SavedIdKey(Animal_CapturePlace, Id, Id2));
}
Animal_Capture_Place_SaveData Animal_CapturePlace_GameData::Get_AnimalCapturePlace(int Id, int Id2) const {
  return GetRecord<Animal_Capture_Place_SaveData>(SavedIdKey(Animal_CapturePlace, Id, Id2));
}
void Animal_CapturePlace_GameData::Set_AnimalCapturePlace(int Id, int Id2,
                                                          const Animal_Capture_Place_SaveData& LR) const {
  SetRecord(SavedIdKey(Animal_CapturePlace, Id, Id2), LR);
}

bool Locked_Handler_GameData::HasKey_LockedData(int Id) const {
  return HasGoodRecord<Looked_Data_Array>(SavedIdKey(Locked_Status, Id));
}
Looked_Data_Array Locked_Handler_GameData::Get_LockedData(int Id) const {
  return GetRecord<Looked_Data_Array>(SavedIdKey(Locked_Status, Id));
}
void Locked_Handler_GameData::Set_LockedData(int Id, const Looked_Data_Array& LR) const {
  SetRecord(SavedIdKey(Locked_Status, Id), LR);
}
bool Locked_Handler_GameData::Get_Opened(int Id) const {
  const std::string& key = SavedIdKey(Locked_Opened, Id);
  SettingsStore* s = Store();
  if (!s || !s->HasKey(key)) return false;
  int64_t v = 0;
  if (s->GetInt64(key, &v) && (v == 0 || v == 1)) return v == 1;
  ReportDamaged(key, "neither 0 nor 1");
  return false;
}
void Locked_Handler_GameData::Set_Opened(int Id) const {
  SetInt(SavedIdKey(Locked_Opened, Id), 1);
}
void Locked_Handler_GameData::Clear_Opened(int Id) const {
  SetInt(SavedIdKey(Locked_Opened, Id), 0);
}
