// The balance log (--log FILE): one JSON line per second of game time with what a balance
// designer watches (balances, carried animals, cages, level and experience, open locks and
// areas, customers served) and what was bought in that second (lock payments, upgrades, cage
// steps, staff). It reads the scene and the saved data; it never changes the game.
//
// A line, members in this order:
//   {"t":12,"cash":40,"wood":3,"stone":0,"fibre":0,"level":1,"xp":5,"tutorial":3,
//    "tutorial_done":false,"carried":{"Rabbit":1},"cages":{"Rabbit":{"pets":0,"places":2,"open":true}},
//    "locks_open":2,"locks":8,"areas_open":2,"areas":10,"upgrades_left":31,"served":0,
//    "bought":[{"kind":"lock","name":"Locked_Wood","paid":{"Wood":10},"opened":true}]}
// "served" counts payouts at the cash counter (customers who reach it together pay as one);
// "areas" are the locks and the level gates; "upgrades_left" the steps still to buy on every
// board. In "bought", "kind" is lock, staff (the lock
// that hires the support staff), upgrade (the keeper's board) or cage (a cage's board);
// upgrades and cage steps carry "name", the new "level" and what they cost in "paid".
#pragma once

#include <cstdio>
#include <string>
#include <vector>

class World;
class Locked_Handler;
class Level_Locked_Handler;
class Animal_Capture_Place_Handler;
class Environment_Cash_Counter;
class UpgradeHandler;
class UpgradeScriptableObject;
class Tutorial_Manager;

class BalanceLog {
 public:
  explicit BalanceLog(World& world) : world_(world) {}
  ~BalanceLog();
  BalanceLog(const BalanceLog&) = delete;
  BalanceLog& operator=(const BalanceLog&) = delete;

  // Creates (or empties) the file, or writes through to a pipe or a device; false with the
  // reason in `error`.
  bool Open(const std::string& path, std::string* error);
  // Ends the file; a failure to finish it counts as a failed write.
  void Close();
  // After every frame: counts customers served, and writes a line for each whole game second
  // that has passed since the last one.
  void AfterFrame();
  int linesWritten() const { return lines_; }
  // The first failed write ("--log: cannot write F (reason)"), said in the log when it happened;
  // empty while every line has reached the file.
  const std::string& failure() const { return failure_; }
  int linesLost() const { return linesLost_; }

 private:
  struct LockSeen {
    Locked_Handler* lock;
    std::vector<double> remaining;
    bool open;
  };
  struct UpgradeSeen {
    UpgradeHandler* board;
    UpgradeScriptableObject* line;
    int containerId;
    int level;
  };
  void Scan();
  void WriteLine(long second);
  void Failed(int err);

  World& world_;
  std::FILE* file_ = nullptr;
  std::string scene_;
  std::vector<LockSeen> locks_;
  std::vector<Level_Locked_Handler*> gates_;
  std::vector<Animal_Capture_Place_Handler*> cages_;
  std::vector<UpgradeSeen> upgrades_;
  std::vector<Tutorial_Manager*> tutorials_;
  Environment_Cash_Counter* counter_ = nullptr;
  int framesSinceScan_ = 0;
  double counterCash_ = 0;
  long served_ = 0;
  long nextSecond_ = 1;
  int lines_ = 0;
  int linesLost_ = 0;
  std::string path_;
  std::string failure_;
};
