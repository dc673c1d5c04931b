// The attacking species' damage windows and the keeper's hurt reaction, the bat's and the net's
// closing sequence, and the guide arrow.
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "GamePlay/Animal/Attack_Animal_Movement.h"
#include "GamePlay/Animal/DynamicTargetTracker.h"
#include "GamePlay/Animal/Intelligence/Attack_Animal_Data_ScriptableObject.h"
#include "GamePlay/Animal/Intelligence/Circle_Attack_Animal_Intelligence.h"
#include "GamePlay/Animal/Intelligence/Line_Attack_Animal_Intelligence.h"
#include "GamePlay/Character/Bat_Weapon_Handler.h"
#include "GamePlay/Character/Character_Arrow_Handler.h"
#include "GamePlay/Character/Character_Detection.h"
#include "GamePlay/Character/Character_HealthInfo.h"
#include "GamePlay/Character/Net_Weapon_Handler.h"
#include "GamePlay/Environment Info/Path_Info.h"
#include "GamePlay/Timer_Update.h"
#include "GameSetting_ScriptableObject.h"
#include "HuntFixture.h"

namespace {

// Sets a keeper with five health against attacking animals assembled by hand, then checks the
// melee weapons and the guide arrow on the same base fixture. AttackTest gives the keeper a body
// that can be hurt and a detection object that leads to it; Fighter() wires up an animal around
// the attack under test. The tests raise trigger events themselves and do not move colliders, so a
// contact happens exactly when it is wanted, while Step carries the attack through its phases.
// Health and Stop_Input then show whether a contact counted.
class AttackTest : public HuntFixture {
 protected:
  void SetUp() override {
    // The base goes first: the world, the keeper and the communicator used below come from it.
    HuntFixture::SetUp();
    GameObject* body = world.CreateObject("Keeper_Body", keeper->transform());
    // Kept inactive until the fields are filled, so the components are not enabled with empty
    // references.
    body->SetActive(false);
    body->SetTag(Tags::Player);
    hurt = body->AddComponent<Character_HealthInfo>();
    // With the species' damage of 2 set below, one hit takes the health from 5 to 3 and leaves the
    // keeper standing.
    hurt->_MaxHealth = hurt->_Health = 5;
    hurt->_GameSetting = &settings;
    hurt->_TimerUpdate = body->AddComponent<Timer_Update>();
    body->SetActive(true);
    communicator->Pub_HealthInfo = hurt;
    detection = world.CreateObject("Detection", keeper->transform());
    detection->SetTag(Tags::Character_Detection);
    // A contact event carries this object, not the body. The communicator set here is the link
    // from it to the health published above.
    detection->AddComponent<Character_Detection>()->character_Communicator = communicator;
    tiger.Id = 4;
    tiger.Damage = 2;
    tiger.MaxHealth = 3;
  }

  // A fighting animal with the given attack, its zones and timers, alive.
  template <class Intelligence>
  Intelligence* Fighter(Animal_Parts* out) {
    GameObject* root = world.CreateObject("Fighter");
    // Inactive while the parts are wired to each other, for the same reason as the keeper's body;
    // it is switched on once the communicator has its parts.
    root->SetActive(false);
    auto* communicator = root->AddComponent<Animal_Communicator>();
    auto* movement = root->AddComponent<Attack_Animal_Movement>();
    movement->_AnimalCommunicator = communicator;
    movement->_AttackTarget =
        world.CreateObject("Attack_Target", root->transform())->AddComponent<Path_Info>();
    movement->_AttackTargetParent = world.CreateObject("Charge_End", root->transform());
    auto* ai = root->AddComponent<Intelligence>();
    ai->_AnimalCommunicator = communicator;
    // Three separate triggers drive an attack: Sense notices the keeper and starts it, Reach tells
    // the circle strike who is close enough, and Contact deals the damage of a charge.
    ai->_GenericTriggerEnters = {
        world.CreateObject("Sense", root->transform())->AddComponent<Generic_Trigger_Enter>()};
    ai->_AttackTriggerEnter =
        world.CreateObject("Reach", root->transform())->AddComponent<Generic_Trigger_Enter>();
    ai->_GiveDamageTriggerEnter =
        world.CreateObject("Contact", root->transform())->AddComponent<Generic_Trigger_Enter>();
    ai->timer_Update = world.CreateObject("Attack_Timer", root->transform())->AddComponent<Timer_Update>();
    ai->_DynamicTargetTracker = root->AddComponent<DynamicTargetTracker>();
    GameObject* body = world.CreateObject("Body", root->transform());
    body->SetTag(Tags::Animal);
    auto* health = body->AddComponent<Animal_HealthInfo>();
    health->_AnimalCommunicator = communicator;
    communicator->Pub_AnimalMovement = movement;
    communicator->Pub_AnimalHealthInfo = health;
    communicator->Pub_AnimalIntelligence = ai;
    // Points at the fixture's own data and does not copy it, so a change to tiger reaches the
    // fighter.
    communicator->Pub_AnimalData = &tiger;
    root->SetActive(true);
    out->root = root;
    out->communicator = communicator;
    out->health = health;
    return ai;
  }
  // Raises the contact event directly, wherever the two objects stand. Whether it hurts depends on
  // the state of the attack alone.
  void Touch(Attack_Animal_Intelligence* ai) { ai->_GiveDamageTriggerEnter->Trigger_Enter_Event(detection); }

  GameSetting_ScriptableObject settings;
  Character_HealthInfo* hurt = nullptr;
  GameObject* detection = nullptr;
  Attack_Animal_Data_ScriptableObject tiger;
};

TEST_F(AttackTest, TheChargeHurtsOnlyWhileLiveAndEachHitFreezesInputForHalfASecond) {
  Animal_Parts t;
  auto* ai = Fighter<Line_Attack_Animal_Intelligence>(&t);
  Touch(ai);
  EXPECT_EQ(hurt->_Health, 5) << "no attack under way: contact does nothing";
  ai->_GenericTriggerEnters[0]->Trigger_Enter_Event(hurt->gameObject());  // the keeper is sensed
  EXPECT_TRUE(ai->IsAttackMode());
  Step(1.05f);  // turned to the keeper: the telegraph runs
  Touch(ai);
  EXPECT_EQ(hurt->_Health, 5) << "the telegraph does not hurt";
  Step(1.05f);  // the charge
  ASSERT_TRUE(ai->CanDamage);
  Touch(ai);
  EXPECT_EQ(hurt->_Health, 3) << "the species' damage";
  EXPECT_TRUE(settings.Stop_Input);
  // 0.45 s is just inside the half second; the further 0.1 s makes 0.55 s and passes it.
  Step(0.45f);
  EXPECT_TRUE(settings.Stop_Input);
  Step(0.1f);
  EXPECT_FALSE(settings.Stop_Input) << "input back after half a second";
  // Called by hand in place of the movement reaching its target, which ends the damage window at a
  // known moment.
  ai->AttackComplete();  // arrival at the charge end
  Touch(ai);
  EXPECT_EQ(hurt->_Health, 3) << "after the charge the contact is harmless again";
}

TEST_F(AttackTest, LeavingDuringTheAttackDoesNotCancelItButPreventsTheNextOne) {
  Animal_Parts t;
  auto* ai = Fighter<Line_Attack_Animal_Intelligence>(&t);
  ai->_GenericTriggerEnters[0]->Trigger_Enter_Event(hurt->gameObject());
  // The keeper leaves in the same frame, before the telegraph has begun, which is the earliest way
  // to leave.
  ai->_GenericTriggerEnters[0]->Trigger_Exit_Event(hurt->gameObject());
  // Covers the turn, the telegraph and the start of the charge, the same span as the two steps of
  // 1.05 s in the test above.
  Step(2.1f);
  EXPECT_TRUE(ai->CanDamage) << "the charge still comes";
  ai->AttackComplete();
  Step(1.05f);
  EXPECT_FALSE(ai->IsAttackMode());
  EXPECT_EQ(ai->_Count, 0) << "no follow-up without the keeper in the sensing zone";
  EXPECT_FALSE(ai->timer_Update->IsBusy());

  // Staying in the zone schedules one, unless the keeper is down.
  ai->_GenericTriggerEnters[0]->Trigger_Enter_Event(hurt->gameObject());
  Step(2.1f);
  ai->AttackComplete();
  Step(1.05f);
  // The keeper never left the zone this time, so the wait after the charge ends in a follow-up,
  // which raises the count from 0 to 1.
  EXPECT_EQ(ai->_Count, 1);
}

TEST_F(AttackTest, TheCircleStrikeHurtsAKeeperWithinReach) {
  Animal_Parts e;
  auto* ai = Fighter<Circle_Attack_Animal_Intelligence>(&e);
  ai->Make_Damage();
  EXPECT_EQ(hurt->_Health, 5) << "nobody within reach";
  ai->_AttackTriggerEnter->Trigger_Enter_Event(hurt->gameObject());
  ai->Make_Damage();  // the strike event of the attack clip
  EXPECT_EQ(hurt->_Health, 3);
  EXPECT_TRUE(settings.Stop_Input);
  ai->_AttackTriggerEnter->Trigger_Exit_Event(hurt->gameObject());
  // The strike comes again after the keeper has left Reach, so the health must stay at 3.
  ai->Make_Damage();
  EXPECT_EQ(hurt->_Health, 3);
  // A beaten fighter falls and attacks no more.
  e.health->Damage(10, nullptr);
  ai->_GenericTriggerEnters[0]->Trigger_Enter_Event(hurt->gameObject());
  // 10 is more than the species' health of 3, so the fighter is down, and sensing the keeper must
  // not start its timer.
  EXPECT_FALSE(ai->timer_Update->IsBusy());
}

class MeleeWeaponTest : public HuntFixture {};

TEST_F(MeleeWeaponTest, ClosingShrinksTheWeaponThenTheBackpackGlowsAnEighthOfASecond) {
  // The materials are left empty: the test only compares which of the two the backpack points at.
  Material plain, glow;
  GameObject* pack = world.CreateObject("Backpack", keeper->transform());
  communicator->Pub_Backpack = pack;
  auto* shell = pack->AddComponent<MeshRenderer>();
  auto* batHandler = keeper->AddComponent<Bat_Weapon_Handler>();
  batHandler->_CharacterCommunicator = communicator;
  batHandler->_Bat = world.CreateObject("Bat", keeper->transform());
  batHandler->_BackPack = shell;
  batHandler->_BackPackMaterial = &plain;
  batHandler->_BackPackGlowMaterial = &glow;
  auto* netHandler = keeper->AddComponent<Net_Weapon_Handler>();
  netHandler->_CharacterCommunicator = communicator;
  netHandler->_Net = world.CreateObject("Net", keeper->transform());
  // Both weapons go through their shared base class, so the same opening is checked for bat and
  // net.
  for (Melee_Weapon_Handler* w :
       {static_cast<Melee_Weapon_Handler*>(batHandler), static_cast<Melee_Weapon_Handler*>(netHandler)}) {
    GameObject* weapon = w == batHandler ? batHandler->_Bat : netHandler->_Net;
    w->AttackCommand(0);
    Step(0.6f);
    EXPECT_TRUE(weapon->activeSelf());
    EXPECT_NEAR(weapon->transform()->localScale().x, 1.0f, 1e-3f);
  }
  batHandler->CloseWeapon();
  // Just past the 0.25 s shrink and before the glow at 0.3 s, so the bat is at zero size and the
  // backpack still untouched.
  Step(0.27f);
  EXPECT_NEAR(batHandler->_Bat->transform()->localScale().x, 0.0f, 1e-3f) << "shrunk at 0.25 s";
  EXPECT_EQ(shell->material, nullptr) << "no glow yet";
  Step(0.05f);
  EXPECT_EQ(shell->material, &glow) << "glows from 0.3 s";
  // Although it has shrunk to nothing, the bat stays active until the glow is over; being inactive
  // marks the end of the sequence.
  EXPECT_TRUE(batHandler->_Bat->activeSelf());
  // 0.27 + 0.05 + 0.13 = 0.45 s, past the end of the glow at 0.3 + 0.125 = 0.425 s.
  Step(0.13f);
  EXPECT_EQ(shell->material, &plain) << "until 0.425 s";
  EXPECT_FALSE(batHandler->_Bat->activeSelf());
  // A swing during the closing sequence brings the bat back at full size at once.
  batHandler->CloseWeapon();
  // 0.1 s into the 0.25 s shrink, so the bat is part way down when the swing comes. The size is
  // checked without a further Step, so the swing itself has to restore it.
  Step(0.1f);
  batHandler->AttackCommand(0);
  EXPECT_EQ(batHandler->_Bat->transform()->localScale(), Vec3(1));
}

TEST_F(MeleeWeaponTest, GuideArrowHidesWithinOneUnitOfItsTarget) {
  auto* arrow = keeper->AddComponent<Character_Arrow_Handler>();
  arrow->_Arrow = world.CreateObject("Arrow", keeper->transform());
  arrow->_Arrow->SetActive(false);
  GameObject* goal = world.CreateObject("Goal");
  goal->transform()->SetPosition(Vec3(0, 0, 5));
  arrow->Set_Target(goal);
  Step(0.05f);
  EXPECT_TRUE(arrow->_Arrow->activeSelf());
  EXPECT_EQ(arrow->_Arrow->transform()->localScale(), Vec3(1));
  EXPECT_GT(arrow->_Arrow->transform()->forward().z, 0.99f) << "points at it";
  // The keeper is now 0.5 from the goal at z = 5, inside the one unit.
  keeper->transform()->SetPosition(Vec3(0, 0, 4.5f));
  Step(0.05f);
  // Near its target the arrow is hidden by zero scale; it is switched off only when the target is
  // cleared, as below.
  EXPECT_EQ(arrow->_Arrow->transform()->localScale(), Vec3(0));
  arrow->Set_Target(nullptr);
  EXPECT_FALSE(arrow->_Arrow->activeSelf());
  EXPECT_EQ(arrow->_Target, goal) << "the stored target stays";
}

}  // namespace

namespace {

// A fighter felled in the middle of its attack lies still, and comes back from its pool ready
// to attack again.
TEST_F(AttackTest, AFighterFelledMidAttackDoesNotChargeAndRespawnsReady) {
  Animal_Parts t;
  auto* ai = Fighter<Line_Attack_Animal_Intelligence>(&t);
  ai->_GenericTriggerEnters[0]->Trigger_Enter_Event(hurt->gameObject());
  Step(1.05f);  // telegraphing
  t.health->Damage(10, nullptr);
  // 1.05 + 1.1 = 2.15 s since the keeper was sensed, by which time a living fighter would be
  // charging, as the earlier tests show.
  Step(1.1f);
  EXPECT_FALSE(ai->CanDamage) << "a body does not charge";
  Touch(ai);
  EXPECT_EQ(hurt->_Health, 5);

  t.root->SetActive(false);  // back to the pool, and out again
  // Health is restored while the fighter is inactive, so it is alive again by the time it is
  // enabled.
  t.health->ResetMe();
  t.root->SetActive(true);
  // Nothing of the broken-off attack may remain, or the new life would begin in attack mode before
  // the keeper is sensed.
  EXPECT_FALSE(ai->IsAttackMode());
  ai->_GenericTriggerEnters[0]->Trigger_Enter_Event(hurt->gameObject());
  EXPECT_TRUE(ai->IsAttackMode()) << "it attacks in its new life";
}

}  // namespace
