// The park doors: who opens them, from which side, and when they shut again.
#include "Engine/Physics/BoxCollider.h"
#include "GamePlay/Door_System_Manager.h"
#include "Sound/Sounds_Data_ScriptableObject.h"
#include "ZooFixture.h"

namespace {

// Builds a two-leaf door with front, back and exit areas and drives it by raising their trigger
// events by hand, so no physics contact is needed. An enter event adds an occupant and opens the
// door away from the side it came from, and an exit event removes the occupant and shuts the door
// once none is left. Swings take a second of stepped time, while the open flag and the blocker
// change within the event itself. BuildDoor must run first, as it fills the triggers and leaves
// the tests use.
class DoorTest : public ZooTest {
 protected:
  Door_System_Manager* BuildDoor(bool ignoreCustomers, Collider* blocker = nullptr) {
    GameObject* gate = world->CreateObject("Gate");
    gate->SetActive(false);
    Relay("Front", &front, gate->transform());
    Relay("Back", &back, gate->transform());
    Relay("Exit", &exit, gate->transform());
    leafL = world->CreateObject("Leaf_L", gate->transform());
    leafR = world->CreateObject("Leaf_R", gate->transform());
    // The right leaf rests turned by 180 degrees, matching the closed rotation given for it below.
    leafR->transform()->SetLocalEulerAngles(Vec3(0, 180, 0));
    auto* door = gate->AddComponent<Door_System_Manager>();
    // The three rotations of a leaf are for opening from the front, opening from the back and
    // being shut. The leaves share their open angles but not their shut ones, 0 and 180.
    door->doors = {{leafL, Vec3(0, -90, 0), Vec3(0, 90, 0), Vec3(0, 0, 0)},
                   {leafR, Vec3(0, -90, 0), Vec3(0, 90, 0), Vec3(0, 180, 0)}};
    door->_FrontGeneric_Trigger_Enter = front;
    door->_BackGeneric_Trigger_Enter = back;
    door->_ExitGeneric_Trigger_Enter = exit;
    door->_IggnoreCustomer = ignoreCustomers;
    door->_Blocker = blocker;
    door->_GameSetting = settings;
    // Selects the big door's sound, the one DoorSounds counts.
    door->_BigDoor = true;
    door->_AudioSource = gate->AddComponent<AudioSource>();
    gate->SetActive(true);
    world->Step(kFrame);
    return door;
  }
  GameObject* Customer(const char* name) {
    GameObject* c = world->CreateObject(name);
    c->SetTag(Tags::Customer);
    return c;
  }
  float Heading(GameObject* leaf) { return leaf->transform()->localEulerAngles().y; }
  int DoorSounds() { return Plays(settings->SoundsData->_BigDoorSound); }

  Generic_Trigger_Enter *front = nullptr, *back = nullptr, *exit = nullptr;
  GameObject *leafL = nullptr, *leafR = nullptr;
};

// Brings an angle into the range above -180 up to 180, so equal headings compare as equal. A leaf
// reported at 270 against an expected -90 gives 360, which becomes 0.
float Wrap(float deg) {
  while (deg > 180) deg -= 360;
  while (deg <= -180) deg += 360;
  return deg;
}

TEST_F(DoorTest, KeeperFromTheFrontSwingsEveryLeafToItsFrontRotationInOneSecondWithOneSound) {
  Door_System_Manager* door = BuildDoor(false);
  front->Trigger_Enter_Event(keeper);
  Step(0.5f);
  EXPECT_NEAR(Wrap(Heading(leafL) - (-45)), 0, 3) << "half way with in-out quadratic easing";
  // If this entry took effect, the leaves would end at 90 instead of -90.
  back->Trigger_Enter_Event(keeper);  // the side that opened it stays in effect
  Step(0.6f);
  EXPECT_NEAR(Wrap(Heading(leafL) - (-90)), 0, 0.5);
  EXPECT_NEAR(Wrap(Heading(leafR) - (-90)), 0, 0.5);
  EXPECT_TRUE(door->open);
  EXPECT_EQ(DoorSounds(), 1);
  EXPECT_FALSE(door->OpenDoor(true)) << "an open door does not open again";
  EXPECT_EQ(door->doorObjects.size(), 1u) << "one occupant, however often it enters";
}

TEST_F(DoorTest, FromTheBackItSwingsTheOtherWay) {
  BuildDoor(false);
  back->Trigger_Enter_Event(keeper);
  Step(1.1f);
  EXPECT_NEAR(Wrap(Heading(leafL) - (90)), 0, 0.5);
  EXPECT_NEAR(Wrap(Heading(leafR) - (90)), 0, 0.5);
}

TEST_F(DoorTest, TwoCustomersInsideItClosesOnlyAfterBothLeftTheExitArea) {
  Door_System_Manager* door = BuildDoor(false);
  GameObject* a = Customer("A");
  GameObject* b = Customer("B");
  front->Trigger_Enter_Event(a);
  front->Trigger_Enter_Event(b);
  Step(1.1f);
  // The exit area reports A alone, so B remains an occupant and keeps the door open.
  exit->Trigger_Exit_Event(a);
  Step(1.1f);
  EXPECT_TRUE(door->open) << "B is still inside";
  EXPECT_NEAR(Wrap(Heading(leafL) - (-90)), 0, 0.5);
  exit->Trigger_Exit_Event(b);
  Step(1.1f);
  EXPECT_FALSE(door->open);
  EXPECT_NEAR(Wrap(Heading(leafL) - (0)), 0, 0.5);
  EXPECT_NEAR(Wrap(Heading(leafR) - (180)), 0, 0.5);
  EXPECT_EQ(DoorSounds(), 2) << "one to open, one to close";
}

TEST_F(DoorTest, WhoOpensIt) {
  struct Case {
    bool ignoreCustomers;
    const char* tag;
    bool opens;
  } cases[] = {{false, Tags::Customer, true},
               {true, Tags::Customer, false},
               {true, Tags::Character_Detection, true},
               {false, Tags::Animal, false},
               {false, Tags::SupportStaff, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.ignoreCustomers ? " at a door that ignores customers" : ""));
    // Each case gets a new world, so doors, occupants and sounds of the case before do not count.
    NewWorld();
    Door_System_Manager* door = BuildDoor(c.ignoreCustomers);
    GameObject* who = world->CreateObject("Who");
    who->SetTag(c.tag);
    front->Trigger_Enter_Event(who);
    Step(1.1f);
    EXPECT_EQ(door->open, c.opens);
    EXPECT_EQ(DoorSounds(), c.opens ? 1 : 0);
  }
}

TEST_F(DoorTest, AnObjectLeavingWhileLockedKeepsTheDoorOpenUntilItPassesTheExitAgain) {
  Door_System_Manager* door = BuildDoor(false);
  GameObject* a = Customer("A");
  front->Trigger_Enter_Event(a);
  Step(1.1f);
  door->Locked = true;
  // An exit during the lock is not recorded, so A stays in the occupant list, and unlocking alone
  // does not remove it.
  exit->Trigger_Exit_Event(a);
  front->Trigger_Enter_Event(Customer("B"));  // ignored while locked
  door->Locked = false;
  Step(1.1f);
  EXPECT_TRUE(door->open);
  ASSERT_EQ(door->doorObjects.size(), 1u);
  EXPECT_EQ(door->doorObjects.front(), a);
  exit->Trigger_Exit_Event(a);
  // Holds without a step, because the flag drops when closing begins, not when the leaves arrive.
  EXPECT_FALSE(door->open);
}

}  // namespace

namespace {

// A shut door stops the keeper: its blocker is on while it is shut, locked or not, and off from
// the moment it starts to open (by its areas or by a level gate's direct call).
TEST_F(DoorTest, TheBlockerIsOnExactlyWhileTheDoorIsShut) {
  GameObject* bar = world->CreateObject("Blocker");
  auto* blocker = bar->AddComponent<BoxCollider>();
  Door_System_Manager* door = BuildDoor(false, blocker);
  EXPECT_TRUE(blocker->enabled());
  door->Locked = true;
  front->Trigger_Enter_Event(keeper);
  EXPECT_TRUE(blocker->enabled()) << "a locked door stays shut";
  door->Locked = false;
  // The entry made during the lock was dropped, so the keeper has to enter again after unlocking.
  front->Trigger_Enter_Event(keeper);
  EXPECT_FALSE(blocker->enabled());
  exit->Trigger_Exit_Event(keeper);
  EXPECT_TRUE(blocker->enabled());
  // The direct call opens the door with no occupant recorded, and CloseDoor then shuts it without
  // an exit event.
  EXPECT_TRUE(door->OpenDoor(true));
  EXPECT_FALSE(blocker->enabled());
  EXPECT_TRUE(door->CloseDoor());
  EXPECT_TRUE(blocker->enabled());
}

}  // namespace
