// The hunt on the real gameplay scene: the bot catches an animal and the HUD counts it, the
// carrying limit refuses a hit, the tiger's charge and the elephant's strike hurt the keeper
// and freeze its input, a dart-killed body is cleared, and carried animals and the bought
// capacity survive a process restart. With WK_HUNT_SHOTS=<dir> the tests also write
// screenshots of the moments they check.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "App/Session.h"
#include "App/Window.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Storage/SettingsStore.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "GameData/GameData.h"
#include "GamePlay/Animal/Animal_Communicator.h"
#include "GamePlay/Animal/Animal_Data_ScriptableObject.h"
#include "GamePlay/Animal/Animal_HealthInfo.h"
#include "GamePlay/Animal/Animal_Production_Manager.h"
#include "GamePlay/Animal/Intelligence/Attack_Animal_Intelligence.h"
#include "GamePlay/Bullet/Bullet_Info.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GamePlay/Character/Character_HealthInfo.h"
#include "GamePlay/Character/Character_Movement.h"
#include "GamePlay/Character/Player/Player_Gun_Shoot_Button.h"
#include "GamePlay/Character/Player/Player_Gun_Weapon_Handler.h"
#include "GamePlay/UI/Animal_Counter_UI_Panel_Info.h"
#include "GamePlay/UI/Upgrade/UpgradePanelScriptableObject.h"
#include "GameSetting_ScriptableObject.h"
#include "Static_Events.h"
#include "TestUtil.h"

namespace {

enum Species { kDeer = 1, kRabbit = 2, kElephant = 3, kTiger = 4 };

AppOptions HuntOptions(const std::string& save, bool autoplay) {
  return HeadlessGamePlay(save, autoplay, 11);
}

// Saved counts set before a run starts, as a previous run would have left them.
void Preset(const std::string& save, std::initializer_list<std::pair<int, int>> carried) {
  SettingsStore store(save);
  SettingsStore::SetCurrent(&store);
  for (auto [id, n] : carried) GameData::Set_Animal(id, n);
  SettingsStore::SetCurrent(nullptr);
}

// The first component of a kind in the scene (prefab templates, which never run, are skipped).
template <class T>
T* First(World& world) {
  for (GameObject* o : world.objects())
    if (T* c = o->GetComponent<T>(); c && !o->isTemplate()) return c;
  return nullptr;
}

class HuntPlay : public ::testing::Test {
 protected:
  // A bot's finger left on the screen would hold the next run's joystick.
  void SetUp() override { Input::ReleaseAll(); }
  void TearDown() override {
    session.reset();
    Input::ReleaseAll();
  }
  void Open(const std::string& save, bool autoplay) {
    session = std::make_unique<Session>(HuntOptions(save, autoplay));
    ASSERT_EQ(session->Start(), 0);
    World& w = session->world();
    keeper = First<Character_Movement>(w);
    ASSERT_NE(keeper, nullptr);
    health = keeper->_CharacterCommunicator->Pub_HealthInfo;
    settings = keeper->_CharacterCommunicator->Pub_GameSetting;
    for (GameObject* o : w.objects())
      if (auto* pm = o->GetComponent<Animal_Production_Manager>(); pm && !o->isTemplate())
        producers[pm->_AnimalData->Id] = pm;
  }
  void Frame(const Vec2* tap = nullptr) {
    Input::BeginFrame();
    if (tap) {  // down and up: a tap, as a finger would give it
      Input::FeedTouch(3, 0, *tap);
      Input::FeedTouch(3, 3, *tap);
    }
    ASSERT_TRUE(session->StepFrame(1.0f / 60.0f));
  }
  float Now() { return session->world().time().time; }
  // The first living animal of a species, waiting for one to appear.
  Animal_Communicator* WaitForAnimal(int species, float seconds = 12) {
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      for (GameObject* o : producers[species]->_AnimalsList)
        if (auto* a = o->GetComponent<Animal_Communicator>(); a && !a->IsDead() && o->activeInHierarchy())
          return a;
      Frame();
    }
    return nullptr;
  }
  // Puts the keeper at `at`, standing.
  void PlaceKeeper(const Vec3& at) { keeper->transform()->SetPosition(Vec3(at.x, 0, at.z)); }
  Animal_Counter_UI_Panel_Info* Panel(int species) {
    for (GameObject* o : session->world().objects())
      if (auto* p = o->GetComponent<Animal_Counter_UI_Panel_Info>();
          p && !o->isTemplate() && p->_AnimalData_ScriptableObject &&
          p->_AnimalData_ScriptableObject->Id == species)
        return p;
    return nullptr;
  }
  void Shot(const char* name) {
    if (const char* dir = std::getenv("WK_HUNT_SHOTS"))
      RenderToPng(session->world(), 540, 960, std::string(dir) + "/" + name + ".png");
  }

  std::unique_ptr<Session> session;
  Character_Movement* keeper = nullptr;
  Character_HealthInfo* health = nullptr;
  GameSetting_ScriptableObject* settings = nullptr;
  Animal_Production_Manager* producers[5] = {};
};

TEST_F(HuntPlay, BotCatchesARabbitTheHudCountsItAndTheSpawnerReplacesIt) {
  const std::string save = ScratchPath("hunt_rabbit.db");
  Preset(save, {{kDeer, 3}, {kElephant, 1}, {kTiger, 1}});  // only rabbits are still wanted
  Open(save, true);
  Animal_Production_Manager* rabbits = producers[kRabbit];
  Transform* backpack = keeper->_CharacterCommunicator->Pub_CaptureParent->transform();
  GameObject* caught = nullptr;
  float caughtAt = -1;
  for (int f = 0; f < 60 * 120 && !caught; ++f) {
    Frame();
    if (GameData::Get_Animal(kRabbit) < 1) continue;  // one swing may net two
    caughtAt = Now();
    for (GameObject* o : rabbits->_AnimalsList)
      if (o->transform()->parent() == backpack) caught = o;
  }
  ASSERT_NE(caught, nullptr)
      << "the bot caught no rabbit in two minutes (or it did not jump into the backpack)";
  // The bot may catch more while the test watches: the HUD is checked after the last one.
  float lastCatch = caughtAt;
  int carried = GameData::Get_Animal(kRabbit);
  auto Step = [&] {
    Frame();
    if (GameData::Get_Animal(kRabbit) != carried) {
      carried = GameData::Get_Animal(kRabbit);
      lastCatch = Now();
    }
  };
  Shot("rabbit_netted");
  for (int f = 0; f < 18; ++f) Step();
  Shot("rabbit_into_backpack");
  // Back in its pool 0.75 s after the pick-up; the population is back where it was within one
  // production period.
  auto listed = [&] {
    return std::find(rabbits->_AnimalsList.begin(), rabbits->_AnimalsList.end(), caught) !=
           rabbits->_AnimalsList.end();
  };
  while (listed() && Now() < caughtAt + 1.0f) Step();
  EXPECT_FALSE(listed()) << "released";
  EXPECT_NEAR(Now(), caughtAt + 0.75f, 0.05f);
  EXPECT_FALSE(caught->activeInHierarchy());
  // A new rabbit joins the list within one production period. The bot may catch another one
  // meanwhile, and the pool hands that very object out again, so a spawn shows as the list
  // growing from one frame to the next.
  const float releasedAt = Now();
  bool spawned = false;
  for (int count = rabbits->AnimalCount(); !spawned && Now() < releasedAt + 6;) {
    Step();
    spawned = rabbits->AnimalCount() > count;
    count = rabbits->AnimalCount();
  }
  EXPECT_TRUE(spawned);
  EXPECT_LE(Now() - releasedAt, 5.0f + 0.05f) << "replaced within one period";
  // The icon of the last catch (the bot may have made another) has landed.
  while (Now() < lastCatch + 1.2f && Now() < caughtAt + 30) Step();
  Animal_Counter_UI_Panel_Info* panel = Panel(kRabbit);
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->_Counter_Text, nullptr);
  // And the icon of a rabbit netted just after it.
  for (int f = 0; f < 120 && panel->IsBusy(); ++f) Frame();
  EXPECT_EQ(panel->_Counter_Text->GetText(), std::to_string(GameData::Get_Animal(kRabbit)));
  EXPECT_GE(GameData::Get_Animal(kRabbit), 1);
  EXPECT_TRUE(panel->gameObject()->activeInHierarchy());
  Shot("hud_counter");
}

// An animal netted in the dart gun's reach leaves its aim: back in the park, far from every wild
// animal, the gun has nothing to aim at and the SHOOT button is gone (a netted rabbit stayed a
// target for good, and SHOOT turned the keeper to fire across the map at it).
TEST_F(HuntPlay, ACaughtAnimalLeavesTheGunsAimAndShootIsGoneInThePark) {
  const std::string save = ScratchPath("hunt_aim.db");
  Preset(save, {{kDeer, 3}, {kElephant, 1}, {kTiger, 1}});
  Open(save, true);
  auto* gun = First<Player_Gun_Weapon_Handler>(session->world());
  auto* shoot = First<Player_Gun_Shoot_Button>(session->world());
  ASSERT_TRUE(gun && shoot && shoot->_Button);
  for (int f = 0; f < 60 * 120 && GameData::Get_Animal(kRabbit) < 1; ++f) Frame();
  ASSERT_GE(GameData::Get_Animal(kRabbit), 1) << "the bot caught no rabbit in two minutes";
  PlaceKeeper(Vec3(0, 0, -30));
  for (int f = 0; f < 30; ++f) Frame();
  EXPECT_FALSE(gun->HasTargets()) << gun->_TargetList.size() << " targets left in the park";
  EXPECT_FALSE(shoot->_Button->activeSelf());
}

TEST_F(HuntPlay, AtTheCarryingLimitTheBadgeShowsAndNoHitLands) {
  const std::string save = ScratchPath("hunt_limit.db");
  Preset(save, {{kRabbit, 3}});  // the level-0 limit
  Open(save, false);
  Animal_Communicator* rabbit = WaitForAnimal(kRabbit);
  ASSERT_NE(rabbit, nullptr);
  Animal_HealthInfo* h = rabbit->Pub_AnimalHealthInfo;
  bool badge = false;
  for (int f = 0; f < 60; ++f) {
    PlaceKeeper(rabbit->transform()->position() - Vec3(0, 0, 0.8f));
    Frame();
    badge |= h->_Max->transform()->localScale().x > 0.5f;
    if (badge && f > 10) break;
  }
  EXPECT_TRUE(badge) << "the carrying-limit badge flashed";
  Shot("limit_badge");
  for (int f = 0; f < 60; ++f) Frame();
  EXPECT_EQ(h->_Health, h->_MaxHealth) << "no hit";
  EXPECT_FALSE(rabbit->IsDead());
  EXPECT_EQ(GameData::Get_Animal(kRabbit), 3);
}

// The keeper stands still in front of a fighter that has just sensed it: the fighter's attack
// takes the species' damage, and input stays frozen for half a second.
TEST_F(HuntPlay, TigerChargeAndElephantStrikeHurtTheKeeperAndFreezeItsInput) {
  const std::string save = ScratchPath("hunt_attack.db");
  Open(save, false);
  struct Case {
    int species;
    float distance;
    const char* shot;
  } cases[] = {{kTiger, 4.0f, "tiger_telegraph"}, {kElephant, 2.0f, "elephant_disc"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.species);
    Animal_Communicator* animal = WaitForAnimal(c.species);
    ASSERT_NE(animal, nullptr);
    auto* ai = dynamic_cast<Attack_Animal_Intelligence*>(animal->Pub_AnimalIntelligence);
    ASSERT_NE(ai, nullptr);
    // Far away first, so the keeper's arrival is an entry into the sensing zone.
    PlaceKeeper(animal->transform()->position() + Vec3(0, 0, -30));
    for (int f = 0; f < 10; ++f) Frame();
    const Vec3 at = animal->transform()->position();
    PlaceKeeper(at - Vec3(0, 0, c.distance));
    const int start = health->_Health;
    float hitAt = -1;
    bool shot = false;
    for (int f = 0; f < 60 * 8 && hitAt < 0; ++f) {
      Frame();
      // The telegraph well under way: the line half drawn, or the disc half grown.
      GameObject* sign = ai->_AttackIndicatorParent
                             ? ai->_AttackIndicatorParent
                             : (ai->_AttackCollider ? ai->_AttackCollider->gameObject() : nullptr);
      const Vec3 grown = sign ? sign->transform()->localScale() : Vec3(0);
      if (!shot && std::max(grown.x, grown.z) > 2.5f) {
        Shot(c.shot);
        shot = true;
      }
      if (health->_Health < start) hitAt = Now();
    }
    ASSERT_GT(hitAt, 0) << "no hit within 8 s";
    EXPECT_EQ(start - health->_Health, animal->Pub_AnimalData->Damage);
    EXPECT_TRUE(settings->Stop_Input) << "the hit freezes input";
    const int hp = health->_Health;
    float freedAt = -1;
    for (int f = 0; f < 60 && freedAt < 0; ++f) {
      Frame();
      if (!settings->Stop_Input) freedAt = Now();
    }
    if (health->_Health == hp) {
      EXPECT_NEAR(freedAt - hitAt, 0.5f, 0.05f) << "input comes back after half a second";
    }
    // Away and healed for the next case.
    PlaceKeeper(Vec3(0, 0, -4));
    for (int f = 0; f < 90; ++f) Frame();
    health->_Health = health->_MaxHealth;
  }
}

TEST_F(HuntPlay, ADartKilledDeerIsClearedAfterTheDartsStay) {
  const std::string save = ScratchPath("hunt_dart.db");
  Open(save, false);
  Animal_Communicator* deer = WaitForAnimal(kDeer);
  ASSERT_NE(deer, nullptr);
  auto* button = First<Player_Gun_Shoot_Button>(session->world());
  ASSERT_NE(button, nullptr);
  float killedAt = -1;
  bool dartShot = false;
  for (int f = 0; f < 60 * 20 && killedAt < 0; ++f) {
    if (f % 60 == 0) PlaceKeeper(deer->transform()->position() - Vec3(0, 0, 6));
    Vec2 p(0);
    const bool tap = f % 60 == 30 && button->_Button->activeInHierarchy();
    if (tap) p = button->_Button->GetComponent<RectTransform>()->ScreenRect().center();
    Frame(tap ? &p : nullptr);
    if (!dartShot)
      if (GameObject* clones = Static_Events::Game_Play_Events.Get_CloneParent())
        for (Transform* t : clones->transform()->children())
          if (auto* b = t->gameObject()->GetComponent<Bullet_Info>();
              b && b->IsFlying() && !dartShot && b->_Timer < 0.9f) {
            Shot("dart_in_flight");
            dartShot = true;
          }
    if (deer->IsDead()) killedAt = Now();
  }
  ASSERT_GT(killedAt, 0) << "no dart felled the deer in 20 s";
  PlaceKeeper(Vec3(0, 0, -4));
  auto listed = [&] {
    auto& l = producers[kDeer]->_AnimalsList;
    return std::find(l.begin(), l.end(), deer->gameObject()) != l.end();
  };
  while (Now() < killedAt + 14.5f) Frame();
  EXPECT_TRUE(deer->gameObject()->activeInHierarchy()) << "the body lies there while the dart stays";
  EXPECT_TRUE(listed());
  while (Now() < killedAt + 15.3f) Frame();
  EXPECT_FALSE(deer->gameObject()->activeInHierarchy() && deer->IsDead()) << "cleared with the dart";
  EXPECT_FALSE(listed() && deer->IsDead()) << "its place below the ceiling is free";
}

// The bot hunts and buys the capacity upgrade in one process; the next process shows the same
// carried counts, and the raised limit lets a hit land that the old limit refused.
TEST_F(HuntPlay, CarriedCountsAndCapacitySurviveARestartAndTheRaisedLimitIsChecked) {
  const std::string save = ScratchPath("hunt_restart.db");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int status = 3;
    {
      Session s(HuntOptions(save, true));
      if (s.Start() == 0) {
        for (int frame = 0; frame < 60 * 480 && status != 0; ++frame) {
          Input::BeginFrame();
          if (!s.StepFrame(1.0f / 60.0f)) break;
          const auto capacity = GameData::GetUpgrade(1, 3);
          int carried = 0;
          for (int id = 1; id <= 4; ++id) carried += GameData::Get_Animal(id);
          if (capacity && capacity->index >= 1 && carried >= 2) status = 0;
        }
      }
    }
    _exit(status);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the bot did not carry two animals and buy capacity within 8 minutes";

  int carried[5] = {};
  int level = 0;
  {
    SettingsStore store(save);
    SettingsStore::SetCurrent(&store);
    for (int id = 1; id <= 4; ++id) carried[id] = GameData::Get_Animal(id);
    level = GameData::GetUpgrade(1, 3)->index;
    SettingsStore::SetCurrent(nullptr);
  }
  Open(save, false);
  for (int f = 0; f < 5; ++f) Frame();
  for (int id = 1; id <= 4; ++id) {
    SCOPED_TRACE(id);
    EXPECT_EQ(GameData::Get_Animal(id), carried[id]);
    Animal_Counter_UI_Panel_Info* panel = Panel(id);
    ASSERT_NE(panel, nullptr);
    if (carried[id] > 0) {
      EXPECT_EQ(panel->_Counter_Text->GetText(), std::to_string(carried[id]));
    }
  }
  Animal_Data_ScriptableObject* deer = producers[kDeer]->_AnimalData;
  ASSERT_NE(deer->UpgradePanelData, nullptr);
  const int steps = deer->UpgradePanelData->LevelCount();  // price steps of the capacity upgrade
  ASSERT_GT(steps, 0);
  const int expected = static_cast<int>(3 + static_cast<float>(std::min(level, steps)) / steps * 7);
  EXPECT_EQ(deer->MaximumCaptureLimit(), expected);
  ASSERT_GT(expected, 3);
  // As many deer as the level-0 limit: the raised limit still lets the zone hit one.
  GameData::Set_Animal(kDeer, 3);
  Animal_Communicator* d = WaitForAnimal(kDeer);
  ASSERT_NE(d, nullptr);
  bool hit = false;
  for (int f = 0; f < 60 && !hit; ++f) {
    PlaceKeeper(d->transform()->position() - Vec3(0, 0, 0.8f));
    Frame();
    hit = d->Pub_AnimalHealthInfo->_Health < d->Pub_AnimalHealthInfo->_MaxHealth;
  }
  EXPECT_TRUE(hit);
}

// The way into the wild reads clearly: rabbits, the tutorial's first catch, roam the ground
// just past the harvest ground, and the dangerous species keep to the far end, out of a
// tiger's reach of any rabbit. Sampled every second of a minute with the keeper in the park.
TEST_F(HuntPlay, RabbitsRoamNearTheWayInAndTheDangerousSpeciesKeepWellAway) {
  Open(ScratchPath("hunt_grounds.db"), false);
  const Vec3 wayIn(0, 0, 33);  // where the keeper crosses from the harvest ground
  float closestBigToRabbit = 1e9f;
  int samples = 0, rabbitFirst = 0;
  for (int second = 0; second < 60; ++second) {
    for (int f = 0; f < 60; ++f) Frame();
    float nearestRabbit = 1e9f, nearestBig = 1e9f;
    for (int species : {kRabbit, kElephant, kTiger}) {
      for (GameObject* o : producers[species]->_AnimalsList) {
        if (!o->activeInHierarchy()) continue;
        const Vec3 at = o->transform()->position();
        const float d = glm::distance(Vec3(at.x, 0, at.z), wayIn);
        if (species == kRabbit) {
          nearestRabbit = std::min(nearestRabbit, d);
          for (int big : {kElephant, kTiger})
            for (GameObject* b : producers[big]->_AnimalsList)
              if (b->activeInHierarchy())
                closestBigToRabbit =
                    std::min(closestBigToRabbit, glm::distance(at, b->transform()->position()));
        } else {
          nearestBig = std::min(nearestBig, d);
        }
      }
    }
    if (nearestRabbit > 1e8f) continue;  // none spawned yet
    ++samples;
    if (nearestRabbit < nearestBig) ++rabbitFirst;
  }
  ASSERT_GT(samples, 50);
  EXPECT_EQ(rabbitFirst, samples) << "an elephant or a tiger was nearer the way in than every rabbit";
  EXPECT_GT(closestBigToRabbit, 8.0f) << "an elephant or a tiger roamed among the rabbits";
}

}  // namespace
