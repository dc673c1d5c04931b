// Harvestable props and the keeper's harvesting, driven as the keeper would drive them.
#include <gtest/gtest.h>

#include "Engine/Render/MeshRenderer.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GamePlay/Character/Character_Detection.h"
#include "GamePlay/Character/Character_Prop_Handler.h"
#include "GamePlay/GamePlay_Manager.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "GamePlay/Prop/Prop_Data_ScriptableObject.h"
#include "GamePlay/Prop/Stone_Prop_Handler.h"
#include "GamePlay/Prop/Tree_Prop_Handler.h"
#include "Static_Events.h"
#include "Tags.h"
#include "TestUtil.h"

namespace {

// Stands in for the resource HUD panel: counts the units earned.
struct Earnings {
  // Drives tree, stone and fibre props through the same events the game raises, and checks the
  // pieces standing, the units earned, the tool shown and regrowth. A trigger entry records who is
  // in reach, the idle event starts harvesting, each Cut_Events call lands one hit, and earnings
  // arrive through the static UpdateCounter event. A prop is built inactive, given its pieces,
  // activated and stepped one frame before anyone enters it. The event is static, so the fixture
  // removes its listener after each test.
  int units = 0;
  GameObject* lastFrom = nullptr;
  void UpdateCounter(GameObject* obj, int count, Prop_Data_ScriptableObject*) {
    units += count;
    lastFrom = obj;
  }
};

class PropFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* manager = world.CreateObject("GamePlay_Manager");
    clones = world.CreateObject("Clones");
    manager->AddComponent<GamePlay_Manager>()->_CloneParent = clones;
    Static_Events::Game_Play_Events.GamePlay_UI.Props_Counter.UpdateCounter.Add(&earned, &Earnings::UpdateCounter);

    GameObject* keeper = world.CreateObject("Keeper");
    communicator = keeper->AddComponent<Character_Communicator>();
    harvest = keeper->AddComponent<Character_Prop_Handler>();
    harvest->_CharacterCommunicator = communicator;
    communicator->Pub_Character_Prop_Handler = harvest;
    for (int i = 0; i < 3; ++i) harvest->_PropWeapons.push_back(world.CreateObject("Tool", keeper->transform()));
    detection = world.CreateObject("Detection", keeper->transform());
    detection->SetTag(Tags::Character_Detection);
    detection->AddComponent<Character_Detection>()->character_Communicator = communicator;
    // Five seconds, or 300 frames at 60 a second; the regrowth checks below are timed around this.
    data.Regrow_Time = 5;
    // With Id 1 the tests expect the second of the three tools to be shown, so picking the first
    // tool by default would fail.
    data.Id = 1;
  }
  void TearDown() override {
    Static_Events::Game_Play_Events.GamePlay_UI.Props_Counter.UpdateCounter.Remove(&earned, &Earnings::UpdateCounter);
  }

  // A prop object with `pieces` pieces, a body and a reach volume, built inactive and then shown.
  template <class T>
  T* MakeProp(int pieces, std::vector<MeshRenderer*>* out) {
    GameObject* root = world.CreateObject("Prop");
    // Inactive before the component is added, so the prop wakes only after the caller has filled
    // in its pieces and any extra parts, then activated it.
    root->SetActive(false);
    GameObject* body = world.CreateObject("Body", root->transform());
    GameObject* reach = world.CreateObject("Reach", root->transform());
    T* prop = root->AddComponent<T>();
    prop->_MainChild = body;
    prop->_PropType = &data;
    prop->generic_Trigger_Enter = reach->AddComponent<Generic_Trigger_Enter>();
    prop->_Pivot = root;
    for (int i = 0; i < pieces; ++i)
      out->push_back(world.CreateObject("Piece", body->transform())->AddComponent<MeshRenderer>());
    return prop;
  }

  // Raises the trigger event directly, so no colliders or physics steps are needed to bring the
  // keeper into reach.
  void Enter(Prop_Handler* p) { p->generic_Trigger_Enter->Trigger_Enter_Event(detection); }
  void Leave(Prop_Handler* p) { p->generic_Trigger_Enter->Trigger_Exit_Event(detection); }
  // This keeper has no movement component; the static event alone tells the listeners that it
  // stands still.
  void Stand() { Static_Events::Game_Play_Events.PlayerIdleMovement(); }
  void Walk() { Static_Events::Game_Play_Events.PlayerRunMovement(1.0f); }
  // Looks at each piece's own active flag, so hiding the body or the whole prop does not change
  // the count.
  int Standing(const std::vector<MeshRenderer*>& pieces) {
    int n = 0;
    for (auto* p : pieces) n += p->gameObject()->activeSelf();
    return n;
  }

  World world;
  GameObject* clones = nullptr;
  GameObject* detection = nullptr;
  Character_Communicator* communicator = nullptr;
  Character_Prop_Handler* harvest = nullptr;
  Tree_Prop_Data_ScriptableObject data;
  Earnings earned;
};

}  // namespace

TEST_F(PropFixture, TreeOfThreePiecesFallsOnHitSixEarnsSixAndRegrows) {
  std::vector<MeshRenderer*> pieces;
  auto* tree = MakeProp<Tree_Prop_Handler>(3, &pieces);
  GameObject* moving = world.CreateObject("Trunk", tree->transform());
  tree->_MovingPart = moving;
  // The pieces get the lengths 0, -1 and -2 in order, each paired with its renderer.
  for (int i = 0; i < 3; ++i) tree->_PropData.push_back({-1.0f * static_cast<float>(i), pieces[static_cast<size_t>(i)]});
  tree->gameObject()->SetActive(true);
  world.Step(1 / 60.f);

  Enter(tree);
  Stand();
  EXPECT_EQ(harvest->_Prop_Handler, tree) << "standing in reach starts cutting";
  EXPECT_TRUE(harvest->_PropWeapons[1]->activeSelf()) << "the tool of the prop kind is shown";
  // The pieces standing after hits 1 to 6 are 3, 2, 2, 1, 1, 1. Hit 6 leaves the last piece shown
  // because the whole tree is about to disappear.
  for (int hit = 1; hit <= 6; ++hit) {
    harvest->Cut_Events();
    StepFrames(world, 15);
    // Every second hit cuts a piece; the last one shrinks the tree instead.
    const int expected = hit < 2 ? 3 : (hit < 4 ? 2 : 1);
    EXPECT_EQ(Standing(pieces), expected) << "after hit " << hit;
  }
  EXPECT_EQ(earned.units, 6) << "every hit on a tree earns one wood";
  StepFrames(world, 30);
  EXPECT_FALSE(tree->gameObject()->activeSelf()) << "felled";
  EXPECT_FALSE(harvest->_PropWeapons[1]->activeSelf()) << "the felled tree stops the keeper";
  harvest->Cut_Events();
  EXPECT_EQ(earned.units, 6) << "a felled tree earns nothing more";

  // This brings the total to 15 + 30 + 260 = 305 frames after the sixth hit, already past five
  // seconds. The tree must still be gone, so its regrowth time runs from a later moment than the
  // hit.
  StepFrames(world, 60 * 5 - 40);
  EXPECT_FALSE(tree->gameObject()->activeSelf());
  // 365 frames after the last hit, enough for the felling and the full five seconds of regrowth.
  StepFrames(world, 60);
  ASSERT_TRUE(tree->gameObject()->activeSelf()) << "grown back after its regrowth time";
  EXPECT_EQ(Standing(pieces), 3);
  // 2 is the index of the last of three pieces; together with the cleared hit count it makes the
  // next felling start from a full tree.
  EXPECT_EQ(tree->_CurrentLength, 2);
  EXPECT_EQ(tree->_HitCount, 0);
}

TEST_F(PropFixture, StoneWithPerHitTwoDropsAPieceEverySecondHit) {
  std::vector<MeshRenderer*> pieces;
  auto* stone = MakeProp<Stone_Prop_Handler>(4, &pieces);
  stone->_PerHit = 2;
  stone->_PropData = pieces;
  stone->gameObject()->SetActive(true);
  world.Step(1 / 60.f);
  Enter(stone);
  Stand();
  std::vector<int> earnedAfter;
  for (int hit = 1; hit <= 8; ++hit) {
    harvest->Cut_Events();
    // Read right after the hit and before any frame is stepped, so the unit must be paid at once
    // and not when an animation ends.
    earnedAfter.push_back(earned.units);
    StepFrames(world, 12);
  }
  // Two hits per piece pay one unit on hits 2, 4, 6 and 8. Four pieces therefore need eight hits
  // and earn four units, while a tree earns on every hit.
  EXPECT_EQ(earnedAfter, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4}));
  StepFrames(world, 60);
  EXPECT_FALSE(stone->gameObject()->activeSelf());
}

TEST_F(PropFixture, WalkingThroughNeverCutsAndStoppingInsideStartsNextFrame) {
  std::vector<MeshRenderer*> pieces;
  auto* fibre = MakeProp<Fiber_Prop_Handler>(2, &pieces);
  fibre->_PropData = pieces;
  fibre->gameObject()->SetActive(true);
  world.Step(1 / 60.f);
  // Walking is reported before entering as well, so the keeper is already known to be moving when
  // it comes into reach.
  Walk();
  Enter(fibre);
  Walk();
  EXPECT_EQ(harvest->_Prop_Handler, nullptr) << "moving keepers do not cut";
  Stand();
  // No frame is stepped after Stand, so harvesting must begin inside the idle event itself.
  EXPECT_EQ(harvest->_Prop_Handler, fibre) << "stopping inside starts cutting";
  Walk();
  EXPECT_FALSE(harvest->_PropWeapons[1]->activeSelf()) << "moving cancels at once";
  Leave(fibre);
  // Leaving has to clear both the visitor and the busy flag, or the prop could not accept the next
  // one.
  EXPECT_EQ(fibre->character_Detection, nullptr);
  EXPECT_FALSE(fibre->_Busy);

  // A second detection while the first is inside is ignored.
  Enter(fibre);
  GameObject* other = world.CreateObject("Other");
  other->SetTag(Tags::Character_Detection);
  // The newcomer carries its own Character_Detection, so comparing pointers shows whether it
  // replaced the first visitor.
  other->AddComponent<Character_Detection>();
  fibre->generic_Trigger_Enter->Trigger_Enter_Event(other);
  EXPECT_NE(fibre->character_Detection, other->GetComponent<Character_Detection>());
}

TEST_F(PropFixture, PropThatIgnoresRegrowthStaysGone) {
  std::vector<MeshRenderer*> pieces;
  auto* fibre = MakeProp<Fiber_Prop_Handler>(1, &pieces);
  fibre->_PropData = pieces;
  fibre->_IggnoreReGrow = true;
  fibre->gameObject()->SetActive(true);
  world.Step(1 / 60.f);
  Enter(fibre);
  Stand();
  harvest->Cut_Events();
  // Twenty seconds is four times the regrowth time, so a delayed regrowth would also be caught.
  StepFrames(world, 60 * 20);
  EXPECT_FALSE(fibre->gameObject()->activeSelf());
  // One piece falls to a single hit here and pays one unit, so ignoring regrowth does not change
  // what is earned.
  EXPECT_EQ(earned.units, 1);
}
