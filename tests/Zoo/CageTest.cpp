// Cages: handing carried animals over, capacity and spots, upgrades, restoring saved pets, and
// which cage an arriving customer is sent to.
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Render/TextMesh.h"
#include "GamePlay/Environment Info/Cage/Cage_Communicator.h"
#include "GamePlay/Environment Info/Cage/Cage_Customer_Handler.h"
#include "GamePlay/Environment Info/Cage/Cage_UI_Handler.h"
#include "GamePlay/Environment Info/Cage/Cage_Upgrade_Handler.h"
#include "GamePlay/Environment Info/Cage/Cages_Manager.h"
#include "GamePlay/Environment Info/Cage/Species_Capture_Place_Handlers.h"
#include "GamePlay/Environment Info/Path_Info.h"
#include "GamePlay/Locked/Locked_Data_ScriptableObject.h"
#include "GamePlay/Locked/Locked_Handler.h"
#include "ZooFixture.h"

// Builds rabbit cages in code on top of the zoo fixture, drives them with trigger events and time
// steps, and checks the sign, the full marker, the keeper's carried count and the saved record
// against each other. Animals pass from the carried count into the cage's record as soon as the
// keeper enters or leaves the area, while the pets' jumps play out over later steps. The saved
// record outlives a restart but the cage does not, so a test that restarts has to build the cage
// again before using it.
class CageTest : public ZooTest {
 protected:
  // A rabbit cage with `spots` pet spots and three level looks; one frame runs.
  Cage_Communicator* BuildCage(int spots = 8, Transform* parent = nullptr, bool step = true) {
    GameObject* cage = world->CreateObject("Cage", parent);
    // The object stays inactive until its parts refer to each other, so none of them starts up
    // with its links still null.
    cage->SetActive(false);
    auto* comm = cage->AddComponent<Cage_Communicator>();
    auto* place = cage->AddComponent<Rabbit_Capture_Place_Handler>();
    auto* customers = cage->AddComponent<Cage_Customer_Handler>();
    auto* ui = cage->AddComponent<Cage_UI_Handler>();
    auto* upgrades = cage->AddComponent<Cage_Upgrade_Handler>();
    // Relay stores the new trigger in area, so after several builds the member belongs to the last
    // cage.
    Relay("Area", &area, cage->transform());
    place->_AnimalData_ScriptableObject = rabbit;
    place->_Trigger_Enter = area;
    place->_Cage_Communicator = comm;
    for (int i = 0; i < spots; ++i) {
      GameObject* s = world->CreateObject("Spot" + std::to_string(i), cage->transform());
      // Spots stand one unit apart along x, so a pet on the wrong spot is off by at least 1.
      s->transform()->SetLocalPosition(Vec3(static_cast<float>(i), 0, 0));
      place->_SpawnPoints.push_back(s->AddComponent<Path_Info>());
    }
    customers->_Cage_Communicator = comm;
    ui->_Text = world->CreateObject("Count", cage->transform())->AddComponent<TextMesh>();
    ui->_IconSpriteRenderer = world->CreateObject("Icon", cage->transform())->AddComponent<SpriteRenderer>();
    ui->_MaxSpriteRenderer = world->CreateObject("Full", cage->transform())->AddComponent<SpriteRenderer>();
    for (int k = 0; k < 3; ++k)
      upgrades->_Levels.push_back(world->CreateObject("Look" + std::to_string(k), cage->transform()));
    comm->Pub_Capture_Place_Handler = place;
    comm->Pub_Cage_Customer_Handler = customers;
    comm->Pub_Cage_UI_Handler = ui;
    comm->Pub_Cage_Upgrade_Handler = upgrades;
    cage->SetActive(true);
    // Without the step the caller runs the first frame itself, which leaves time to set ids and
    // locks on a cage under an inactive parent.
    if (step) world->Step(kFrame);
    return comm;
  }
  static Animal_Capture_Place_Handler* Place(Cage_Communicator* c) { return c->Pub_Capture_Place_Handler; }
  static std::string Sign(Cage_Communicator* c) { return c->Pub_Cage_UI_Handler->_Text->text; }
  static bool FullMarker(Cage_Communicator* c) {
    return c->Pub_Cage_UI_Handler->_MaxSpriteRenderer->gameObject()->activeSelf();
  }
  // Reads the stored record of place 1 rather than the cage's own copy, so a check on it proves
  // that the change was saved.
  Animal_Capture_Place_SaveData Saved() const {
    return GameData::Animal_CapturePlace.Get_AnimalCapturePlace(rabbit->Id, 1);
  }
  // Counts over the whole world, not one cage, and leaves out pets that are inactive themselves or
  // sit under an inactive parent.
  int ShownPets() const {
    int n = 0;
    for (GameObject* o : world->objects())
      if (o->activeInHierarchy() && o->GetComponent<Animal_Pet_Handler>()) ++n;
    return n;
  }

  // Null until BuildCage runs, so the trigger events can be sent only after that.
  Generic_Trigger_Enter* area = nullptr;
};

TEST_F(CageTest, AFreshCageShowsItsMinimumAndTakesNoMoreThanItHoldsFromTheKeeper) {
  // The 3s below all come from this minimum in the rabbit data; if it differs, the test stops
  // here.
  ASSERT_EQ(rabbit->MinMaxMaximumCaptureAllowed.x, 3);
  Cage_Communicator* cage = BuildCage();
  EXPECT_EQ(Sign(cage), "0/3");
  EXPECT_FALSE(FullMarker(cage));
  EXPECT_EQ(Saved().TotalCaptureCount, 3) << "a fresh record is saved at once";
  // Five carried animals meet three free places: 3 go in and 5 - 3 = 2 stay with the keeper.
  GameData::Set_Animal(rabbit->Id, 5);
  area->Trigger_Enter_Event(keeper);
  EXPECT_EQ(GameData::Get_Animal(rabbit->Id), 2) << "three handed over, two still carried";
  EXPECT_EQ(Saved().CaptureCount, 3);
  EXPECT_EQ(Sign(cage), "3/3");
  EXPECT_TRUE(FullMarker(cage));
  // The jumps are staggered by a quarter second each.
  const auto& pets = Place(cage)->Pets();
  // The fixed indices below need three entries, so a wrong size ends the test.
  ASSERT_EQ(pets.size(), 3u);
  // Jumps start at 0, 0.25 and 0.5 s. At 0.1 s only the first pet has begun to grow from zero
  // scale; at 0.1 + 0.25 = 0.35 s the second has too, but not the third.
  Step(0.1f);
  EXPECT_GT(pets[0]->transform()->localScale().x, 0.0f);
  EXPECT_EQ(pets[1]->transform()->localScale().x, 0.0f);
  Step(0.25f);
  EXPECT_GT(pets[1]->transform()->localScale().x, 0.0f);
  EXPECT_EQ(pets[2]->transform()->localScale().x, 0.0f);
  Step(1.5f);
  for (Animal_Pet_Handler* p : pets) {
    // A local position of zero means each pet hangs under its own spot, since the spots themselves
    // lie at different places in the cage.
    EXPECT_NEAR(glm::length(p->transform()->localPosition()), 0.0f, 1e-3f) << "on its spot";
    ASSERT_NE(p->path, nullptr);
    EXPECT_TRUE(p->path->IsOccupied());
  }
  EXPECT_EQ(ShownPets(), 3);
}

TEST_F(CageTest, ACapacityAboveItsSpotsHoldsOnlyAsManyAsThereAreSpots) {
  // The record holds the count first, then the capacity. It is written before the cage is built,
  // because the cage takes up its saved record when it starts.
  GameData::Animal_CapturePlace.Set_AnimalCapturePlace(rabbit->Id, 1, {0, 5});
  Cage_Communicator* cage = BuildCage(4);
  GameData::Set_Animal(rabbit->Id, 9);
  area->Trigger_Enter_Event(keeper);
  // Leaving hands animals over as well, so this is a second attempt with one place left by
  // capacity but no spot. It must move nothing: 4 stay in and 9 - 4 = 5 stay with the keeper.
  area->Trigger_Exit_Event(keeper);
  EXPECT_EQ(Place(cage)->CaptureCount(), 4);
  EXPECT_EQ(Sign(cage), "4/5");
  EXPECT_FALSE(FullMarker(cage)) << "not full, only out of spots";
  EXPECT_EQ(GameData::Get_Animal(rabbit->Id), 5);
}

TEST_F(CageTest, AnUpgradeAddsAPlaceAtOnceAndShowsTheNextLook) {
  Cage_Communicator* cage = BuildCage();
  GameData::Set_Animal(rabbit->Id, 4);
  area->Trigger_Enter_Event(keeper);
  ASSERT_TRUE(FullMarker(cage));
  cage->Upgrade(1);
  // The upgrade raises the capacity from 3 to 4 but takes no animal in; the fourth waits for the
  // next trigger event.
  EXPECT_EQ(Sign(cage), "3/4");
  EXPECT_FALSE(FullMarker(cage));
  EXPECT_EQ(Saved().TotalCaptureCount, 4);
  const auto& looks = cage->Pub_Cage_Upgrade_Handler->_Levels;
  EXPECT_FALSE(looks[0]->activeSelf());
  EXPECT_TRUE(looks[1]->activeSelf());
  EXPECT_FALSE(looks[2]->activeSelf());
  // Walking out of the cage hands over the one the keeper still carries.
  area->Trigger_Exit_Event(keeper);
  EXPECT_EQ(Sign(cage), "4/4");
  EXPECT_EQ(GameData::Get_Animal(rabbit->Id), 0);
}

TEST_F(CageTest, SavedPetsComeBackInstantlyOneSecondAfterTheStartWithoutBeingCountedTwice) {
  BuildCage();
  GameData::Set_Animal(rabbit->Id, 2);
  area->Trigger_Enter_Event(keeper);
  Restart();
  Cage_Communicator* cage = BuildCage();
  // The sign follows the saved record at once, before any pet object has been shown.
  EXPECT_EQ(Sign(cage), "2/3");
  // 0.9 s falls short of the one-second delay, and the further 0.2 s passes it.
  Step(0.9f);
  EXPECT_EQ(ShownPets(), 0);
  Step(0.2f);
  EXPECT_EQ(ShownPets(), 2);
  for (Animal_Pet_Handler* p : Place(cage)->Pets())
    EXPECT_EQ(p->transform()->localScale(), Vec3(1)) << "placed at once";
  // Restored pets are already part of the saved count; adding them again would push it above 2.
  EXPECT_EQ(Saved().CaptureCount, 2);
  // Free spots are limited by the capacity: 3 - 2 = 1, although eight spots were built.
  EXPECT_EQ(Place(cage)->FreeSpots(), 1u);
}

// A pet pool that hands out nothing must not cost the keeper animals, nor the cage a spot.
TEST_F(CageTest, WithoutPetObjectsNothingLeavesTheKeeperAndTheSavedPetsWait) {
  petServer->serving = false;
  Cage_Communicator* cage = BuildCage();
  GameData::Set_Animal(rabbit->Id, 3);
  area->Trigger_Enter_Event(keeper);
  EXPECT_EQ(GameData::Get_Animal(rabbit->Id), 3);
  EXPECT_EQ(Place(cage)->CaptureCount(), 0);
  EXPECT_EQ(Place(cage)->FreeSpots(), 3u) << "the popped spot went back";
  EXPECT_EQ(ShownPets(), 0);

  GameData::Animal_CapturePlace.Set_AnimalCapturePlace(rabbit->Id, 1, {2, 3});
  Restart();
  // Switched off again after the restart and before the cage is built, so the restore finds no
  // pets when its second is up.
  petServer->serving = false;
  cage = BuildCage();
  Step(1.1f);
  EXPECT_EQ(ShownPets(), 0);
  EXPECT_EQ(Saved().CaptureCount, 2) << "the saved animals are kept";
  petServer->serving = true;
  // No trigger event is sent here: the cage has to try the restore again by itself once pets are
  // available.
  Step(1.0f);
  EXPECT_EQ(ShownPets(), 2);
  EXPECT_EQ(static_cast<int>(Place(cage)->Pets().size()), Place(cage)->CaptureCount());
}

TEST_F(CageTest, CustomersAreSentToAnOpenCageWithPetsElseAnyOpenCageElseNowhere) {
  GameObject* parkObj = world->CreateObject("Cages");
  // The inactive parent holds back the manager and all four cages until their ids and locks are
  // set.
  parkObj->SetActive(false);
  auto* manager = parkObj->AddComponent<Cages_Manager>();
  // Owns the lock data for the whole test, since the locks keep raw pointers to it. The
  // unique_ptrs keep those addresses fixed while the vector grows.
  std::vector<std::unique_ptr<Locked_Data_ScriptableObject>> lockData;
  std::vector<Cage_Communicator*> cages;
  for (int i = 0; i < 4; ++i) {
    Cage_Communicator* c = BuildCage(8, parkObj->transform(), false);
    // All four cages hold the same species and records are looked up by species and place id, so
    // equal ids would make them share one record.
    c->Pub_Capture_Place_Handler->_Id = i + 1;
    auto data = std::make_unique<Locked_Data_ScriptableObject>();
    GameObject* lockObj = world->CreateObject("Lock", c->transform());
    lockObj->SetActive(false);
    auto* lock = lockObj->AddComponent<Locked_Handler>();
    lock->_LockedData = data.get();
    c->Pub_LockedHandler = lock;
    lockData.push_back(std::move(data));
    cages.push_back(c);
  }
  parkObj->SetActive(true);
  world->Step(kFrame);
  // Nothing here adds cages to the list; the manager has to have collected them itself by the end
  // of the first frame.
  ASSERT_EQ(manager->Cages_List.size(), 4u);
  auto set = [&](int i, bool locked, int pets) {
    // Changes the live state directly, with no trigger event or save, so each case replaces the
    // previous one completely.
    lockData[static_cast<size_t>(i)]->Looked_Data.Locked = locked;
    cages[static_cast<size_t>(i)]->Pub_Capture_Place_Handler->animal_Capture_Place_SaveData.CaptureCount =
        pets;
  };
  struct Case {
    bool locked[4];
    int pets[4];
    // Indices of the cages that may be returned; an empty list means the result must be null.
    std::vector<int> allowed;
  } cases[] = {
      {{true, false, true, false}, {5, 0, 5, 2}, {3}},       // the open cage with pets
      {{false, false, true, true}, {0, 0, 4, 4}, {0, 1}},    // open but empty beats locked with pets
      {{true, true, true, true}, {1, 1, 1, 1}, {}},          // every cage locked: none
      {{false, false, false, false}, {0, 3, 0, 3}, {1, 3}},  // only the stocked ones
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 4; ++i) set(i, c.locked[i], c.pets[i]);
    // Several cages can be right in one case and the pick may vary, so it is repeated to give a
    // wrong one many chances to show.
    for (int round = 0; round < 40; ++round) {
      Cage_Communicator* got = manager->Get_AvailableCage();
      if (c.allowed.empty()) {
        EXPECT_EQ(got, nullptr);
        continue;
      }
      ASSERT_NE(got, nullptr);
      bool ok = false;
      for (int i : c.allowed) ok |= got == cages[static_cast<size_t>(i)];
      EXPECT_TRUE(ok) << "round " << round;
    }
  }
}
