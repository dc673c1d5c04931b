// The authored species and their pet forms: every asset and template loads strictly, the
// species are told apart, and a pet taken from its pool settles, walks and goes back.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "Engine/Animation/Animator.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Reflect/Content.h"
#include "Engine/Storage/SettingsStore.h"
#include "GamePlay/Animal/Animal_Data_ScriptableObject.h"
#include "GamePlay/Animal/Intelligence/Attack_Animal_Data_ScriptableObject.h"
#include "GamePlay/Animal/Pet/Animal_Pet_AnimatorController.h"
#include "GamePlay/Animal/Pet/Animal_Pet_Handler.h"
#include "GamePlay/Pooling_Objects_Manager.h"
#include "Integer_ScriptableObject.h"
#include "TestUtil.h"

namespace {

// Loads the real content from the source tree and checks it in two ways. The names here are joined
// into asset and prefab paths by Data and PetTemplate, so an entry needs both a matching data
// asset and a pet prefab. The first test compares the four species with each other, and the second
// takes the rabbit's pet through a pool, its arrival, walking and release. Both share a world and
// a scratch settings store that are made anew for each test.
const char* const kSpecies[] = {"Deer", "Rabbit", "Elephant", "Tiger"};

class HuntContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = std::make_unique<SettingsStore>(ScratchPath("hunt_content.db"));
    SettingsStore::SetCurrent(store_.get());
    world = std::make_unique<World>();
    db = &world->Service<AssetDatabase>();
    db->SetRoot(std::string(WK_SOURCE_DIR) + "/Content");
  }
  void TearDown() override {
    // The world goes first, so its objects are destroyed while the settings store is still
    // current.
    world.reset();
    SettingsStore::SetCurrent(nullptr);
  }
  Animal_Data_ScriptableObject* Data(const std::string& species) {
    return db->Load<Animal_Data_ScriptableObject>("Assets/Animal/" + species + "_Data.asset.json");
  }
  GameObject* PetTemplate(const std::string& species) {
    return db->LoadPrefab("Prefabs/Animal/Pet/" + species + "_Pet.prefab.json");
  }

  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<World> world;
  // Borrowed from the world, so it must not be used after TearDown resets that.
  AssetDatabase* db = nullptr;
};

TEST_F(HuntContentTest, FourSpeciesWithTheirOwnNumbersWeaponsAndPets) {
  // A set drops duplicates, so a size of 4 at the end means that no two species share an Id.
  std::set<int> ids;
  for (const char* s : kSpecies) {
    SCOPED_TRACE(s);
    Animal_Data_ScriptableObject* d = Data(s);
    ASSERT_NE(d, nullptr);
    ids.insert(d->Id);
    ASSERT_NE(d->_WeaponData, nullptr);
    GameObject* petTemplate = PetTemplate(s);
    ASSERT_NE(petTemplate, nullptr);
    Animal_Pet_Handler* pet = petTemplate->GetComponent<Animal_Pet_Handler>();
    ASSERT_NE(pet, nullptr);
    // Compares addresses: the prefab's reference and a direct load must give the same object, not
    // two equal copies.
    EXPECT_EQ(pet->_AnimalData, d) << "the pet names its own species";
    EXPECT_NE(d->Icon, nullptr);
    EXPECT_GT(d->GivePrice(), 0.0);
    EXPECT_GE(d->MaxHealth, 1);
    EXPECT_GE(d->MaximumCaptureLimit(), 1) << "a fresh game may carry at least one";
  }
  EXPECT_EQ(ids.size(), 4u);
  // The two fleeing species need different weapons; the two fighters attack.
  EXPECT_NE(Data("Deer")->_WeaponData->Id, Data("Rabbit")->_WeaponData->Id);
  EXPECT_NE(Data("Elephant")->_WeaponData->Id, Data("Tiger")->_WeaponData->Id);
  EXPECT_NE(dynamic_cast<Attack_Animal_Data_ScriptableObject*>(Data("Elephant")), nullptr);
  EXPECT_NE(dynamic_cast<Attack_Animal_Data_ScriptableObject*>(Data("Tiger")), nullptr);
  // A cast of null would also give null, but the loop above has already stopped the test if the
  // deer's data did not load.
  EXPECT_EQ(dynamic_cast<Attack_Animal_Data_ScriptableObject*>(Data("Deer")), nullptr);
}

TEST_F(HuntContentTest, PetFromItsPoolSettlesWalksAndReturns) {
  GameObject* poolObject = world->CreateObject("PetPool");
  auto* pool = poolObject->AddComponent<Pooling_Objects_Manager>();
  pool->Prefab = PetTemplate("Rabbit");

  GameObject* obj = pool->GetObject();
  ASSERT_NE(obj, nullptr);
  auto* pet = obj->GetComponent<Animal_Pet_Handler>();
  ASSERT_NE(pet, nullptr);
  // The pet has to know its pool before ReleaseMe, which hands it back there.
  pet->Set_Pooling_Objects_Manager(pool);
  obj->SetActive(true);
  StepFrames(*world, 1);
  Animator* animator = pet->Get_AnimalPet_AnimatorController()->Get_Animator();
  ASSERT_NE(animator, nullptr);

  auto& audio = world->Service<AudioSystem>();
  // Drops sounds from the pet's activation, so that the count below covers the arrival alone.
  audio.ClearPlayed();
  pet->Initialiation(0.5f);
  StepFrames(*world, 30);  // 0.5 s: still on its way
  EXPECT_TRUE(audio.played().empty());
  // 30 + 8 frames at 60 per second are about 0.63 s, just past the arrival.
  StepFrames(*world, 8);  // past 0.6 s it has arrived
  ASSERT_EQ(audio.played().size(), 1u) << "one arrival call";
  const float idle = animator->GetFloat("Blend");
  // Either of two idle values is accepted, and a value between them fails; walking uses 2.
  EXPECT_TRUE(idle == 0.0f || idle == 1.0f) << idle;

  pet->Walk();
  EXPECT_EQ(animator->GetFloat("Blend"), 2.0f);
  EXPECT_EQ(animator->GetInteger("State"), 0);

  pet->ReleaseMe();
  EXPECT_FALSE(obj->activeSelf());
  // The same address shows that the pet really went back to the pool and was not replaced by a new
  // copy.
  EXPECT_EQ(pool->GetObject(), obj) << "the released pet is handed out again";
}

}  // namespace
