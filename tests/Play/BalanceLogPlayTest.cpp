// The balance log on the real gameplay scene played by the bot: one line per game second,
// agreeing with the saved game at that second, with every lock payment and opening in the
// second it happened.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "App/Session.h"
#include "Engine/Input/Input.h"
#include "Engine/Reflect/Json.h"
#include "GameData/GameData.h"
#include "GamePlay/Locked/Level Lock/Level_Locked_Handler.h"
#include "GamePlay/Locked/Locked_Data_ScriptableObject.h"
#include "GamePlay/Locked/Locked_Handler.h"
#include "TestUtil.h"

namespace {

AppOptions LogOptions(const std::string& save, const std::string& log) {
  Input::ReleaseAll();
  AppOptions o = HeadlessGamePlay(save, true, 7);
  o.logPath = log;
  return o;
}

// What the saved game and the scene hold at a whole second, as the log should say it.
struct SecondSeen {
  double cash, wood, stone;
  int level, xp, locksOpen;
  std::map<std::string, double> paid;  // "<lock>/<currency index>" -> paid in that second
  std::vector<std::string> opened;
};

double Remaining(const Locked_Handler* l, size_t i) {
  return l->_LockedData->RemainingPrice(static_cast<int>(i));
}

}  // namespace

TEST(BalanceLogPlay, OneLinePerSecondAgreesWithTheGameAndNamesEveryLockPayment) {
  const std::string log = ScratchPath("balance.jsonl");
  constexpr int kSeconds = 70;  // the tutorial's wood lock and the rabbit cage open by then
  std::vector<SecondSeen> seen;
  size_t lockCount = 0, gateCount = 0;
  {
    Session session(LogOptions(ScratchPath("balance.db"), log));
    ASSERT_EQ(session.Start(), 0);
    World& world = session.world();
    std::vector<Locked_Handler*> locks;
    std::vector<std::vector<double>> before;
    std::vector<bool> wasOpen;
    int second = 1;
    for (int frame = 0; frame < 60 * kSeconds + 5 && second <= kSeconds; ++frame) {
      Input::BeginFrame();
      ASSERT_TRUE(session.StepFrame(1.0f / 60.0f));
      if (locks.empty() && world.sceneName() == "GamePlay") {
        for (GameObject* o : world.objects())
          if (auto* l = o->GetComponent<Locked_Handler>(); l && !o->isTemplate() && l->_LockedData) {
            locks.push_back(l);
            before.emplace_back();
            for (size_t i = 0; i < l->_LockedData->Pub_Data.size(); ++i)
              before.back().push_back(Remaining(l, i));
            wasOpen.push_back(!l->IsLocked());
          }
        lockCount = locks.size();
        for (GameObject* o : world.objects())
          gateCount += o->GetComponent<Level_Locked_Handler>() && !o->isTemplate() ? 1 : 0;
      }
      if (world.time().time + 1e-6 < second) continue;
      SecondSeen s{GameData::Get_Currency(),
                   GameData::Get_Wood(),
                   GameData::Get_Stone(),
                   GameData::Get_Level(),
                   GameData::Get_Xp(),
                   0,
                   {},
                   {}};
      for (size_t k = 0; k < locks.size(); ++k) {
        for (size_t i = 0; i < before[k].size(); ++i) {
          const double now = Remaining(locks[k], i);
          if (now < before[k][i])
            s.paid[locks[k]->gameObject()->name() + "/" + std::to_string(i)] = before[k][i] - now;
          before[k][i] = now;
        }
        const bool open = !locks[k]->IsLocked();
        if (open && !wasOpen[k]) s.opened.push_back(locks[k]->gameObject()->name());
        wasOpen[k] = open;
        s.locksOpen += open ? 1 : 0;
      }
      seen.push_back(s);
      ++second;
    }
  }
  ASSERT_EQ(seen.size(), static_cast<size_t>(kSeconds));

  std::ifstream in(log);
  std::string text;
  std::vector<Json> lines;
  while (std::getline(in, text)) lines.push_back(Json::parse(text));
  ASSERT_EQ(lines.size(), static_cast<size_t>(kSeconds));
  int payments = 0, openings = 0;
  for (size_t n = 0; n < lines.size(); ++n) {
    const Json& j = lines[n];
    const SecondSeen& s = seen[n];
    SCOPED_TRACE("second " + std::to_string(n + 1));
    EXPECT_EQ(j["t"], static_cast<int>(n + 1));
    EXPECT_DOUBLE_EQ(j["cash"].get<double>(), s.cash);
    EXPECT_DOUBLE_EQ(j["wood"].get<double>(), s.wood);
    EXPECT_DOUBLE_EQ(j["stone"].get<double>(), s.stone);
    EXPECT_EQ(j["level"], s.level);
    EXPECT_EQ(j["xp"], s.xp);
    if (j["areas"].get<int>() == 0) continue;  // still the loading scene
    EXPECT_EQ(j["locks_open"], s.locksOpen);
    EXPECT_EQ(j["locks"], lockCount) << "every lock of the scene, open or waiting";
    // Every lock payment of the second is in "bought", by lock and currency, and nothing else is.
    double loggedPaid = 0, seenPaid = 0;
    std::vector<std::string> loggedOpened;
    for (const Json& b : j["bought"]) {
      if (b["kind"] != "lock" && b["kind"] != "staff") continue;
      for (const auto& item : b["paid"].items()) loggedPaid += item.value().get<double>();
      if (b.value("opened", false)) loggedOpened.push_back(b["name"]);
    }
    for (const auto& p : s.paid) seenPaid += p.second;
    EXPECT_DOUBLE_EQ(loggedPaid, seenPaid);
    EXPECT_EQ(loggedOpened, s.opened);
    payments += s.paid.empty() ? 0 : 1;
    openings += static_cast<int>(s.opened.size());
  }
  // The run is long enough to show what the log is for.
  EXPECT_GE(openings, 2);
  EXPECT_GE(payments, 2);
  EXPECT_GE(lines.back()["carried"].size(), 4u);
  EXPECT_EQ(lines.back()["areas"], lockCount + gateCount);
}

TEST(BalanceLogPlay, AnUnwritableLogStopsTheStartWithItsName) {
  Session session(LogOptions(ScratchPath("balance_bad.db"), "/nonexistent-dir/balance.jsonl"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(session.Start(), 2);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("--log: cannot write /nonexistent-dir/balance.jsonl"), std::string::npos) << err;
}
