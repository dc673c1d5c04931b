// The real gameplay scene, played by the autoplay bot through the joystick and taps.
#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "App/Autoplay.h"
#include "App/Session.h"
#include "Engine/Input/Input.h"
#include "Engine/Storage/SettingsStore.h"
#include "GameData/GameData.h"
#include "GamePlay/Animal/Animal_Data_ScriptableObject.h"
#include "GamePlay/Character/Character_Movement.h"
#include "GamePlay/Character/Player/Player_Upgrade_Transponder_Manager.h"
#include "GamePlay/Environment Info/Cage/Animal_Capture_Place_Handler.h"
#include "GamePlay/Locked/Locked_Data_ScriptableObject.h"
#include "GamePlay/Locked/Locked_Handler.h"
#include "GamePlay/Prop/Tree_Prop_Handler.h"
#include "GamePlay/Tutorial_Manager/Tutorial_Manager.h"
#include "GamePlay/UI/Upgrade/Cage_Upgrade_ScriptableObject.h"
#include "GamePlay/UI/Upgrade/UpgradeScriptableObject.h"
#include "GamePlay/UI/Upgrade/Upgrade_Data_Container_ScriptableObject.h"
#include "TestUtil.h"

namespace {

// Sessions in these tests differ only in their save path and in whether the bot plays; the third
// argument stays the same, so a restarted session runs with the same setup.
AppOptions PlayOptions(const std::string& save, bool autoplay) {
  return HeadlessGamePlay(save, autoplay, 7);
}

// ASSERT_TRUE needs a void function and leaves only this helper, so after a failed step the
// caller's loop carries on with the test already marked as failed.
void Frame(Session& s) {
  Input::BeginFrame();
  ASSERT_TRUE(s.StepFrame(1.0f / 60.0f));
}

Character_Movement* Keeper(World& world) {
  auto keepers = All<Character_Movement>(world);
  return keepers.empty() ? nullptr : keepers.front();
}

// Compares the object's name exactly and returns the first match, or null, so callers check the
// result before using it.
Locked_Handler* LockNamed(World& world, const std::string& name) {
  for (auto* l : All<Locked_Handler>(world))
    if (l->gameObject()->name() == name) return l;
  return nullptr;
}

}  // namespace

// Felling a tree of n pieces earns exactly 2n wood in the saved balance.
TEST(PlayTest, BotFellsATreeAndTheSavedWoodRisesByTwicePieces) {
  Session session(PlayOptions(ScratchPath("play_tree.db"), true));
  ASSERT_EQ(session.Start(), 0);
  World& world = session.world();
  auto trees = All<Tree_Prop_Handler>(world);
  ASSERT_GE(trees.size(), 10u);
  // -1 means no hit seen yet; zero would not do, because an empty wood balance is a real starting
  // value.
  std::vector<double> woodBeforeFirstHit(trees.size(), -1);
  for (int frame = 0; frame < 60 * 90; ++frame) {
    // Read before the step, so wood earned by the first hit itself still counts. A tree of 3
    // pieces first hit at a balance of 10 must leave 16 when complete.
    const double wood = GameData::Get_Wood();
    Frame(session);
    for (size_t i = 0; i < trees.size(); ++i) {
      Tree_Prop_Handler* t = trees[i];
      if (woodBeforeFirstHit[i] < 0 && t->_HitCount > 0) woodBeforeFirstHit[i] = wood;
      if (woodBeforeFirstHit[i] >= 0 && t->IsComplete()) {
        const double earned = GameData::Get_Wood() - woodBeforeFirstHit[i];
        EXPECT_EQ(earned, 2.0 * static_cast<double>(t->_PropData.size())) << t->gameObject()->name();
        EXPECT_FALSE(t->_PropData.empty());
        return;
      }
    }
  }
  FAIL() << "the bot felled no tree in 90 s";
}

// The bot pays a lock open and buys a speed upgrade; a new process finds the lock open from
// its first frame without granting the experience again, and walks faster.
TEST(PlayTest, OpenedLockAndBoughtSpeedSurviveAProcessRestart) {
  const std::string save = ScratchPath("play_restart.db");
  // The child plays with its own copy of memory, so the save file is the only game state that
  // reaches the parent.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // 3 stands for each way of not getting there: a failed start, a failed frame or running out of
    // time.
    int status = 3;
    {
      // The enclosing block destroys the session before _exit, which runs no destructors of its
      // own.
      Session session(PlayOptions(save, true));
      if (session.Start() == 0) {
        // 60 * 480 frames of 1/60 s make 480 simulated seconds, the 8 minutes named in the failure
        // message.
        for (int frame = 0; frame < 60 * 480 && status != 0; ++frame) {
          Input::BeginFrame();
          if (!session.StepFrame(1.0f / 60.0f)) break;
          const auto speed = GameData::GetUpgrade(1, 1);
          // The key is checked before the record is read, and both goals must hold after the same
          // frame.
          if (GameData::LockedData.HasKey_LockedData(1) && !GameData::LockedData.Get_LockedData(1).Locked &&
              speed && speed->index >= 1)
            status = 0;
        }
      }
    }
    _exit(status);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the bot did not open the wood lock and buy speed within 8 minutes";

  double xpBefore = 0;
  int speedLevel = 0;
  {
    // Opened once the child has ended, to read the saved values without starting a session. The
    // current store is cleared before this local one is destroyed, so no pointer to it is left
    // behind.
    SettingsStore store(save);
    SettingsStore::SetCurrent(&store);
    xpBefore = GameData::Get_Xp();
    speedLevel = GameData::GetUpgrade(1, 1)->index;
    EXPECT_FALSE(GameData::LockedData.Get_LockedData(1).Locked) << "saved open";
    // The lock's experience was earned: it shows as experience or as a level gained.
    EXPECT_TRUE(xpBefore > 0 || GameData::Get_Level() > 1) << "no progress saved";
    SettingsStore::SetCurrent(nullptr);
  }

  Session again(PlayOptions(save, false));
  ASSERT_EQ(again.Start(), 0);
  World& world = again.world();
  Frame(again);
  Locked_Handler* lock = LockNamed(world, "Locked_Wood");
  ASSERT_NE(lock, nullptr);
  EXPECT_FALSE(lock->IsLocked());
  ASSERT_NE(lock->_UnlockObject, nullptr);
  EXPECT_TRUE(lock->_UnlockObject->activeInHierarchy()) << "the grove is open from the first frame";
  ASSERT_FALSE(lock->_ObjectsToShow.empty());
  for (GameObject* fence : lock->_ObjectsToShow)
    EXPECT_EQ(fence->transform()->localScale(), Vec3(0)) << "the fences of a lock are gone once it is open";
  EXPECT_EQ(GameData::Get_Xp(), xpBefore) << "no experience for a lock restored open";

  Character_Movement* keeper = Keeper(world);
  ASSERT_NE(keeper, nullptr);
  // Speed steps spread the keeper's 5 to 8 over the speed line's step count.
  auto transponders = All<Player_Upgrade_Transponder_Manager>(world);
  ASSERT_FALSE(transponders.empty());
  const Upgrade_Data_Container_ScriptableObject* board = transponders.front()->_Container;
  ASSERT_TRUE(board && board->UpgradesData_List.size() > 1 && board->UpgradesData_List[1]);
  const int speedSteps = board->UpgradesData_List[1]->LevelCount();
  // With 6 steps, for instance, level 2 gives 5 + 3 * 2 / 6 = 6.
  const float expected = 5.0f + 3.0f * static_cast<float>(speedLevel) / static_cast<float>(speedSteps);
  EXPECT_NEAR(keeper->moveSpeed, expected, 1e-4f);
  // And it walks that fast: one second with the joystick pushed up.
  for (int i = 0; i < 10; ++i) Frame(again);
  const Vec3 start = keeper->transform()->position();
  // The key stays down for 60 frames, one second, so the distance covered equals the speed. Only x
  // and z count, leaving height out.
  Input::FeedKey(SDL_SCANCODE_W, true);
  for (int i = 0; i < 60; ++i) Frame(again);
  Input::FeedKey(SDL_SCANCODE_W, false);
  const Vec3 moved = keeper->transform()->position() - start;
  EXPECT_NEAR(glm::length(Vec2(moved.x, moved.z)), expected, 0.5f);
  // Guards the checks above: at level 0 the expected speed would be 5, and they would pass without
  // any upgrade.
  EXPECT_GT(expected, 5.0f);
}

// With every board step bought, the bot's cash has nowhere else to go: it pays into the last
// lock as the cash comes, though the wallet holds far less than half of that lock's price.
TEST(PlayTest, WithNothingLeftToBuyTheBotPaysTheLastLockInHandfuls) {
  const std::string save = ScratchPath("play_last_lock.db");
  std::vector<int> others;
  {
    // This session only reads the lock ids from the scene, and it ends before the save is edited
    // below.
    Session look(PlayOptions(save, false));
    ASSERT_EQ(look.Start(), 0);
    for (auto* l : All<Locked_Handler>(look.world()))
      if (l->gameObject()->name() != "Locked_Elephant_Cage" && l->_LockedData)
        others.push_back(l->_LockedData->GetId());
  }
  ASSERT_GE(others.size(), 5u);
  {
    SettingsStore store(save);
    SettingsStore::SetCurrent(&store);
    for (int id : others) {
      // The record is read, changed and written back, so its other fields keep their values.
      Looked_Data_Array open = GameData::LockedData.Get_LockedData(id);
      open.Locked = false;
      GameData::LockedData.Set_LockedData(id, open);
      GameData::LockedData.Set_Opened(id);
    }
    // 8 is the step value once all eight tutorial steps are done.
    GameData::Set_Tutorial(8);
    GameData::Set_Progression(7);
    SettingsStore::SetCurrent(nullptr);
  }
  // Started only after the edits, so the locks come up from the save already open.
  Session session(PlayOptions(save, true));
  ASSERT_EQ(session.Start(), 0);
  World& world = session.world();
  Locked_Handler* last = LockNamed(world, "Locked_Elephant_Cage");
  ASSERT_TRUE(last && last->IsLocked() && last->_LockedData);
  // Every step on the keeper's board and on the open cages' boards bought.
  for (auto* t : All<Player_Upgrade_Transponder_Manager>(world))
    if (t->_Container)
      for (UpgradeScriptableObject* line : t->_Container->UpgradesData_List)
        if (line) GameData::SetUpgrade(t->_Container->Id, line->Id, ::Upgrade{line->LevelCount()});
  // A cage's upgrade is stored under its animal's id and its line's id, and the line's step count
  // marks it as fully bought.
  for (auto* cage : All<Animal_Capture_Place_Handler>(world))
    if (cage->_Cage_Upgrade_Data && cage->_AnimalData_ScriptableObject)
      GameData::SetUpgrade(cage->_AnimalData_ScriptableObject->Id, cage->_Cage_Upgrade_Data->Id,
                           ::Upgrade{cage->_Cage_Upgrade_Data->LevelCount()});
  GameData::Set_Currency(150);
  const double price = last->_LockedData->RemainingPrice(0);
  // Negative until a payment is seen, which also ends the loop.
  double cashAtFirstPayment = -1;
  for (int frame = 0; frame < 60 * 90 && cashAtFirstPayment < 0; ++frame) {
    // Taken before the step, since paying lowers the wallet within the frame. At a price of 1000,
    // the first payment must come with less than 500 in hand.
    const double cash = GameData::Get_Currency();
    Frame(session);
    if (last->_LockedData->RemainingPrice(0) < price) cashAtFirstPayment = cash;
  }
  ASSERT_GE(cashAtFirstPayment, 0) << "the bot never paid into the last lock";
  EXPECT_LT(cashAtFirstPayment, 0.5 * price) << "paid only once half the price was at hand";
  // The lock must have taken a part payment, not the whole price.
  EXPECT_TRUE(last->IsLocked());
}

// Back in the park with a tiger for an empty tiger cage that has more free places than it
// carries, the bot brings it in as it passes instead of riding on with it until it has a load.
TEST(PlayTest, AnEmptyCageTheBotPassesGetsTheAnimalItCarriesForIt) {
  constexpr int kTiger = 4;
  const std::string save = ScratchPath("play_empty_cage.db");
  std::vector<int> locks;
  int steps = 0;
  {
    Session look(PlayOptions(save, false));
    ASSERT_EQ(look.Start(), 0);
    for (auto* l : All<Locked_Handler>(look.world()))
      if (l->_LockedData) locks.push_back(l->_LockedData->GetId());
    for (auto* t : All<Tutorial_Manager>(look.world()))
      steps = std::max(steps, static_cast<int>(t->Targets.size()));
  }
  ASSERT_GT(steps, 0);
  {
    SettingsStore store(save);
    SettingsStore::SetCurrent(&store);
    for (int id : locks) {
      Looked_Data_Array open = GameData::LockedData.Get_LockedData(id);
      open.Locked = false;
      GameData::LockedData.Set_LockedData(id, open);
      GameData::LockedData.Set_Opened(id);
    }
    GameData::Set_Tutorial(steps);
    GameData::SetUpgrade(kTiger, 5, ::Upgrade{2});  // the tiger cage: three places
    GameData::SetUpgrade(1, 3, ::Upgrade{6});       // the keeper carries far more than one tiger
    GameData::Set_Animal(kTiger, 1);
    SettingsStore::SetCurrent(nullptr);
  }
  Session session(PlayOptions(save, true));
  ASSERT_EQ(session.Start(), 0);
  World& world = session.world();
  Animal_Capture_Place_Handler* cage = nullptr;
  for (auto* c : All<Animal_Capture_Place_Handler>(world))
    if (c->_AnimalData_ScriptableObject && c->_AnimalData_ScriptableObject->Id == kTiger) cage = c;
  ASSERT_TRUE(cage);
  Character_Movement* keeper = Keeper(world);
  ASSERT_TRUE(keeper);
  for (int i = 0; i < 90; ++i) Frame(session);  // the saved pets are restored
  ASSERT_TRUE(cage->IsEmpty());
  ASSERT_GT(cage->FreeSpots(), 1u);
  // On the walkway in front of the cage.
  const Vec3 at = cage->transform()->position();
  keeper->transform()->SetPosition(Vec3(at.x, 0, at.z - 9));
  for (int frame = 0; frame < 60 * 60 && cage->IsEmpty(); ++frame) Frame(session);
  EXPECT_EQ(cage->CaptureCount(), 1) << "the carried tiger never reached its empty cage";
  EXPECT_EQ(GameData::Get_Animal(kTiger), 0);
}
