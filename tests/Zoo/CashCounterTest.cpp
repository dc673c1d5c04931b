// The cash counter: customers queue and pay only while someone serves; the money piles up,
// is saved until collected, and the starting cash lies there once on a fresh save.
#include "GamePlay/Character/Customer/Customer_Communicator.h"
#include "GamePlay/Character/Customer/Customer_Movement.h"
#include "GamePlay/Character/Customer/Customer_Pet_Handler.h"
#include "GamePlay/Character/SupportStaff/SupportStaff_AnimatorController.h"
#include "GamePlay/Character/SupportStaff/SupportStaff_Communicator.h"
#include "GamePlay/Environment Info/Environment_Cash_Counter.h"
#include "GamePlay/Environment Info/Environment_Communicator.h"
#include "GamePlay/Environment Info/Environment_Info.h"
#include "GamePlay/Environment Info/Path_Info.h"
#include "Sound/Sounds_Data_ScriptableObject.h"
#include "ZooFixture.h"

// The tests hand customers straight to the counter's End() instead of walking them there, and
// stand in for a server by firing the service trigger. BuildCounter() has to run first, since it
// fills the counter and service pointers that the helpers below read. Results are checked in three
// places: the pile in the world, the sum in the saved data and the wallet.
class CashCounterTest : public ZooTest {
 protected:
  // The park stays inactive while components are added and linked, so the counter first becomes
  // active with its queue, trigger, pile spot and starting cash in place. The single step at the
  // end gives it one frame before a test touches it.
  Environment_Cash_Counter* BuildCounter(double startingCash = 0) {
    GameObject* park = world->CreateObject("Park");
    park->SetActive(false);
    auto* env = park->AddComponent<Environment_Communicator>();
    auto* info = park->AddComponent<Environment_Info>();
    env->Pub_EnvironmentInfo = info;
    // The return path is the single point "Home", so a customer sent away has that name at the end
    // of its waypoints.
    info->_ReturnPath.push_back({{Point("Home", Vec3(0, 0, -20))}});
    GameObject* c = world->CreateObject("Counter", park->transform());
    counter = c->AddComponent<Environment_Cash_Counter>();
    env->Pub_Environment_Cash_Counter = counter;
    counter->_EnvironmentCommunicator = env;
    for (int i = 0; i < 3; ++i) {
      // The three queue points lie at z = 3, 2 and 1, in the order they are pushed.
      Path_Info* q = Point("Queue" + std::to_string(i), Vec3(0, 0, static_cast<float>(3 - i)));
      q->_LockSystem = true;
      counter->_Path.push_back(q);
    }
    Relay("Service", &service, c->transform());
    counter->_CashCountTriggerEnter = service;
    counter->_PileOfCash_Position = world->CreateObject("PileSpot", c->transform());
    counter->_GameSetting = settings;
    counter->_AudioSource = c->AddComponent<AudioSource>();
    counter->_StartingCash = startingCash;
    park->SetActive(true);
    world->Step(kFrame);
    return counter;
  }
  Path_Info* Point(const std::string& name, const Vec3& at) {
    GameObject* o = world->CreateObject(name);
    o->transform()->SetPosition(at);
    return o->AddComponent<Path_Info>();
  }
  // A customer of the real template leading `pets` rabbits.
  Customer_Communicator* HappyCustomer(int pets) {
    GameObject* c = Instantiate(db->LoadPrefab("Prefabs/Park/Customer_A.prefab.json"), nullptr);
    c->SetActive(true);
    auto* cc = c->GetComponent<Customer_Communicator>();
    // The reset comes before the pets are added, so it cannot undo anything set up below.
    cc->ResetMe();
    for (int i = 0; i < pets; ++i) {
      // The pet server returns null once serving is switched off, and the next line would then
      // dereference it; this helper needs the server in its default state.
      GameObject* pet = petServer->Get_PetObject();
      pet->SetActive(true);
      cc->Pub_CustomerPetHandler->animal_Pet_Handlers.push_back(pet->GetComponent<Animal_Pet_Handler>());
    }
    // This is a pointer to the pet handler's own list, not a copy, so both names show the same
    // pets.
    cc->animal_Pet_Handlers = &cc->Pub_CustomerPetHandler->animal_Pet_Handlers;
    return cc;
  }
  // Null as long as no money lies at the counter, and again as soon as a pile is collected.
  Pile_Of_Cash* Pile() const { return counter->_PileOfCash; }
  // Reads the saved data rather than the counter object, so it also shows what a restart would
  // find.
  double SavedSum() const { return GameData::Environment_Cash_Counter.GetData().Cash; }
  int CounterSounds() { return Plays(settings->SoundsData->_CashCounterSound); }
  GameObject* Staff() {
    GameObject* s = world->CreateObject("Staff");
    s->SetTag(Tags::SupportStaff);
    s->SetActive(false);
    auto* comm = s->AddComponent<SupportStaff_Communicator>();
    comm->Pub_AnimatorController = s->AddComponent<SupportStaff_AnimatorController>();
    s->SetActive(true);
    return s;
  }

  // Both objects belong to the world. After Restart() these pointers dangle until BuildCounter()
  // sets them again.
  Environment_Cash_Counter* counter = nullptr;
  Generic_Trigger_Enter* service = nullptr;
};

TEST(CashCounterNotes, OneNotePerTwelveRoundedHalfToEven) {
  // The halves show the rounding: 30 / 12 = 2.5 gives 2 and 42 / 12 = 3.5 gives 4, each the even
  // neighbour, while 6 / 12 = 0.5 gives no note. The last value would need about 83 billion notes
  // and is held at the largest int.
  const std::pair<double, int> cases[] = {{100, 8}, {30, 2}, {42, 4}, {6, 0},
                                          {18, 2},  {12, 1}, {0, 0},  {1e12, 2147483647}};
  for (auto [value, notes] : cases) EXPECT_EQ(Environment_Cash_Counter::NoteCount(value), notes) << value;
}

TEST_F(CashCounterTest, CustomersWaitUnservedAndAllPayWhenTheKeeperSteps_In) {
  BuildCounter();
  // One, one and two pets make four sales, hence the 4 * price expected below.
  std::vector<Customer_Communicator*> queue = {HappyCustomer(1), HappyCustomer(1), HappyCustomer(2)};
  for (auto* cc : queue) counter->End(cc);
  Step(0.5f);
  EXPECT_EQ(counter->_Waitlist.size(), 3u) << "nobody serves";
  EXPECT_EQ(Pile(), nullptr);
  EXPECT_EQ(SavedSum(), 0);

  // The keeper's arrival settles the whole waiting list within this call; no frame passes before
  // the checks.
  service->Trigger_Enter_Event(keeper);
  const double price = rabbit->_Prices.at(0);
  EXPECT_TRUE(counter->_Waitlist.empty());
  EXPECT_EQ(SavedSum(), 4 * price);
  ASSERT_NE(Pile(), nullptr);
  EXPECT_EQ(Pile()->_TotalCash, 4 * price);
  Step(0.1f);
  // Three customers paid in one go, yet the counter sound is played once.
  EXPECT_EQ(CounterSounds(), 1);
  for (auto* cc : queue) EXPECT_EQ(cc->Pub_Customer_Movement->waypoints.back()->gameObject()->name(), "Home");

  // While the keeper stays, the next one pays as it arrives; once the keeper leaves, it waits.
  counter->End(HappyCustomer(1));
  // The keeper has not left, so End() takes the money directly: four sales plus this one.
  EXPECT_EQ(SavedSum(), 5 * price);
  service->Trigger_Exit_Event(keeper);
  counter->End(HappyCustomer(1));
  EXPECT_EQ(counter->_Waitlist.size(), 1u);
  EXPECT_EQ(SavedSum(), 5 * price);
}

TEST_F(CashCounterTest, ASupportStaffMemberServesForGoodAndWorksForASecondAtEachPayment) {
  BuildCounter();
  GameObject* staff = Staff();
  auto* anim = staff->GetComponent<SupportStaff_AnimatorController>();
  // The staff member enters first and also fires an exit at the end. Neither that exit nor the
  // keeper's coming and going may clear the coordinator.
  service->Trigger_Enter_Event(staff);
  service->Trigger_Enter_Event(keeper);
  service->Trigger_Exit_Event(keeper);
  service->Trigger_Exit_Event(staff);
  EXPECT_EQ(counter->_Cordinator, staff) << "the keeper neither replaces nor ends the staff's service";

  counter->End(HappyCustomer(1));
  EXPECT_EQ(SavedSum(), rabbit->_Prices.at(0)) << "paid on arrival";
  // The blend value is 2 while working on the spot, 0 once that is over and 1 while walking.
  EXPECT_EQ(anim->_LastBlendValue, 2);
  Step(0.6f);
  counter->End(HappyCustomer(1));  // a second payment restarts the working second
  // This is 1.2 s after the first payment but only 0.6 s after the second, so the value still
  // being 2 proves the restart. The next 0.5 s brings the second payment to 1.1 s and ends the
  // work.
  Step(0.6f);
  EXPECT_EQ(anim->_LastBlendValue, 2);
  Step(0.5f);
  EXPECT_EQ(anim->_LastBlendValue, 0);
  anim->Play_Walk();
  anim->Play_Working();
  EXPECT_EQ(anim->_LastBlendValue, 1) << "a walking figure does not start working";
}

// Collecting credits the wallet in the same step that zeroes the counter, so a kill while the
// notes fly loses nothing and the landing adds nothing twice.
TEST_F(CashCounterTest, CollectingThePileMovesExactlyItsValueIntoTheWallet) {
  BuildCounter();
  // A wallet that is not empty shows that the pile is added to it and does not replace its
  // content.
  GameData::Set_Currency(5);
  service->Trigger_Enter_Event(keeper);
  counter->End(HappyCustomer(2));
  const double paid = 2 * rabbit->_Prices.at(0);
  ASSERT_NE(Pile(), nullptr);
  // Kept here because the counter drops its own pointer at collection, and the later checks
  // compare against this one.
  Pile_Of_Cash* pile = Pile();
  pile->_Trigger_Enter->Trigger_Enter_Event(keeper);
  EXPECT_EQ(SavedSum(), 0);
  EXPECT_EQ(GameData::Get_Currency(), 5 + paid) << "credited at once";
  EXPECT_EQ(counter->_PileOfCash, nullptr);
  // Three seconds let the notes land and the pile return to its pool; only then can the next
  // payment get the same object back.
  Step(3.0f);
  EXPECT_EQ(GameData::Get_Currency(), 5 + paid) << "the landing notes add nothing more";
  counter->End(HappyCustomer(1));
  ASSERT_NE(Pile(), nullptr) << "the next payment starts a new pile";
  EXPECT_EQ(SavedSum(), rabbit->_Prices.at(0));
  EXPECT_EQ(Pile(), pile) << "the collected pile came back from the pool";

  // A day of payments and collections keeps reusing that one pile instead of growing the pool.
  for (int day = 0; day < 20; ++day) {
    // The pile is there on each pass because the payment before it created one, and the keeper,
    // who never left, makes End() pay at once.
    Pile()->_Trigger_Enter->Trigger_Enter_Event(keeper);
    Step(3.0f);
    counter->End(HappyCustomer(1));
    ASSERT_EQ(Pile(), pile) << "collection " << day;
  }
}

// Four runs share one settings file: the first receives 300, the second finds and collects it, the
// third finds nothing and takes one payment, and the fourth finds just that payment. The wallet
// stays at 300 throughout the last two runs, since nobody collects again.
TEST_F(CashCounterTest, UncollectedMoneyIsThereAfterARestartAndTheStartingCashOnlyOnce) {
  BuildCounter(300);
  EXPECT_EQ(SavedSum(), 300) << "a fresh save finds the starting cash at the counter";
  ASSERT_NE(Pile(), nullptr);
  EXPECT_EQ(Pile()->_TotalCash, 300);

  Restart();
  // The same starting cash is passed on each build, so only the saved data can stop it from being
  // given a second time.
  BuildCounter(300);
  EXPECT_EQ(SavedSum(), 300) << "still the same 300, not 600";
  ASSERT_NE(Pile(), nullptr);
  EXPECT_EQ(Pile()->_TotalCash, 300);
  Pile()->_Trigger_Enter->Trigger_Enter_Event(keeper);
  EXPECT_EQ(GameData::Get_Currency(), 300);

  Restart();
  BuildCounter(300);
  EXPECT_EQ(SavedSum(), 0) << "never given again";
  EXPECT_EQ(Pile(), nullptr);
  service->Trigger_Enter_Event(keeper);
  counter->End(HappyCustomer(1));

  Restart();
  BuildCounter(300);
  EXPECT_EQ(SavedSum(), rabbit->_Prices.at(0));
  ASSERT_NE(Pile(), nullptr);
  EXPECT_EQ(Pile()->_TotalCash, rabbit->_Prices.at(0)) << "rebuilt, not counted twice";
  // The rebuilt pile must hold actual notes again, not just the right total.
  EXPECT_FALSE(Pile()->_CashList.empty());
  EXPECT_EQ(GameData::Get_Currency(), 300);
}
