// The hunting step on the real scene, as a player reaches it: something on screen leads to a
// rabbit, the kind of animal the step's message asks for.
#include <gtest/gtest.h>

#include <algorithm>

#include "App/Session.h"
#include "Engine/Input/Input.h"
#include "Engine/Storage/SettingsStore.h"
#include "Engine/UI/Text.h"
#include "GameData/GameData.h"
#include "GamePlay/Animal/Animal_Communicator.h"
#include "GamePlay/Animal/Animal_Data_ScriptableObject.h"
#include "GamePlay/Character/Character_Animal_Collection_Handler.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GamePlay/Tutorial_Manager/Tutorial_Manager.h"
#include "GamePlay/Tutorial_Manager/Tutorial_Marker_Pointer.h"
#include "Static_Events.h"
#include "TestUtil.h"
#include "TutorialScene.h"

TEST(TutorialHuntMarkerTest, TheCatchARabbitStepMarksARabbitAndKeepsItInView) {
  TutorialScene scene("tutorial_hunt.db", 3);
  ASSERT_TRUE(scene.started);
  Tutorial_Manager* tutorial = scene.tutorial;
  ASSERT_NE(tutorial, nullptr);
  ASSERT_NE(tutorial->_Pointer, nullptr);
  ASSERT_TRUE(scene.Seconds(3));
  ASSERT_EQ(GameData::Get_Tutorial(), 3);
  ASSERT_NE(tutorial->AnimalArrow, nullptr) << "no animal was marked";
  EXPECT_TRUE(tutorial->AnimalArrow->activeInHierarchy());
  const Transform* rider = tutorial->AnimalArrow->transform()->parent();
  ASSERT_NE(rider, nullptr);
  const auto* animal = rider->gameObject()->GetComponent<Animal_Communicator>();
  ASSERT_TRUE(animal && animal->Pub_AnimalData);
  EXPECT_NE(tutorial->Targets[3].Message.find("rabbit"), std::string::npos);
  EXPECT_EQ(animal->Pub_AnimalData, tutorial->_MarkedAnimal);
  EXPECT_NE(rider->gameObject()->name().find("Rabbit"), std::string::npos) << rider->gameObject()->name();
  EXPECT_TRUE(tutorial->_Pointer->MarkerVisible() || tutorial->_Pointer->EdgeArrowVisible());
}

// Any animal the keeper nets reports to the tutorial: a deer caught first must leave the player
// on the catch step (it used to send them to the rabbit cage with no rabbit), and the rabbit
// caught next moves them on.
TEST(TutorialHuntMarkerTest, ADeerCaughtFirstLeavesTheCatchStepARabbitEndsIt) {
  TutorialScene scene("tutorial_catch.db", 3);
  ASSERT_TRUE(scene.started);
  Session& session = scene.session;
  auto step = [&](float seconds) { ASSERT_TRUE(scene.Seconds(seconds)); };
  step(3);
  Tutorial_Manager* tutorial = scene.tutorial;
  ASSERT_NE(tutorial, nullptr);
  Animal_Communicator *deer = nullptr, *rabbit = nullptr;
  for (GameObject* o : session.world().objects()) {
    const auto* a = o->GetComponent<Animal_Communicator>();
    if (!a || !a->Pub_AnimalData || !a->Pub_AnimalHealthInfo || !o->activeInHierarchy()) continue;
    if (!deer && o->name().find("Deer") != std::string::npos) deer = const_cast<Animal_Communicator*>(a);
    if (!rabbit && a->Pub_AnimalData == tutorial->_MarkedAnimal) rabbit = const_cast<Animal_Communicator*>(a);
  }
  ASSERT_TRUE(tutorial && deer && rabbit);
  ASSERT_NE(deer->Pub_AnimalData, rabbit->Pub_AnimalData);
  Character_Communicator* keeper = Static_Events::Player.Get_Player();
  ASSERT_TRUE(keeper && keeper->Pub_Character_Animal_Collection_Handler);
  const std::string catchMessage = tutorial->Targets[3].Message;

  keeper->Pub_Character_Animal_Collection_Handler->CollectAnimal(deer->Pub_AnimalHealthInfo);
  step(2);
  ASSERT_EQ(GameData::Get_Animal(deer->Pub_AnimalData->Id), 1) << "the deer is carried";
  EXPECT_EQ(GameData::Get_Tutorial(), 3);
  EXPECT_EQ(tutorial->_Text->text, catchMessage);

  keeper->Pub_Character_Animal_Collection_Handler->CollectAnimal(rabbit->Pub_AnimalHealthInfo);
  step(2);
  EXPECT_EQ(GameData::Get_Tutorial(), 4);
}

// Rabbits straight ahead of the keeper while the marker, and so the edge arrow, led off to the
// one rabbit it was put on first: the marker moves to a rabbit clearly nearer the keeper.
TEST(TutorialHuntMarkerTest, TheMarkerGoesToARabbitNearTheKeeper) {
  TutorialScene scene("tutorial_near_rabbit.db", 3);
  ASSERT_TRUE(scene.started);
  Session& session = scene.session;
  auto step = [&](float seconds) { ASSERT_TRUE(scene.Seconds(seconds)); };
  step(30);  // the rabbits are spread over their ground
  Tutorial_Manager* tutorial = scene.tutorial;
  ASSERT_TRUE(tutorial && tutorial->AnimalArrow);
  auto rider = [&] { return tutorial->AnimalArrow->transform()->parent()->gameObject(); };
  std::vector<GameObject*> rabbits;
  for (GameObject* o : session.world().objects())
    if (const auto* a = o->GetComponent<Animal_Communicator>();
        a && a->Pub_AnimalData == tutorial->_MarkedAnimal && o->activeInHierarchy())
      rabbits.push_back(o);
  ASSERT_GE(rabbits.size(), 2u);
  // The rabbit furthest from the one marked: the keeper walks up to it.
  GameObject* first = rider();
  GameObject* other = nullptr;
  float far = 0;
  for (GameObject* r : rabbits) {
    const float d = glm::length(r->transform()->position() - first->transform()->position());
    if (d > far) far = d, other = r;
  }
  ASSERT_GT(far, 6.0f) << "the rabbits stand too close together to tell";
  Transform* keeper = Static_Events::Player.Get_Player()->transform();
  keeper->SetPosition(other->transform()->position() + Vec3(2, 0.05f, -2));
  step(1.2f);
  const auto away = [&](GameObject* r) {
    return glm::length(r->transform()->position() - keeper->position());
  };
  float nearest = 1e9f;
  for (GameObject* r : rabbits)
    if (r->activeInHierarchy()) nearest = std::min(nearest, away(r));
  EXPECT_NE(rider(), first) << "the marker stayed on the rabbit far away";
  EXPECT_LE(away(rider()), nearest * 1.5f) << "the marked rabbit is not one near the keeper";
  EXPECT_TRUE(tutorial->AnimalArrow->activeInHierarchy());
}
