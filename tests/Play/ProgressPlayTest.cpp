// The tutorial, the level gates and the analytics file on the real scene, played by the bot
// from a fresh save, across process restarts.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "App/Session.h"
#include "Engine/Input/Input.h"
#include "Engine/Reflect/Json.h"
#include "Engine/Services/Analytics.h"
#include "Engine/Storage/SettingsStore.h"
#include "Engine/UI/Text.h"
#include "GameData/GameData.h"
#include "GamePlay/Camera/CameraFollow.h"
#include "GamePlay/Character/Character_Arrow_Handler.h"
#include "GamePlay/Level/Level_XP_UI_Manager.h"
#include "GamePlay/Level/Level_Xp_Manager.h"
#include "GamePlay/Locked/Level Lock/LevelLockUI.h"
#include "GamePlay/Locked/Level Lock/Level_Locked_Handler.h"
#include "GamePlay/Tutorial_Manager/Tutorial_Manager.h"
#include "Static_Events.h"
#include "TestUtil.h"

namespace {

AppOptions Options(const std::string& save, const std::string& analytics, bool autoplay) {
  AppOptions o = HeadlessGamePlay(save, autoplay, 7);
  o.analytics = analytics;
  return o;
}

template <class T>
T* FirstOf(World& world) {
  for (GameObject* o : world.objects())
    if (T* c = o->GetComponent<T>()) return c;
  return nullptr;
}

bool Frame(Session& s) {
  Input::BeginFrame();
  return s.StepFrame(1.0f / 60.0f);
}

// Runs `body` in a child process (a real process that ends, as a player quitting would) and
// returns its exit status.
template <class F>
int InChild(F body) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

std::vector<Json> Events(const std::string& path) {
  std::ifstream in(path);
  std::vector<Json> out;
  for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
  return out;
}

std::vector<std::string> TutorialNames(const std::vector<Json>& events) {
  std::vector<std::string> out;
  for (const Json& e : events) {
    const std::string name = e["name"].get<std::string>();
    if (name.rfind("Tutorial:", 0) == 0) out.push_back(name.substr(9));
  }
  return out;
}

}  // namespace

// Plays with the bot until the saved tutorial step reaches `until` (and, at the end, a cage
// lock and an upgrade were bought), checking that the step only ever rises by one. 0 on success.
int PlayTutorialUntil(const std::string& save, const std::string& file, int until) {
  Session session(Options(save, file, true));
  if (session.Start() != 0) return 3;
  int last = GameData::Get_Tutorial();
  for (int frame = 0; frame < 60 * 1800; ++frame) {
    if (!Frame(session)) return 5;
    const int now = GameData::Get_Tutorial();
    if (now != last && now != last + 1) return 6;  // one step at a time
    if (now != last && GameData::Get_Progression() < now) return 7;
    last = now;
    if (last < until) continue;
    if (until < 8) return 0;
    const auto speed = GameData::GetUpgrade(1, 1);
    const bool cageBought =
        GameData::LockedData.HasKey_LockedData(21) && !GameData::LockedData.Get_LockedData(21).Locked;
    if (cageBought && speed && speed->index >= 1) return 0;
  }
  return last >= until ? 9 : 10 + last;
}

// Fresh save: the bot follows the arrow through all eight steps, the saved step rising by one
// at a time; a process started in the middle resumes at the saved step; after the last step a
// new process shows no tutorial; the file holds the run's events in order.
TEST(ProgressPlayTest, BotFollowsTheTutorialToItsEndAcrossProcessRestarts) {
  const std::string save = ScratchPath("tutorial_play.db");
  const std::string file = ScratchPath("tutorial_play.jsonl");
  const char* codes =
      "3: start, 5: content, 6: skipped a step, 7: progression behind, 9: no cage or upgrade bought, 10 + "
      "step: the step reached in 30 min";
  ASSERT_EQ(InChild([&] { return PlayTutorialUntil(save, file, 6); }), 0) << codes;

  int saved = 0;
  {
    SettingsStore store(save);
    SettingsStore::SetCurrent(&store);
    saved = GameData::Get_Tutorial();
    SettingsStore::SetCurrent(nullptr);
  }
  ASSERT_GE(saved, 6);
  {
    Session session(Options(save, file, false));
    ASSERT_EQ(session.Start(), 0);
    ASSERT_TRUE(Frame(session));
    ASSERT_TRUE(Frame(session));
    auto* tutorial = FirstOf<Tutorial_Manager>(session.world());
    auto* arrow = FirstOf<Character_Arrow_Handler>(session.world());
    ASSERT_TRUE(tutorial && arrow);
    ASSERT_LT(saved, static_cast<int>(tutorial->Targets.size()));
    EXPECT_EQ(tutorial->_Text->text, tutorial->Targets[static_cast<size_t>(saved)].Message)
        << "resumed at once";
    EXPECT_TRUE(tutorial->_Dialogue->activeSelf());
    EXPECT_EQ(arrow->_Target, tutorial->Targets[static_cast<size_t>(saved)].Target);
    EXPECT_TRUE(arrow->_Arrow->activeSelf());
  }
  ASSERT_EQ(InChild([&] { return PlayTutorialUntil(save, file, 8); }), 0) << codes;

  const std::vector<Json> events = Events(file);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0]["kind"], "progression");
  EXPECT_EQ(events[0]["status"], "start");
  EXPECT_EQ(events[0]["name"], "Progression0");
  std::vector<std::string> completes;
  int starts = 0;
  for (const std::string& s : TutorialNames(events)) {
    if (s.rfind("Complete:", 0) == 0) completes.push_back(s);
    if (s.rfind("Start:", 0) == 0) ++starts;
  }
  EXPECT_EQ(completes, (std::vector<std::string>{"Complete:0", "Complete:1", "Complete:2", "Complete:3",
                                                 "Complete:4", "Complete:5", "Complete:6", "Complete:7"}));
  EXPECT_EQ(starts, 10) << "steps 0 to 7, and the resumed step again in each of the two later runs";
  bool unlocking = false, upgrade = false;
  for (const Json& e : events) {
    const std::string name = e["name"].get<std::string>();
    unlocking |= name == "Unlocking:Cage:Rabbit";
    upgrade |= name == "Upgrade:11";
  }
  EXPECT_TRUE(unlocking) << "the bought cage lock reports itself";
  EXPECT_TRUE(upgrade) << "the speed upgrade reports itself";

  const std::string after = ScratchPath("tutorial_after.jsonl");
  {
    Session session(Options(save, after, false));
    ASSERT_EQ(session.Start(), 0);
    for (int i = 0; i < 60 * 5; ++i) ASSERT_TRUE(Frame(session));
    auto* tutorial = FirstOf<Tutorial_Manager>(session.world());
    auto* arrow = FirstOf<Character_Arrow_Handler>(session.world());
    ASSERT_TRUE(tutorial && arrow);
    EXPECT_EQ(GameData::Get_Tutorial(), 8);
    EXPECT_FALSE(tutorial->_Dialogue->activeSelf()) << "a finished tutorial never shows again";
    EXPECT_FALSE(arrow->_Arrow->activeSelf());
  }
  EXPECT_TRUE(TutorialNames(Events(after)).empty());
}

// The last step done: the next run shows no tutorial at all and sends no tutorial event.
TEST(ProgressPlayTest, AfterTheLastStepARestartShowsNoTutorial) {
  const std::string save = ScratchPath("tutorial_done.db");
  {
    SettingsStore store(save);
    SettingsStore::SetCurrent(&store);
    GameData::Set_Tutorial(7);
    GameData::Set_Progression(7);
    SettingsStore::SetCurrent(nullptr);
  }
  {
    Session session(Options(save, "off", false));
    ASSERT_EQ(session.Start(), 0);
    ASSERT_TRUE(Frame(session));
    auto* tutorial = FirstOf<Tutorial_Manager>(session.world());
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->_Text->text, tutorial->Targets[7].Message);
    // The last step is a lock bought open, as the deer cage's lock reports it.
    GameObject* lock = session.world().CreateObject("Locked_Deer_Cage");
    Static_Events::Locked.Unlocked(lock);
    EXPECT_EQ(GameData::Get_Tutorial(), 8);
    for (int i = 0; i < 120; ++i) ASSERT_TRUE(Frame(session));
  }
  const std::string file = ScratchPath("tutorial_done.jsonl");
  Session session(Options(save, file, false));
  ASSERT_EQ(session.Start(), 0);
  for (int i = 0; i < 60 * 20; ++i) ASSERT_TRUE(Frame(session));
  auto* tutorial = FirstOf<Tutorial_Manager>(session.world());
  auto* arrow = FirstOf<Character_Arrow_Handler>(session.world());
  ASSERT_TRUE(tutorial && arrow);
  EXPECT_FALSE(tutorial->_Dialogue->activeSelf());
  EXPECT_FALSE(arrow->_Arrow->activeSelf()) << "no guide arrow";
  EXPECT_FALSE(tutorial->_FirstTree->activeSelf());
  EXPECT_EQ(GameData::Get_Tutorial(), 8);
  Analytics::Flush();
  EXPECT_TRUE(TutorialNames(Events(file)).empty());
}

// The bot's opened locks raise the level to 2; the meadow gate plays its opening (camera at its
// sign, crates gone, level dialogue) and a new process finds level, points and gate as left.
TEST(ProgressPlayTest, OpenedLocksRaiseTheLevelAndTheMeadowGateOpens) {
  const std::string save = ScratchPath("level_play.db");
  const int rc = InChild([&] {
    Session session(Options(save, "off", true));
    if (session.Start() != 0) return 3;
    World& world = session.world();
    Level_Locked_Handler* meadow = nullptr;
    for (GameObject* o : world.objects())
      if (auto* g = o->GetComponent<Level_Locked_Handler>(); g && g->_UnlockLevel == 2) meadow = g;
    auto* follow = FirstOf<CameraFollow>(world);
    if (!meadow || !follow) return 4;
    Transform* sign = meadow->_LevelLockUI_List.at(0)->transform();
    int levelUpFrame = -1;
    bool cameraAtSign = false;
    for (int frame = 0; frame < 60 * 600; ++frame) {
      if (!Frame(session)) return 5;
      if (levelUpFrame < 0 && GameData::Get_Level() >= 2) levelUpFrame = frame;
      if (levelUpFrame < 0) continue;
      const int since = frame - levelUpFrame;
      if (since > 100 && since < 380 && follow->target == sign) cameraAtSign = true;
      if (since == 420) {
        if (!cameraAtSign) return 6;
        if (meadow->_UnlockObjects.at(0)->activeInHierarchy()) return 7;
        if (follow->target != follow->defaultTarget) return 8;
        auto* dialogue = FirstOf<Level_XP_UI_Manager>(world);
        if (!dialogue || !dialogue->_Dialogue->activeSelf()) return 9;
        // The level when the opening ended: 2, or more if the next locks came meanwhile.
        const std::string shown = dialogue->_LevelText->text;
        if (shown.empty() || std::stoi(shown) < 2 || std::stoi(shown) > GameData::Get_Level()) return 11;
        return 0;
      }
    }
    return 10;
  });
  ASSERT_EQ(rc, 0) << "6: camera never at the sign, 7: crates still up, 8: camera not back, 9: no dialogue, "
                      "10: level 2 not reached in 10 min, 11: the dialogue names another level";

  int level = 0, xp = 0;
  {
    SettingsStore store(save);
    SettingsStore::SetCurrent(&store);
    level = GameData::Get_Level();
    xp = GameData::Get_Xp();
    SettingsStore::SetCurrent(nullptr);
  }
  ASSERT_GE(level, 2);
  Session session(Options(save, "off", false));
  ASSERT_EQ(session.Start(), 0);
  ASSERT_TRUE(Frame(session));
  EXPECT_EQ(GameData::Get_Level(), level);
  EXPECT_EQ(GameData::Get_Xp(), xp);
  auto* badge = FirstOf<Level_Xp_Manager>(session.world());
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->_LevelText->text, std::to_string(level));
  for (GameObject* o : session.world().objects()) {
    auto* g = o->GetComponent<Level_Locked_Handler>();
    if (g && g->_UnlockLevel <= level) {
      EXPECT_FALSE(g->_UnlockObjects.at(0)->activeInHierarchy())
          << o->name() << " is open from the first frame";
    }
  }
  auto* follow = FirstOf<CameraFollow>(session.world());
  for (int i = 0; i < 60 * 8; ++i) ASSERT_TRUE(Frame(session));
  EXPECT_EQ(follow->target, follow->defaultTarget) << "no opening replayed";
}
