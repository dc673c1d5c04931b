// Customers: joining a queue, waiting at an empty cage, being served when the keeper delivers,
// and how many the park lets in.
#include "GamePlay/Character/Customer/Customer_Communicator.h"
#include "GamePlay/Character/Customer/Customer_Manager.h"
#include "GamePlay/Character/Customer/Customer_Movement.h"
#include "GamePlay/Character/Customer/Customer_Pet_Handler.h"
#include "GamePlay/Environment Info/Cage/Cage_Communicator.h"
#include "GamePlay/Environment Info/Cage/Cage_Customer_Handler.h"
#include "GamePlay/Environment Info/Cage/Species_Capture_Place_Handlers.h"
#include "GamePlay/Environment Info/Environment_Info.h"
#include "GamePlay/Environment Info/Path_Info.h"
#include "Sound/Sounds_Data_ScriptableObject.h"
#include "ZooFixture.h"

// Hears which customers the cash counter is asked to take.
struct Counter_Listener {
  // The listener registers its own address with an event that outlives a single test, so the
  // destructor has to remove the same object and method pair. Otherwise a later test's customer
  // would call into a destroyed fixture.
  Counter_Listener() {
    Static_Events::Environment.Environment_Cash_Counter.TowardsCashCount.Add(this,
                                                                             &Counter_Listener::Towards);
  }
  ~Counter_Listener() {
    Static_Events::Environment.Environment_Cash_Counter.TowardsCashCount.Remove(this,
                                                                                &Counter_Listener::Towards);
  }
  void Towards(Customer_Communicator* cc) { sent.push_back(cc); }
  std::vector<Customer_Communicator*> sent;
};

// Fixture that assembles the parts of a park by hand, without loading a scene. SetUp supplies the
// way home, BuildCage a rabbit cage, and NewCustomer a customer that the test sends to the cage
// with Set_Target and BuyAnimal. BuildCage has to run before Deliver, because it fills in the area
// that Deliver triggers.
class CustomerTest : public ZooTest {
 protected:
  void SetUp() override {
    ZooTest::SetUp();
    GameObject* env = world->CreateObject("Environment");
    // The object stays inactive while its fields are filled, so the return path is already there
    // when it is activated. BuildCage and the manager test follow the same order.
    env->SetActive(false);
    auto* info = env->AddComponent<Environment_Info>();
    home = Point("Home", Vec3(0, 0, -30));
    // The return path is one route with the single point home, which is why HeadsHome can
    // recognise a leaving customer by the last waypoint.
    info->_ReturnPath.push_back({{home}});
    env->SetActive(true);
  }
  // With queue set, the point takes part in locking, meaning a customer can claim it. Plain route
  // points leave this off.
  Path_Info* Point(const std::string& name, const Vec3& at, bool queue = false) {
    GameObject* o = world->CreateObject(name);
    o->transform()->SetPosition(at);
    auto* p = o->AddComponent<Path_Info>();
    p->_LockSystem = queue;
    return p;
  }
  // Creates a customer from the prefab and gives it a one-point route, with no target yet. A test
  // must call Set_Target before BuyAnimal.
  Customer_Communicator* NewCustomer() {
    GameObject* c = Instantiate(db->LoadPrefab("Prefabs/Park/Customer_B.prefab.json"), nullptr);
    auto* cc = c->GetComponent<Customer_Communicator>();
    std::vector<Path_Info*> start = {Point("Start", Vec3(0, 0, 5))};
    cc->InitializeAgent(start, nullptr, nullptr);
    return cc;
  }
  // A rabbit cage with three spots and the given pets.
  Cage_Communicator* BuildCage(int pets) {
    GameObject* cage = world->CreateObject("Cage");
    cage->SetActive(false);
    auto* comm = cage->AddComponent<Cage_Communicator>();
    auto* place = cage->AddComponent<Rabbit_Capture_Place_Handler>();
    auto* customers = cage->AddComponent<Cage_Customer_Handler>();
    // The trigger is stored in the fixture's area, so a second BuildCage in the same world
    // redirects Deliver to the newer cage.
    Relay("Area", &area, cage->transform());
    place->_AnimalData_ScriptableObject = rabbit;
    place->_Trigger_Enter = area;
    place->_Cage_Communicator = comm;
    for (int i = 0; i < 3; ++i)
      place->_SpawnPoints.push_back(
          world->CreateObject("Spot", cage->transform())->AddComponent<Path_Info>());
    customers->_Cage_Communicator = comm;
    comm->Pub_Capture_Place_Handler = place;
    comm->Pub_Cage_Customer_Handler = customers;
    cage->SetActive(true);
    world->Step(kFrame);
    Deliver(pets);
    return comm;
  }
  // Sets the rabbit count first and then raises the enter event by hand, since the cage takes its
  // pets in response to that event. With zero pets nothing is raised, so BuildCage(0) leaves the
  // cage without a delivery.
  void Deliver(int pets) {
    if (pets <= 0) return;
    GameData::Set_Animal(rabbit->Id, pets);
    area->Trigger_Enter_Event(keeper);
  }
  int Disappointed() { return Plays(settings->SoundsData->Customer_SoundsData->DissapointedSound); }
  static bool HeadsHome(Customer_Communicator* cc, Path_Info* home) {
    const auto& w = cc->Pub_Customer_Movement->waypoints;
    // Looks at the last waypoint alone, so points still to be passed on the way do not matter. An
    // empty route counts as not going home.
    return !w.empty() && w.back() == home;
  }

  Path_Info* home = nullptr;
  Generic_Trigger_Enter* area = nullptr;
  Counter_Listener counter;
};

// Index 3 is the head of the queue and index 0 its tail. The route begins one place before the
// lowest taken index, but not below 0, and runs on to the head. With 2 and 3 taken it starts at 1;
// with 1 and 3 taken it starts at 0, although 2 is free; with none taken it goes straight to 3.
TEST_F(CustomerTest, JoiningAQueueStartsBehindTheFirstTakenPoint) {
  struct Case {
    const char* what;
    bool busy[4];
    std::vector<int> route;
  } cases[] = {
      {"last two taken", {false, false, true, true}, {1, 2, 3}},
      {"second and fourth taken", {false, true, false, true}, {0, 1, 2, 3}},
      {"nobody queuing", {false, false, false, false}, {3}},
      {"head only taken", {false, false, false, true}, {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Path_Info*> queue;
    GameObject* other = world->CreateObject("Other");
    // New points are made for each case, so a claim from the previous case cannot shift the
    // expected route.
    for (int i = 0; i < 4; ++i) {
      queue.push_back(Point("Q" + std::to_string(i), Vec3(0, 0, static_cast<float>(-i)), true));
      if (c.busy[i]) queue.back()->Configure(true, other, 1);
    }
    Customer_Communicator* cc = NewCustomer();
    Customer_Movement* m = cc->Pub_Customer_Movement;
    m->InitializeAgent(queue, nullptr, nullptr, Vec3(0));
    ASSERT_EQ(m->waypoints.size(), c.route.size());
    for (size_t i = 0; i < c.route.size(); ++i)
      EXPECT_EQ(m->waypoints[i], queue[static_cast<size_t>(c.route[i])]);
    // The first point of the route is claimed at once when it was free.
    Path_Info* first = queue[static_cast<size_t>(c.route.front())];
    // In this table the starting point is free in all four cases, so the claim is checked each
    // time.
    if (!c.busy[c.route.front()]) {
      EXPECT_TRUE(first->gameObject()->CompareTag(Tags::Busy));
      EXPECT_EQ(first->CurrentCustomer, cc->gameObject());
    }
  }
}

TEST_F(CustomerTest, AtAnEmptyCageACustomerWaitsThirtySecondsAndLeavesWithoutPaying) {
  Cage_Communicator* cage = BuildCage(0);
  Customer_Communicator* cc = NewCustomer();
  cc->Set_Target(cage->gameObject());
  cc->BuyAnimal(cc);
  // The disappointment and the returning state come at once, while the customer still stands in
  // the cage's queue. IsReturning therefore does not mean that it is already walking home.
  Step(0.1f);
  EXPECT_EQ(Disappointed(), 1);
  EXPECT_TRUE(cc->IsReturning());
  ASSERT_EQ(cage->Pub_Cage_Customer_Handler->_Customer_Queue.size(), 1u);
  // The two steps bracket the limit: 0.1 + 29.5 = 29.6 s is still waiting, and another 0.6 s makes
  // 30.2 s.
  Step(29.5f);
  EXPECT_FALSE(HeadsHome(cc, home));
  Step(0.6f);
  EXPECT_TRUE(HeadsHome(cc, home));
  EXPECT_TRUE(cage->Pub_Cage_Customer_Handler->_Customer_Queue.empty());
  EXPECT_TRUE(counter.sent.empty()) << "never at the counter";
  // Passing the entrance on the way out does not send it back to a cage.
  std::vector<Path_Info*> again = {Point("Again", Vec3(3, 0, 0))};
  cc->ReDirectPath(true, again, cage->gameObject(), nullptr);
  EXPECT_TRUE(HeadsHome(cc, home));
}

TEST_F(CustomerTest, OneDeliveryServesTheFirstWaitingCustomerAndTheSecondWaitsAgain) {
  Cage_Communicator* cage = BuildCage(0);
  Customer_Communicator* first = NewCustomer();
  Customer_Communicator* second = NewCustomer();
  for (Customer_Communicator* cc : {first, second}) {
    cc->Set_Target(cage->gameObject());
    cc->BuyAnimal(cc);
  }
  // Uses up 20 of the 30 s of patience before the delivery, so that a restarted wait can be told
  // from one that merely went on.
  Step(20);
  Deliver(1);
  Step(1.1f);
  EXPECT_TRUE(counter.sent.empty()) << "the cage serves its queue 1.25 s after the delivery";
  Step(0.2f);
  ASSERT_EQ(counter.sent.size(), 1u);
  EXPECT_EQ(counter.sent.front(), first);
  EXPECT_TRUE(first->IsHappyReturn());
  EXPECT_DOUBLE_EQ(first->GiveAnimalCurrency(), rabbit->_Prices.at(0));
  EXPECT_EQ(cage->Pub_Capture_Place_Handler->CaptureCount(), 0);
  const auto& waiting = cage->Pub_Cage_Customer_Handler->_Customer_Queue;
  ASSERT_EQ(waiting.size(), 1u);
  EXPECT_EQ(waiting.front(), second);
  // The failed retry comes about 21.25 s after the start, so the new wait ends near 51.25 s. This
  // step reaches 46.3 s, well past the old limit of 30 s, and the next one reaches 52.3 s.
  Step(25);
  EXPECT_FALSE(HeadsHome(second, home)) << "its 30 s started again at the failed retry";
  Step(6);
  EXPECT_TRUE(HeadsHome(second, home));
}

// A delivered pet is shown at its spot before anyone may lead it away: a customer already
// waiting and one arriving meanwhile are both served once the showing is over, the newest pet
// that is done showing first; pets restored at a start are there to take at once.
TEST_F(CustomerTest, ADeliveredPetIsShownBeforeACustomerTakesIt) {
  Cage_Communicator* cage = BuildCage(0);
  Animal_Capture_Place_Handler* place = cage->Pub_Capture_Place_Handler;
  place->_Show_Duration = 4;
  Customer_Communicator* waiting = NewCustomer();
  waiting->Set_Target(cage->gameObject());
  waiting->BuyAnimal(waiting);
  Step(1);
  Deliver(1);
  // The jump takes 1 s, so after 2 s the pet has been on show for 1 of its 4 s. It already counts
  // as captured but cannot be taken.
  Step(2);
  Customer_Communicator* late = NewCustomer();
  late->Set_Target(cage->gameObject());
  late->BuyAnimal(late);
  EXPECT_FALSE(late->IsHappyReturn()) << "the pet landed a second ago and is still being shown";
  EXPECT_EQ(place->CaptureCount(), 1);
  ASSERT_EQ(place->Pets().size(), 1u);
  Animal_Pet_Handler* shown = place->Pets().front();
  EXPECT_EQ(shown->transform()->parent(), shown->path->transform()) << "it stands at its spot";
  // Brings the time since delivery to 5.1 s, just short of 5.25 s; the following 0.3 s passes it.
  Step(3.1f);
  EXPECT_TRUE(counter.sent.empty()) << "1 s of jump, 4 s shown, 0.25 s for the one pet: 5.25 s";
  Step(0.3f);
  ASSERT_EQ(counter.sent.size(), 1u);
  EXPECT_EQ(counter.sent.front(), waiting) << "the first in the queue gets it";
  EXPECT_EQ(place->CaptureCount(), 0);

  // Two pets delivered one after the other: once the first is done showing, a customer takes
  // it and not the newer one still showing.
  Deliver(1);
  Step(3);
  Deliver(1);
  // The first pet is now 5.5 s old, past its 1 s jump and 4 s show. The second is 2.5 s old and
  // still showing.
  Step(2.5f);
  ASSERT_EQ(place->Pets().size(), 2u);
  Animal_Pet_Handler* older = place->Pets().front();
  Animal_Pet_Handler* newer = place->Pets().back();
  Customer_Communicator* third = NewCustomer();
  third->Set_Target(cage->gameObject());
  third->BuyAnimal(third);
  // Must hold before the next line, which reads the front of the customer's pet list.
  ASSERT_TRUE(third->IsHappyReturn());
  EXPECT_EQ(third->Pub_CustomerPetHandler->animal_Pet_Handlers.front(), older);
  ASSERT_EQ(place->Pets().size(), 1u);
  EXPECT_EQ(place->Pets().front(), newer);

  // After a restart the saved pet is placed without a show.
  Restart();
  // The cage is built anew after the restart, and pointers taken before it, such as place, are not
  // used again. Nothing is delivered here, so the pet counted below comes from the saved state.
  cage = BuildCage(0);
  cage->Pub_Capture_Place_Handler->_Show_Duration = 4;
  // At 1.1 s a 4 s show would still be running, so a successful purchase proves that the restored
  // pet skipped it.
  Step(1.1f);
  ASSERT_EQ(cage->Pub_Capture_Place_Handler->CaptureCount(), 1);
  Customer_Communicator* next = NewCustomer();
  next->Set_Target(cage->gameObject());
  next->BuyAnimal(next);
  EXPECT_TRUE(next->IsHappyReturn());
}

// A customer taken from the pool again starts with a clean outcome: it led a pet last time,
// and finding no cage now it must not walk to the counter.
TEST_F(CustomerTest, AReusedCustomerFindingNoCageDoesNotGoToTheCounter) {
  Cage_Communicator* cage = BuildCage(1);
  // Long enough for the jump and the 0.25 s that follows, so the purchase below succeeds on the
  // spot.
  Step(1.5f);
  Customer_Communicator* cc = NewCustomer();
  cc->Set_Target(cage->gameObject());
  cc->BuyAnimal(cc);
  ASSERT_EQ(counter.sent.size(), 1u);
  cc->RemoveMe(cc);
  std::vector<Path_Info*> start = {Point("Start", Vec3(0, 0, 5))};
  // The same object is initialised again without a new Instantiate, so flags left from the first
  // visit would show here.
  cc->InitializeAgent(start, nullptr, nullptr);
  EXPECT_FALSE(cc->IsReturning());
  EXPECT_FALSE(cc->IsHappyReturn());
  cc->ReturnToOrgin();  // what the entrance does when no cage is available
  // The one entry is from the first visit; a second would mean that the old happy outcome had
  // survived.
  EXPECT_EQ(counter.sent.size(), 1u);
  EXPECT_EQ(cc->GiveAnimalCurrency(), 0);
}

TEST_F(CustomerTest, TheParkLetsCustomersInOnlyOnceActivatedAndAtMostTwelveAtATime) {
  GameObject* m = world->CreateObject("Customers");
  m->SetActive(false);
  auto* manager = m->AddComponent<Customer_Manager>();
  auto* pool = world->CreateObject("Pool")->AddComponent<Pooling_Objects_Manager>();
  pool->Prefab = db->LoadPrefab("Prefabs/Park/Customer_C.prefab.json");
  manager->_Customer_Pooling_Objects = {pool};
  manager->_Path_Info.push_back({{Point("Gate", Vec3(0, 0, -10)), Point("Inside", Vec3(0, 0, 0))}});
  m->SetActive(true);
  // Counts customers active in the hierarchy, so those resting in the pool are left out.
  auto inPark = [&] {
    int n = 0;
    for (GameObject* o : world->objects())
      if (o->activeInHierarchy() && o->GetComponent<Customer_Communicator>()) ++n;
    return n;
  };
  Step(10);
  EXPECT_EQ(inPark(), 0);
  Static_Events::Customer.ActivateCustomer();
  world->Step(kFrame);
  EXPECT_EQ(inPark(), 1) << "the first comes at once";
  int most = 0;
  // Samples after each of 3600 frames, so even a brief overshoot above twelve would be caught.
  for (int f = 0; f < 60 * 60; ++f) {
    world->Step(kFrame);
    most = std::max(most, inPark());
  }
  EXPECT_EQ(most, 12);
  EXPECT_EQ(manager->_Count, 12);
  // One leaves through the end of its return path: another may come.
  GameObject* leaving = nullptr;
  // There is no break, so the last active customer found is the one that leaves.
  for (GameObject* o : world->objects())
    if (o->activeInHierarchy() && o->GetComponent<Customer_Communicator>()) leaving = o;
  auto* cc = leaving->GetComponent<Customer_Communicator>();
  // Called directly instead of walking the return path. The count falls to 11 without a step, and
  // the freed place is filled within the next 4 s.
  cc->RemoveMe(cc);
  EXPECT_EQ(inPark(), 11);
  Step(4);
  EXPECT_EQ(inPark(), 12);
}
