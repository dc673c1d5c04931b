// Every saved key of the game and its typed accessors over the settings store, plus the
// records stored as JSON. Nothing is cached: each Get reads the store, each Set writes it.
//
// Damaged saved data (a balance that does not parse, a record that is truncated or of the
// wrong shape, a value stored as another kind) never stops the game: the reader returns the
// key's default and logs one warning naming the key. The damaged text is copied aside into
// the store's `damaged` table, and the next write of that key replaces it with good data.
// A damaged record counts as absent (HasKey_ is false, GetUpgrade is none), so its owner
// starts from its defaults and stores them, as on a fresh install.
//
// A value is damaged too when it is out of its range: a balance or counter below 0, a balance
// above MaxBalance (past it a double no longer counts in ones), an integer that does not fit
// an int, a level below 1, a record member below 0. Owners check what needs their authored
// data (an upgrade level past its price list, a lock record against its prices).
#pragma once

#include <optional>
#include <string>
#include <vector>

// Records (members in this order are the stored format).
struct Upgrade {
  int index = 0;
};

struct Environment_Cash_Counter_SaveData {
  double Cash = 0;
};

struct Animal_Capture_Place_SaveData {
  int CaptureCount = 0;
  int TotalCaptureCount = 0;
};

struct Looked_Data {
  int _CurrencyId = 0;
  double _RemainingPrice = 0;
};

struct Looked_Data_Array {
  std::vector<Looked_Data> _Array;
  bool Locked = true;
};

class Environment_Cash_Counter_GameData {
 public:
  std::string EnvironmentCashCounter = "EnvironmentCashCounter";
  bool HasKey_Data() const;
  Environment_Cash_Counter_SaveData GetData() const;
  void SetData(const Environment_Cash_Counter_SaveData& LR) const;
};

class Animal_CapturePlace_GameData {
 public:
  std::string Animal_CapturePlace = "AnimalCapturePlace";
  bool HasKey_AnimalCapturePlace(int Id, int Id2) const;
  Animal_Capture_Place_SaveData Get_AnimalCapturePlace(int Id, int Id2) const;
  void Set_AnimalCapturePlace(int Id, int Id2, const Animal_Capture_Place_SaveData& LR) const;
};

class Locked_Handler_GameData {
 public:
  std::string Locked_Status = "Locked_Status";
  bool HasKey_LockedData(int Id) const;
  Looked_Data_Array Get_LockedData(int Id) const;
  void Set_LockedData(int Id, const Looked_Data_Array& LR) const;
  std::string Key(int Id) const { return Locked_Status + std::to_string(Id); }

  // A second, independent note that lock `Id` was bought open ("Locked_Opened<Id>" = 1),
  // written with the opening: a damaged record of an opened lock never locks it again. The
  // record decides whenever it can be read; a note it contradicts is set back to 0.
  std::string Locked_Opened = "Locked_Opened";
  bool Get_Opened(int Id) const;
  void Set_Opened(int Id) const;
  void Clear_Opened(int Id) const;
  std::string OpenedKey(int Id) const { return Locked_Opened + std::to_string(Id); }
};

class GameData {
 public:
  static inline const std::string Currency = "Currency";
  static inline const std::string Fiber = "Fiber";
  static inline const std::string Stone = "Stone";
  static inline const std::string Wood = "Wood";
  static inline const std::string Animal = "Animal";
  static inline const std::string Upgrade = "Upgrade";
  static inline const std::string Level = "Level";
  static inline const std::string Xp = "Xp";
  static inline const std::string Tutorial = "Tutorial";
  static inline const std::string Progression = "Progression";

  static const Environment_Cash_Counter_GameData Environment_Cash_Counter;
  static const Animal_CapturePlace_GameData Animal_CapturePlace;
  static const Locked_Handler_GameData LockedData;

  static void Set_Currency(double value);
  static double Get_Currency();
  static void Set_Fiber(double value);
  static double Get_Fiber();
  static void Set_Stone(double value);
  static double Get_Stone();
  static void Set_Wood(double value);
  static double Get_Wood();

  static void Set_Animal(int Id, int value);
  static int Get_Animal(int Id);

  static bool IsUpgradeSet(int EnvId, int id);
  static void SetUpgrade(int EnvId, int id, const ::Upgrade& LR);
  // None when the key is absent (or its record is damaged).
  static std::optional<::Upgrade> GetUpgrade(int EnvId, int id);

  static void Set_Level(int level);
  static int Get_Level();
  static void Set_Xp(int level);
  static int Get_Xp();
  static void Set_Tutorial(int value);
  static int Get_Tutorial();
  static void Set_Progression(int l);
  static int Get_Progression();

  // The default decimal text of a double: whole numbers below 10^15 as plain digits.
  static std::string DoubleText(double value);

  // Largest balance that is stored and read: 2^53, the last whole number a double counts to
  // in ones. A larger stored balance is damaged data; a larger sum is stored as this.
  static constexpr double MaxBalance = 9007199254740992.0;
  // Most points one lock may reward and one level may need (authored data is refused past it):
  // the saved points of a level stay below twice this, far from an int's range.
  static constexpr int MaxPoints = 1000000;
  // The key of upgrade `id` of container `EnvId`.
  static std::string UpgradeKey(int EnvId, int id);
  // Reports damaged saved data under `key`: one warning naming it, the value set aside once.
  // Owners call it when a value read well does not fit their authored data.
  static void ReportDamaged(const std::string& key, const std::string& why);
};
