// Fuzz target: the readers of saved values and records, on any text a damaged store can hold.
//
// The first byte picks the saved key, the rest is its stored text. Every reader of that key
// runs; a record read from text is written back and must read back the same. A damaged value
// may be refused (default, one warning); a crash, an exception or a record that does not
// survive its own round trip is a fault.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Storage/JsonRecord.h"
#include "Engine/Storage/SettingsStore.h"
#include "GameData/GameData.h"

namespace {

std::unique_ptr<SettingsStore> g_store;
std::string g_dir;

// A record read from text survives being written and read again, member for member.
template <class R, class Same>
void RoundTrip(const std::string& text, Same same) {
  std::string error;
  const std::optional<R> a = JsonRecord::FromJson<R>(text, &error);
  if (!a) return;
  const std::string written = JsonRecord::ToJson(*a);
  const std::optional<R> b = JsonRecord::FromJson<R>(written, &error);
  if (!b || !same(*a, *b)) {
    std::fprintf(stderr, "record does not survive its round trip: %s -> %s (%s)\n", text.c_str(),
                 written.c_str(), error.c_str());
    std::abort();
  }
}

bool SameLock(const Looked_Data_Array& a, const Looked_Data_Array& b) {
  if (a.Locked != b.Locked || a._Array.size() != b._Array.size()) return false;
  for (size_t i = 0; i < a._Array.size(); ++i)
    if (a._Array[i]._CurrencyId != b._Array[i]._CurrencyId ||
        a._Array[i]._RemainingPrice != b._Array[i]._RemainingPrice)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::SetQuiet(true);
  Log::SetSink([](const std::string&, const std::string&) {});
  char tmpl[] = "/tmp/wk-fuzz-records-XXXXXX";
  if (!mkdtemp(tmpl)) std::abort();
  g_dir = tmpl;
  g_store = std::make_unique<SettingsStore>(g_dir + "/fuzz.db");
  SettingsStore::SetCurrent(g_store.get());
  std::atexit([] {
    SettingsStore::SetCurrent(nullptr);
    g_store.reset();
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  SettingsStore& s = *g_store;
  switch (data[0] % 6) {
    case 0:
      s.SetString(GameData::Currency, text);
      (void)GameData::Get_Currency();
      break;
    case 1:
      s.SetString(GameData::Xp, text);
      (void)GameData::Get_Xp();
      break;
    case 2:
      s.SetString(GameData::Upgrade + "00", text);
      (void)GameData::IsUpgradeSet(0, 0);
      (void)GameData::GetUpgrade(0, 0);
      RoundTrip<Upgrade>(text, [](const Upgrade& a, const Upgrade& b) { return a.index == b.index; });
      break;
    case 3:
      s.SetString(GameData::LockedData.Locked_Status + "0", text);
      (void)GameData::LockedData.HasKey_LockedData(0);
      (void)GameData::LockedData.Get_LockedData(0);
      RoundTrip<Looked_Data_Array>(text, SameLock);
      break;
    case 4:
      s.SetString(GameData::Environment_Cash_Counter.EnvironmentCashCounter, text);
      (void)GameData::Environment_Cash_Counter.HasKey_Data();
      (void)GameData::Environment_Cash_Counter.GetData();
      RoundTrip<Environment_Cash_Counter_SaveData>(
          text, [](const Environment_Cash_Counter_SaveData& a, const Environment_Cash_Counter_SaveData& b) {
            return a.Cash == b.Cash;
          });
      break;
    case 5:
      s.SetString(GameData::Animal_CapturePlace.Animal_CapturePlace + "00", text);
      (void)GameData::Animal_CapturePlace.HasKey_AnimalCapturePlace(0, 0);
      (void)GameData::Animal_CapturePlace.Get_AnimalCapturePlace(0, 0);
      RoundTrip<Animal_Capture_Place_SaveData>(
          text, [](const Animal_Capture_Place_SaveData& a, const Animal_Capture_Place_SaveData& b) {
            return a.CaptureCount == b.CaptureCount && a.TotalCaptureCount == b.TotalCaptureCount;
          });
      break;
  }
  (void)s.Dump();  // the summary's view of whatever is stored
  return 0;
}
