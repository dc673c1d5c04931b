// The balance log: the scene's locks, gates, cages and boards are read once per scene; a line
// is written once per game second (never within a frame's work).
#include "App/BalanceLog.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Engine/Core/FileWrite.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Reflect/Json.h"
#include "GameData/GameData.h"
#include "GamePlay/Animal/Animal_Data_ScriptableObject.h"
#include "GamePlay/Currency/Cash/Cash_Data_ScriptableObject.h"
#include "GamePlay/Currency/Fiber/Fiber_Currency_Data_ScriptableObject.h"
#include "GamePlay/Currency/Stone/Stone_Currency_Data_ScriptableObject.h"
#include "GamePlay/Currency/Wood/Wood_Currency_Data_ScriptableObject.h"
#include "GamePlay/Environment Info/Cage/Animal_Capture_Place_Handler.h"
#include "GamePlay/Environment Info/Cage/Cage_Communicator.h"
#include "GamePlay/Environment Info/Environment_Cash_Counter.h"
#include "GamePlay/Locked/Level Lock/Level_Locked_Handler.h"
#include "GamePlay/Locked/Locked_Data_ScriptableObject.h"
#include "GamePlay/Locked/Locked_Handler.h"
#include "GamePlay/Tutorial_Manager/Tutorial_Manager.h"
#include "GamePlay/UI/Upgrade/Cage_Upgrade_ScriptableObject.h"
#include "GamePlay/UI/Upgrade/UpgradeHandler.h"
#include "GamePlay/UI/Upgrade/UpgradePanelScriptableObject.h"
#include "GamePlay/UI/Upgrade/Upgrade_Data_Container_ScriptableObject.h"
#include "Tags.h"

namespace {

// Tells the currency by its data class through dynamic casts, so a null pointer fails each test
// and comes out as "Other". The result is used as a key in the "paid" objects.
const char* BalanceLogCurrencyName(const Currency_Data_ScriptableObject* c) {
  if (dynamic_cast<const Cash_Data_ScriptableObject*>(c)) return "Cash";
  if (dynamic_cast<const Wood_Currency_Data_ScriptableObject*>(c)) return "Wood";
  if (dynamic_cast<const Stone_Currency_Data_ScriptableObject*>(c)) return "Stone";
  if (dynamic_cast<const Fiber_Currency_Data_ScriptableObject*>(c)) return "Fibre";
  return "Other";
}

// "Cage_Rabbit" -> "Rabbit".
std::string BalanceLogSpecies(const Animal_Capture_Place_Handler* cage) {
  // Searching from position 0 with rfind makes this a prefix test: "Cage_" further along the name
  // doesn't count, and such a name is returned whole.
  const std::string& n = cage->gameObject()->name();
  return n.rfind("Cage_", 0) == 0 ? n.substr(5) : n;
}

// What is still to pay of the lock's i-th price; 0 for a lock without price data.
double BalanceLogRemaining(const Locked_Handler* lock, size_t i) {
  return lock->_LockedData ? lock->_LockedData->RemainingPrice(static_cast<int>(i)) : 0;
}

// Balances are whole in play; a fraction is kept to two places so the lines stay short.
double BalanceLogRounded(double v) {
  return std::round(v * 100.0) / 100.0;
}

// A gate has no paid state here: it counts as open as soon as the saved level reaches its unlock
// level, equality included.
bool BalanceLogGateOpen(const Level_Locked_Handler* gate) {
  return GameData::Get_Level() >= gate->_UnlockLevel;
}

}  // namespace

BalanceLog::~BalanceLog() {
  Close();
}

bool BalanceLog::Open(const std::string& path, std::string* error) {
  // Kept before the file is opened because Failed() quotes it in later messages.
  path_ = path;
  // Through OpenOutput: a pipe with no reader is refused instead of waited for.
  const int fd = OpenOutput(path);
  // On success the stream owns the descriptor, and fclose in Close() ends both. If fdopen fails,
  // the descriptor still has to be closed by hand below.
  file_ = fd < 0 ? nullptr : fdopen(fd, "w");
  if (!file_) {
    // Copied at once, since close() may overwrite errno before the message is built.
    const int e = errno;
    if (fd >= 0) close(fd);
    *error = "--log: cannot write " + path + " (" +
             (e == ENXIO ? "no process reads the pipe" : std::strerror(e)) + ")";
    return false;
  }
  return true;
}

void BalanceLog::Close() {
  if (!file_) return;
  // fclose writes out what is still buffered, so it can fail like any write. The stream is gone
  // either way, so the pointer is cleared and a second Close() does nothing.
  if (std::fclose(file_) != 0) Failed(errno);
  file_ = nullptr;
}

void BalanceLog::Failed(int err) {
  // Each failure is counted, but only the first is kept and logged, so a full disk doesn't fill
  // the log with one message per second.
  ++linesLost_;
  if (!failure_.empty()) return;
  failure_ = "--log: cannot write " + path_ + " (" + std::strerror(err) + ")";
  // AfterFrame() advances nextSecond_ before WriteLine() runs, so the line being written is one
  // behind: when second 12 fails, nextSecond_ is already 13.
  Log::Error("%s; the balance lines from second %ld on are lost", failure_.c_str(), nextSecond_ - 1);
}

// Rebuilds the lists for the current scene and takes the baselines that WriteLine() compares
// against. The pointers belong to the world. The served count and the next second aren't reset, so
// they run on across scenes.
void BalanceLog::Scan() {
  scene_ = world_.sceneName();
  locks_.clear();
  gates_.clear();
  cages_.clear();
  upgrades_.clear();
  tutorials_.clear();
  counter_ = nullptr;
  for (GameObject* o : world_.objects()) {
    if (o->isTemplate()) continue;
    for (const auto& c : o->components()) {
      Component* comp = c.get();
      if (auto* lock = dynamic_cast<Locked_Handler*>(comp)) {
        // The open state and remaining prices seen now are the starting point: what was paid
        // before the scan isn't reported as bought.
        LockSeen seen{lock, {}, !lock->IsLocked()};
        if (lock->_LockedData)
          for (size_t i = 0; i < lock->_LockedData->Pub_Data.size(); ++i)
            seen.remaining.push_back(BalanceLogRemaining(lock, i));
        locks_.push_back(seen);
      } else if (auto* gate = dynamic_cast<Level_Locked_Handler*>(comp)) {
        gates_.push_back(gate);
      } else if (auto* cage = dynamic_cast<Animal_Capture_Place_Handler*>(comp)) {
        cages_.push_back(cage);
      } else if (auto* board = dynamic_cast<UpgradeHandler*>(comp)) {
        if (!board->_Container) continue;
        for (UpgradeScriptableObject* line : board->_Container->UpgradesData_List) {
          if (!line) continue;
          const auto saved = GameData::GetUpgrade(board->_Container->Id, line->Id);
          // A line with no saved record stands at level 0.
          upgrades_.push_back({board, line, board->_Container->Id, saved ? saved->index : 0});
        }
      } else if (auto* tm = dynamic_cast<Tutorial_Manager*>(comp)) {
        tutorials_.push_back(tm);
      } else if (auto* counter = dynamic_cast<Environment_Cash_Counter*>(comp)) {
        // The first counter found is the one watched.
        counter_ = counter_ ? counter_ : counter;
      }
    }
  }
  framesSinceScan_ = 0;
}

void BalanceLog::AfterFrame() {
  if (!file_) return;
  if (world_.sceneName() != scene_) Scan();
  // Served customers pay onto the counter's pile (those who reach it together pay together);
  // the pile only shrinks otherwise, when the keeper takes it. The counter reads its saved
  // pile in its first frame, so the count starts from the frame after that.
  if (counter_) {
    const double cash = counter_->_SaveData.Cash;
    // The count is 0 in the scanning frame and 1 in the next, so the first comparison comes in the
    // third. A pile going from 40 to 65 adds one payout; from 65 to 0 adds none.
    if (framesSinceScan_ >= 2 && cash > counterCash_) ++served_;
    counterCash_ = cash;
  }
  ++framesSinceScan_;
  const double t = world_.time().time;
  while (t + 1e-6 >= static_cast<double>(nextSecond_)) WriteLine(nextSecond_++);
}

// Builds one line and moves the lock and upgrade baselines on as it goes. They move even if the
// write then fails, so purchases in a lost line don't turn up in the next.
void BalanceLog::WriteLine(long second) {
  Json j;
  j["t"] = second;
  j["cash"] = BalanceLogRounded(GameData::Get_Currency());
  j["wood"] = BalanceLogRounded(GameData::Get_Wood());
  j["stone"] = BalanceLogRounded(GameData::Get_Stone());
  j["fibre"] = BalanceLogRounded(GameData::Get_Fiber());
  j["level"] = GameData::Get_Level();
  j["xp"] = GameData::Get_Xp();
  const int step = GameData::Get_Tutorial();
  // False in a scene without a tutorial manager; otherwise the saved step must have reached the
  // end of every manager's target list.
  bool tutorialDone = !tutorials_.empty();
  for (const Tutorial_Manager* tm : tutorials_) tutorialDone &= step >= static_cast<int>(tm->Targets.size());
  j["tutorial"] = step;
  j["tutorial_done"] = tutorialDone;

  Json carried = Json::object(), cages = Json::object();
  for (const Animal_Capture_Place_Handler* cage : cages_) {
    if (!cage->_AnimalData_ScriptableObject) continue;
    const std::string species = BalanceLogSpecies(cage);
    carried[species] = GameData::Get_Animal(cage->_AnimalData_ScriptableObject->Id);
    const Cage_Communicator* cc = cage->_Cage_Communicator;
    // A cage with no communicator or no lock attached counts as open.
    const bool open = !(cc && cc->Pub_LockedHandler && cc->Pub_LockedHandler->IsLocked());
    cages[species] = {{"pets", cage->CaptureCount()}, {"places", cage->TotalCaptureCount()}, {"open", open}};
  }
  j["carried"] = carried;
  j["cages"] = cages;

  Json bought = Json::array();
  int locksOpen = 0;
  for (LockSeen& seen : locks_) {
    Locked_Handler* lock = seen.lock;
    Json paid = Json::object();
    for (size_t i = 0; i < seen.remaining.size(); ++i) {
      const double now = BalanceLogRemaining(lock, i);
      // Only a fall is a payment: from 10 to 4 reports 6, and 4 becomes the new baseline. A rise
      // just moves the baseline.
      if (now < seen.remaining[i])
        paid[BalanceLogCurrencyName(lock->_LockedData->Pub_Data[i].Pub_CurrencyData)] =
            BalanceLogRounded(seen.remaining[i] - now);
      seen.remaining[i] = now;
    }
    const bool open = !lock->IsLocked();
    const bool opened = open && !seen.open;
    seen.open = open;
    locksOpen += open ? 1 : 0;
    // Comes after the baseline and the open count are updated, so that quiet locks are still
    // counted. A lock that opens without a payment in this second is listed with an empty "paid".
    if (paid.empty() && !opened) continue;
    const GameObject* unlocks = lock->_UnlockObject;
    const bool staff = unlocks && unlocks->CompareTag(Tags::SupportStaff);
    Json b = {{"kind", staff ? "staff" : "lock"}, {"name", lock->gameObject()->name()}, {"paid", paid}};
    if (opened) b["opened"] = true;
    bought.push_back(b);
  }
  int upgradesLeft = 0;
  for (UpgradeSeen& seen : upgrades_) {
    const auto saved = GameData::GetUpgrade(seen.containerId, seen.line->Id);
    const int level = saved ? saved->index : 0;
    // Clamped so that a saved level beyond the line's last step can't take away from the other
    // lines' total.
    upgradesLeft += std::max(0, seen.line->LevelCount() - level);
    if (level > seen.level) {
      const bool cage = dynamic_cast<const Cage_Upgrade_ScriptableObject*>(seen.line) != nullptr;
      const auto* panel = dynamic_cast<const UpgradePanelScriptableObject*>(seen.line);
      std::string name = panel ? panel->Upgrade_Name : "Upgrade";
      // A cage step is named after its cage: the board's owner holds the capture place.
      if (cage)
        for (const Animal_Capture_Place_Handler* c : cages_)
          if (c->_AnimalData_ScriptableObject && c->_AnimalData_ScriptableObject->Id == seen.containerId)
            name = c->gameObject()->name();
      // What the steps cost, in the line's one currency (a price that is not a number counts 0).
      double price = 0;
      // prices[k] is the cost of going from level k to k + 1, so a rise from 1 to 3 adds prices[1]
      // and prices[2]. The bounds keep the index inside the line's steps.
      for (int k = std::max(0, seen.level); k < level && k < seen.line->LevelCount(); ++k)
        price += std::strtod(seen.line->prices[static_cast<size_t>(k)].c_str(), nullptr);
      Json paid = Json::object();
      if (price > 0) paid[BalanceLogCurrencyName(seen.line->Currency)] = BalanceLogRounded(price);
      bought.push_back(
          {{"kind", cage ? "cage" : "upgrade"}, {"name", name}, {"level", level}, {"paid", paid}});
    }
    // Follows the saved level down as well, so steps bought again after a drop are reported again.
    seen.level = level;
  }
  int areasOpen = locksOpen;
  for (const Level_Locked_Handler* gate : gates_) areasOpen += BalanceLogGateOpen(gate) ? 1 : 0;
  j["locks_open"] = locksOpen;
  j["locks"] = locks_.size();
  j["areas_open"] = areasOpen;
  j["areas"] = locks_.size() + gates_.size();
  j["upgrades_left"] = upgradesLeft;
  j["served"] = served_;
  j["bought"] = bought;
  // Indent -1 keeps the object on a single line, and the replace handler swaps invalid UTF-8 in a
  // name for a substitute character instead of throwing.
  const std::string line = j.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  // Flushed every line, so that a full disk or a closed pipe is seen (and said) the second it
  // happens, not at the end of the run.
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
    // errno is read before anything else can change it. Clearing the stream's error flag lets the
    // next second try again; this line isn't repeated.
    Failed(errno);
    std::clearerr(file_);
    return;
  }
  ++lines_;
}
