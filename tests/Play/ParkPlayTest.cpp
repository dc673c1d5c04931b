// The zoo park on the real gameplay scene, played by the autoplay bot from a fresh save:
// cages, customers, the cash counter and what survives a killed process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "App/Session.h"
#include "Engine/Input/Input.h"
#include "Engine/Reflect/Content.h"
#include "Engine/Storage/SettingsStore.h"
#include "GameData/GameData.h"
#include "GamePlay/Animal/Animal_Data_ScriptableObject.h"
#include "GamePlay/Animal/Pet/Animal_Pet_Handler.h"
#include "GamePlay/Character/Customer/Customer_Communicator.h"
#include "GamePlay/Character/Customer/Customer_Manager.h"
#include "GamePlay/Character/Customer/Customer_Movement.h"
#include "GamePlay/Currency/Cash/Pile_Of_Cash.h"
#include "GamePlay/Environment Info/Cage/Animal_Capture_Place_Handler.h"
#include "GamePlay/Environment Info/Cage/Cage_Communicator.h"
#include "GamePlay/Environment Info/Environment_Cash_Counter.h"
#include "GamePlay/Locked/Locked_Handler.h"
#include "GamePlay/Pooling_Objects_Manager.h"
#include "Static_Events.h"
#include "TestUtil.h"

namespace {

constexpr int kRabbit = 2;

AppOptions ParkOptions(const std::string& save, bool autoplay) {
  Input::ReleaseAll();  // nothing a previous run left pressed steers this one
  return HeadlessGamePlay(save, autoplay, 11);
}

template <class T>
T* Find(World& world, const char* name = nullptr) {
  for (GameObject* o : world.objects())
    if (T* c = o->GetComponent<T>())
      if (!name || o->name() == name) return c;
  return nullptr;
}

// Until the wild rabbits, their pet pool and the HUD's animal counter are in the scene, the test
// stands in for them: it serves rabbit pets from the real pet template, lowers the carried count
// when a cage takes animals, and gives the keeper what a hunt would.
struct Rabbit_Stand_In {
  explicit Rabbit_Stand_In(World& world) {
    auto& counter = Static_Events::Game_Play_Events.GamePlay_UI.Animal_Counter.CaptureUpdate;
    if (counter.HandlerCount() == 0) {
      counter.Add(this, &Rabbit_Stand_In::CaptureUpdate);
      countsCarried = true;
    }
    if (Static_Events::Animals.Rabbit_Events.Get_PetObject.HandlerCount() > 0) return;
    pool = world.CreateObject("Test_Rabbit_Pets")->AddComponent<Pooling_Objects_Manager>();
    pool->Prefab = world.Service<AssetDatabase>().LoadPrefab("Prefabs/Animal/Pet/Rabbit_Pet.prefab.json");
    Static_Events::Animals.Rabbit_Events.Get_PetObject.Add(this, &Rabbit_Stand_In::Get_PetObject);
  }
  ~Rabbit_Stand_In() {
    if (countsCarried)
      Static_Events::Game_Play_Events.GamePlay_UI.Animal_Counter.CaptureUpdate.Remove(
          this, &Rabbit_Stand_In::CaptureUpdate);
    if (pool)
      Static_Events::Animals.Rabbit_Events.Get_PetObject.Remove(this, &Rabbit_Stand_In::Get_PetObject);
  }
  GameObject* Get_PetObject() {
    GameObject* pet = pool->GetObject();
    if (auto* h = pet ? pet->GetComponent<Animal_Pet_Handler>() : nullptr)
      h->Set_Pooling_Objects_Manager(pool);
    return pet;
  }
  // The hunt's part, which the hunting tests cover: the keeper comes back from the wild with
  // three rabbits whenever it carries fewer, so these tests watch the park, not the chase.
  static void Carry(int atLeast = 1) {
    if (GameData::Get_Animal(kRabbit) < atLeast) GameData::Set_Animal(kRabbit, 3);
  }
  void CaptureUpdate(int count, Animal_Data_ScriptableObject* data) {
    if (data) GameData::Set_Animal(data->Id, std::max(0, GameData::Get_Animal(data->Id) - count));
  }
  Pooling_Objects_Manager* pool = nullptr;
  bool countsCarried = false;
};

bool Frame(Session& s) {
  Input::BeginFrame();
  return s.StepFrame(1.0f / 60.0f);
}

int CustomersInPark(World& world) {
  int n = 0;
  for (GameObject* o : world.objects())
    if (o->activeInHierarchy() && o->GetComponent<Customer_Communicator>()) ++n;
  return n;
}

}  // namespace

TEST(ParkPlayTest, TheBotFillsTheRabbitCageServesTheCounterAndCollectsWhatCustomersPaid) {
  Session session(ParkOptions(ScratchPath("park_play.db"), true));
  ASSERT_EQ(session.Start(), 0);
  World& world = session.world();
  Rabbit_Stand_In rabbits(world);
  auto* cage = Find<Animal_Capture_Place_Handler>(world, "Cage_Rabbit");
  auto* counter = Find<Environment_Cash_Counter>(world);
  ASSERT_NE(cage, nullptr);
  ASSERT_NE(counter, nullptr);
  Locked_Handler* cageLock = cage->_Cage_Communicator->Pub_LockedHandler;
  ASSERT_NE(cageLock, nullptr);
  EXPECT_TRUE(cageLock->IsLocked()) << "a fresh save";

  int handedOver = 0, paid = 0, collections = 0, most = 0;
  double customerMoney = 0;
  const double startingCash = counter->_SaveData.Cash;
  EXPECT_GT(startingCash, 0) << "the starting cash lies at the counter";
  for (int frame = 0; frame < 60 * 420; ++frame) {
    Rabbit_Stand_In::Carry();
    const int carried = GameData::Get_Animal(kRabbit);
    const int inCage = cage->CaptureCount();
    const double sum = counter->_SaveData.Cash;
    const double wallet = GameData::Get_Currency();
    const bool served = counter->_Cordinator != nullptr;
    ASSERT_TRUE(Frame(session));
    most = std::max(most, CustomersInPark(world));
    ASSERT_LE(most, 12);
    const int carriedNow = GameData::Get_Animal(kRabbit);
    if (carriedNow < carried) {
      // What leaves the backpack arrives in the cage, in the same frame.
      EXPECT_EQ(cage->CaptureCount() - inCage, carried - carriedNow);
      EXPECT_EQ(GameData::Animal_CapturePlace.Get_AnimalCapturePlace(kRabbit, 1).CaptureCount,
                cage->CaptureCount());
      handedOver += carried - carriedNow;
    }
    const double sumNow = GameData::Environment_Cash_Counter.GetData().Cash;
    if (sumNow > sum) {
      EXPECT_TRUE(served || counter->_Cordinator) << "customers pay only while the counter is served";
      customerMoney += sumNow - sum;
      ++paid;
    } else if (sumNow < sum) {
      EXPECT_EQ(sumNow, 0) << "collecting takes the whole pile";
      EXPECT_DOUBLE_EQ(GameData::Get_Currency() - wallet, sum) << "the wallet rises by exactly the pile";
      ++collections;
    }
    if (paid >= 3 && collections >= 2 && sumNow == 0) break;
  }
  EXPECT_FALSE(cageLock->IsLocked()) << "the bot opened the rabbit cage";
  EXPECT_GT(handedOver, 0);
  EXPECT_GE(paid, 3) << "customers paid at the counter";
  EXPECT_GT(customerMoney, 0);
  EXPECT_GE(collections, 2) << "the starting cash and customers' money were collected";
  EXPECT_GT(most, 0);
}

// A process killed while pets stand in the cage and notes lie at the counter: the next run
// finds both as they were, and the starting cash is not given again.
TEST(ParkPlayTest, PetsAndUncollectedMoneySurviveAKilledProcess) {
  const std::string save = ScratchPath("park_restart.db");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Session session(ParkOptions(save, true));
    if (session.Start() != 0) _exit(3);
    Rabbit_Stand_In rabbits(session.world());
    // A quiet day: with few visitors the pets stay in the cage while the paid notes lie.
    if (auto* customers = Find<Customer_Manager>(session.world())) customers->_Max = 2;
    for (int frame = 0; frame < 60 * 420; ++frame) {
      Rabbit_Stand_In::Carry(3);  // a keeper who always comes back with rabbits
      Input::BeginFrame();
      if (!session.StepFrame(1.0f / 60.0f)) _exit(4);
      const bool petsInCage =
          GameData::Animal_CapturePlace.Get_AnimalCapturePlace(kRabbit, 1).CaptureCount > 0;
      const double sum = GameData::Environment_Cash_Counter.GetData().Cash;
      // Pets can only stand in the cage once the starting cash was collected and the cage bought,
      // so money at the counter now is what customers paid: the process dies here.
      if (petsInCage && sum > 0) _exit(0);
    }
    _exit(5);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "no moment with pets in the cage and notes at the counter";

  int pets = 0;
  double sum = 0, wallet = 0;
  {
    SettingsStore store(save);
    SettingsStore::SetCurrent(&store);
    pets = GameData::Animal_CapturePlace.Get_AnimalCapturePlace(kRabbit, 1).CaptureCount;
    sum = GameData::Environment_Cash_Counter.GetData().Cash;
    wallet = GameData::Get_Currency();
    SettingsStore::SetCurrent(nullptr);
  }
  ASSERT_GT(pets, 0);
  ASSERT_GT(sum, 0);

  Session again(ParkOptions(save, false));
  ASSERT_EQ(again.Start(), 0);
  World& world = again.world();
  Rabbit_Stand_In rabbits(world);
  ASSERT_TRUE(Frame(again));
  auto* counter = Find<Environment_Cash_Counter>(world);
  auto* cage = Find<Animal_Capture_Place_Handler>(world, "Cage_Rabbit");
  ASSERT_NE(counter, nullptr);
  ASSERT_NE(cage, nullptr);
  EXPECT_EQ(counter->_SaveData.Cash, sum);
  ASSERT_NE(counter->_PileOfCash, nullptr) << "the pile lies there from the first frame";
  EXPECT_EQ(counter->_PileOfCash->_TotalCash, sum);
  EXPECT_FALSE(counter->_PileOfCash->_CashList.empty());
  EXPECT_EQ(cage->CaptureCount(), pets);
  EXPECT_EQ(GameData::Get_Currency(), wallet) << "no starting cash the second time";
  for (int i = 0; i < 70; ++i) ASSERT_TRUE(Frame(again));
  EXPECT_EQ(static_cast<int>(cage->Pets().size()), pets) << "the same pets stand in the cage";
  for (Animal_Pet_Handler* p : cage->Pets()) EXPECT_TRUE(p->gameObject()->activeInHierarchy());
  EXPECT_EQ(GameData::Environment_Cash_Counter.GetData().Cash, sum) << "rebuilt, not counted twice";
}
