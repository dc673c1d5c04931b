// The keeper's melee zone: who is hit, which weapon swings and closes, and what is collected.
#include "HuntFixture.h"

namespace {

using WeaponSwitchTest = HuntFixture;

TEST_F(WeaponSwitchTest, TwoSpeciesWithDifferentWeaponsAreBothCollectedAndOnlyTheLastWeaponCloses) {
  Animal_Data_ScriptableObject* deer = Species(1, &bat);
  Animal_Data_ScriptableObject* rabbit = Species(2, &net);
  Animal_Parts d = Animal(deer), r = Animal(rabbit);
  Enter(d);
  Step(0.2f);
  Enter(r);  // within 0.35 s of the first swing
  EXPECT_EQ(batWeapon->swings, 1);
  EXPECT_EQ(netWeapon->swings, 1);
  EXPECT_TRUE(collected.species.empty()) << "nothing is collected while swinging";
  Step(0.3f);
  EXPECT_TRUE(collected.species.empty()) << "the second swing restarted the 0.35 s";
  Step(0.1f);
  EXPECT_EQ(collected.Of(deer), 1);
  EXPECT_EQ(collected.Of(rabbit), 1);
  EXPECT_EQ(batWeapon->closes, 0) << "only the weapon chosen last is closed";
  EXPECT_EQ(netWeapon->closes, 1);
  EXPECT_EQ(d.root->transform()->parent(), capture->transform()) << "into the backpack";
}

TEST_F(WeaponSwitchTest, ReEnteringWhileOnTheStackIsHitAgainButCollectedOnce) {
  Animal_Data_ScriptableObject* rabbit = Species(2, &net, 2);
  Animal_Parts r = Animal(rabbit);
  Enter(r);
  EXPECT_EQ(r.health->_Health, 1);
  Leave(r);
  Enter(r);
  EXPECT_EQ(r.health->_Health, 0);
  EXPECT_EQ(netWeapon->swings, 2);
  Step(0.4f);
  EXPECT_EQ(collected.Of(rabbit), 1);
  EXPECT_TRUE(switcher->_Captures.empty());
}

TEST_F(WeaponSwitchTest, ASurvivorIsForgottenAtCollectionAndADeadOneIsNotHitAgain) {
  Animal_Data_ScriptableObject* elephant = Species(3, &bat, 3);
  Animal_Parts e = Animal(elephant);
  Enter(e);
  Step(0.4f);
  EXPECT_TRUE(collected.species.empty());
  EXPECT_TRUE(switcher->_Captures.empty()) << "popped and forgotten";
  EXPECT_EQ(e.health->_Health, 2);

  Animal_Data_ScriptableObject* rabbit = Species(2, &net);
  Animal_Parts r = Animal(rabbit);
  r.health->Damage(5, nullptr);  // felled by something else; its body is no longer an "Animal"
  Enter(r);
  EXPECT_EQ(netWeapon->swings, 0);
}

TEST_F(WeaponSwitchTest, AtTheCarryingLimitTheBadgeShowsAndNoHitLands) {
  struct Case {
    int carried;
    bool hit;
  } cases[] = {{0, true}, {2, true}, {3, false}, {7, false}};  // limit 3 at no upgrade
  int id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.carried);
    Animal_Data_ScriptableObject* rabbit = Species(++id, &net, 1, {3, 10});
    GameData::Set_Animal(rabbit->Id, c.carried);
    Animal_Parts r = Animal(rabbit);
    const int swings = netWeapon->swings;
    Enter(r);
    EXPECT_EQ(netWeapon->swings - swings, c.hit ? 1 : 0);
    EXPECT_EQ(r.health->IsDead(), c.hit);
    EXPECT_EQ(r.badge->transform()->localScale(), c.hit ? Vec3(0) : Vec3(1))
        << "the badge flashes only when refused";
    Step(0.4f);
  }
}

TEST_F(WeaponSwitchTest, ASpeciesNoWeaponFitsIsHitAndCollectedWithoutASwing) {
  Integer_ScriptableObject spear;
  spear.Id = 9;
  Animal_Data_ScriptableObject* odd = Species(5, &spear);
  Animal_Data_ScriptableObject* none = Species(6, nullptr);
  Animal_Parts a = Animal(odd), b = Animal(none);
  Enter(a);
  Enter(b);
  Step(0.4f);
  EXPECT_EQ(batWeapon->swings + netWeapon->swings, 0);
  EXPECT_EQ(batWeapon->closes + netWeapon->closes, 0);
  EXPECT_EQ(collected.Of(odd), 1);
  EXPECT_EQ(collected.Of(none), 1);
}

TEST_F(WeaponSwitchTest, CollectedAnimalJumpsShrinksAndMovesWithTheKeeper) {
  Animal_Data_ScriptableObject* rabbit = Species(2, &net);
  Animal_Parts r = Animal(rabbit);
  Enter(r);
  Step(0.4f);
  ASSERT_EQ(collected.Of(rabbit), 1);
  keeper->transform()->SetPosition(Vec3(5, 0, 0));
  Step(0.4f);
  EXPECT_TRUE(r.root->activeInHierarchy());
  EXPECT_LT(r.root->transform()->localScale().x, 1.0f);
  EXPECT_NEAR(r.root->transform()->position().x, 5.0f, 1.0f) << "it moves with the keeper";
  Step(0.4f);
  // No production manager: the release finds nobody to hand it to and leaves it; with one it
  // goes back to the pool (see the spawning tests).
  EXPECT_EQ(r.root->transform()->parent(), capture->transform());
}

}  // namespace

namespace {

// The damage upgrade changes the keeper's damage in its player data; the next hit uses it.
TEST_F(HuntFixture, TheKeepersCurrentDamageIsWhatAHitTakes) {
  struct Case {
    int damage;
    int left;
  } cases[] = {{1, 2}, {2, 1}, {3, 0}, {5, -2}};
  int id = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    player.Damage = c.damage;
    Animal_Parts e = Animal(Species(++id, &bat, 3));
    Enter(e);
    EXPECT_EQ(e.health->_Health, c.left) << "damage past the remaining health goes below zero";
    EXPECT_EQ(e.health->IsDead(), c.left <= 0);
    Step(0.4f);
  }
}

}  // namespace

namespace {

// A deer that survives a hit bolts, flashes and cannot be touched for half a second; a rabbit
// that survives sits still for a second.
TEST_F(HuntFixture, SurvivorsReactBySpecies) {
  Animal_Parts d = Animal<Deer_HealthInfo>(Species(1, &bat, 2));
  auto* deer = static_cast<Deer_HealthInfo*>(d.health);
  deer->_TimerUpdate = d.root->AddComponent<Timer_Update>();
  deer->_Canvas = world.CreateObject("Health_Display", d.root->transform());
  deer->_Canvas->SetActive(false);
  Enter(d);
  EXPECT_FALSE(d.body->activeSelf()) << "untouchable while it flashes";
  EXPECT_TRUE(deer->_Canvas->activeSelf()) << "its health shows from the first hit";
  EXPECT_TRUE(d.communicator->Pub_AnimalMovement->_Running) << "it bolts";
  Step(0.45f);
  EXPECT_FALSE(d.body->activeSelf());
  Step(0.1f);
  EXPECT_TRUE(d.body->activeSelf());
  Enter(d);
  EXPECT_TRUE(deer->IsDead()) << "hit again once it can be touched";

  Animal_Parts r = Animal(Species(2, &net, 2));
  Enter(r);
  Animal_Movement* m = r.communicator->Pub_AnimalMovement;
  EXPECT_TRUE(m->IsBusy()) << "the rabbit's one-second pause";
  Step(0.95f);
  EXPECT_TRUE(m->IsBusy());
  Step(0.1f);
  EXPECT_FALSE(m->IsBusy());
  EXPECT_TRUE(r.body->activeSelf()) << "a rabbit stays touchable";
}

}  // namespace
