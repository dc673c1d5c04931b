// The tutorial: objects by saved step, which events complete which step, delays, the dialogue,
// the guide target, resuming at the saved step and never showing again once finished.
#include <functional>

#include "Custom_Analytics.h"
#include "Engine/UI/Text.h"
#include "GamePlay/Animal/Animal_Communicator.h"
#include "GamePlay/Animal/Animal_Data_ScriptableObject.h"
#include "GamePlay/Camera/CameraFollow.h"
#include "GamePlay/Camera/Camera_Manager.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GamePlay/Environment Info/Environment_Cash_Counter.h"
#include "GamePlay/Locked/Locked_Data_ScriptableObject.h"
#include "GamePlay/Locked/Locked_Handler.h"
#include "GamePlay/Tutorial_Manager/Tutorial_Manager.h"
#include "Integer_ScriptableObject.h"
#include "ProgressFixture.h"
#include "Static_Events.h"
#include "Tags.h"

namespace {

int TutorialHandlers() {
  return static_cast<int>(
      Static_Events::Locked.Unlocked.HandlerCount() + Static_Events::Tutorial.Complete.HandlerCount() +
      Static_Events::Tutorial.GetMax.HandlerCount() + Static_Events::Tutorial.AnimalSpawn.HandlerCount() +
      Static_Events::Currency.Cash.CashUpdated.HandlerCount());
}

}  // namespace

class TutorialTest : public ProgressTest {
 protected:
  // Eight steps over objects of a small scene; step 2 and 5 visit their target with the camera.
  Tutorial_Manager* BuildTutorial(int savedStep, int steps = 8) {
    GameData::Set_Tutorial(savedStep);
    GameData::Set_Progression(savedStep);  // as the tutorial leaves them
    world->CreateObject("Analytics")->AddComponent<Custom_Analytics>();
    GameObject* keeper = world->CreateObject("Keeper");
    GameObject* rig = world->CreateObject("Camera_Rig");
    rig->SetActive(false);
    follow = rig->AddComponent<CameraFollow>();
    follow->defaultTarget = follow->target = keeper->transform();
    rig->AddComponent<Camera_Manager>()->_CameraFollow = follow;
    rig->SetActive(true);

    GameObject* obj = world->CreateObject("Tutorial_Manager");
    obj->SetActive(false);
    tutorial = obj->AddComponent<Tutorial_Manager>();
    tutorial->_Dialogue = world->CreateObject("Dialogue");
    tutorial->_Dialogue->SetActive(false);
    tutorial->_Text = world->CreateObject("Text", tutorial->_Dialogue->transform())->AddComponent<Text>();
    tutorial->_AnimalGrab = &grab;
    tutorial->_FirstTree = firstTree = world->CreateObject("First_Tree");
    tutorial->_RabbitCage = rabbitCage = world->CreateObject("Rabbit_Cage");
    tutorial->_ZebraCage = zebraCage = world->CreateObject("Zebra_Cage");
    tutorial->_CashCounter = counter = world->CreateObject("Cash Counter");
    tutorial->_CasherArrow = casherArrow = world->CreateObject("Casher_Arrow");
    for (int i = 0; i < steps; ++i) {
      Tutorial_Data d;
      d.Target = world->CreateObject("Target_" + std::to_string(i));
      d.Arrow = world->CreateObject("Marker_" + std::to_string(i));
      d.Arrow->SetActive(false);
      d.Message = "Step " + std::to_string(i);
      d.Delay = 1.0f;
      d.CurrentTask = i == 3 ? &grab : nullptr;
      GameObject* shown = world->CreateObject("Shown_" + std::to_string(i));
      shown->SetActive(false);
      d.ObjsToShow.push_back(shown);
      d.ObjsToHide.push_back(world->CreateObject("Hidden_" + std::to_string(i)));
      d.PlayCameraAnimation = i == 2 || i == 5;
      d.CameraTarget = d.PlayCameraAnimation ? d.Target : nullptr;
      tutorial->Targets.push_back(d);
    }
    if (beforeStart) beforeStart();
    obj->SetActive(true);
    Frames(1);
    return tutorial;
  }
  GameObject* Named(const char* name, const char* tag = nullptr) {
    GameObject* o = world->CreateObject(name);
    if (tag) o->SetTag(tag);
    return o;
  }
  float DialogueScale() const { return tutorial->_Dialogue->transform()->localScale().x; }

  Integer_ScriptableObject grab;
  std::function<void()> beforeStart;  // more authoring, before the tutorial's first frame
  Tutorial_Manager* tutorial = nullptr;
  CameraFollow* follow = nullptr;
  GameObject *firstTree = nullptr, *rabbitCage = nullptr, *zebraCage = nullptr, *counter = nullptr,
             *casherArrow = nullptr;
};

// Marker, text and guide target belong to the step and appear at once. The step's extra objects do
// not, since those come only when a step is reached during play.
TEST_F(TutorialTest, FreshGameShowsStepZeroWithTheLaterParkHidden) {
  BuildTutorial(0);
  EXPECT_FALSE(rabbitCage->activeSelf());
  EXPECT_FALSE(counter->activeSelf());
  EXPECT_FALSE(zebraCage->activeSelf());
  EXPECT_TRUE(casherArrow->activeSelf());
  EXPECT_TRUE(firstTree->activeSelf());
  EXPECT_TRUE(tutorial->_Dialogue->activeSelf());
  EXPECT_EQ(tutorial->_Text->text, "Step 0");
  EXPECT_TRUE(tutorial->Targets[0].Arrow->activeSelf()) << "the step's marker";
  EXPECT_EQ(tutorial->GuideTarget(), tutorial->Targets[0].Target) << "the guide arrow points at the task";
  EXPECT_FALSE(tutorial->Targets[0].ObjsToShow[0]->activeSelf()) << "a first frame shows nothing extra";
  // Measured after the growing has ended, since the scale is still on its way in the first frames.
  Seconds(0.6f);
  EXPECT_NEAR(DialogueScale(), 1.0f, 1e-4f) << "the dialogue has grown in";
  EXPECT_EQ(DesignNames(), std::vector<std::string>{"Tutorial:Start:0"});
}

TEST_F(TutorialTest, ObjectsByTheSavedStep) {
  // Each object changes once along the steps: the rabbit cage appears from 2, the counter from 4
  // and the zebra cage from 7, while the first tree goes at 2 and the casher arrow at 5. Row 8 is
  // the finished tutorial.
  const struct {
    int step;
    bool rabbit, counterOn, zebra, casher, tree;
  } cases[] = {
      {0, false, false, false, true, true}, {1, false, false, false, true, true},
      {2, true, false, false, true, false}, {3, true, false, false, true, false},
      {4, true, true, false, true, false},  {5, true, true, false, false, false},
      {6, true, true, false, false, false}, {7, true, true, true, false, false},
      {8, true, true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("saved step " + std::to_string(c.step));
    // A new world is enough here, because BuildTutorial overwrites the saved step.
    Restart();
    BuildTutorial(c.step);
    EXPECT_EQ(rabbitCage->activeSelf(), c.rabbit);
    EXPECT_EQ(counter->activeSelf(), c.counterOn);
    EXPECT_EQ(zebraCage->activeSelf(), c.zebra);
    EXPECT_EQ(casherArrow->activeSelf(), c.casher);
    EXPECT_EQ(firstTree->activeSelf(), c.tree);
  }
}

// Which reported object completes which step: the names the scene's objects carry.
TEST_F(TutorialTest, EachStepIsCompletedOnlyByItsKindOfEvent) {
  enum Via { Complete, Unlocked };
  // Each step has its own rule. Step 4 ignores an object tagged as the player, step 6 wants "Cash
  // Counter" and not just "Counter", and step 7 tells "Locked_Zebra" from "locked_zebra". The
  // event matters too: step 1 takes a completed tree but not an unlocked lock.
  const struct {
    int step;
    const char* name;
    const char* tag;
    Via via;
    bool completes;
  } cases[] = {
      {0, "Stone_3", nullptr, Complete, true},       {0, "Locked_Wood", nullptr, Unlocked, true},
      {1, "Tree_4", nullptr, Complete, true},        {1, "Locked_Wood", nullptr, Unlocked, false},
      {2, "Locked_Cage", nullptr, Unlocked, true},   {2, "Tree_4", nullptr, Complete, false},
      {3, "Character", nullptr, Complete, true},     {3, "Locked_Cage", nullptr, Unlocked, false},
      {4, "Body", Tags::Player, Complete, false},    {4, "Rabbit_Cage", nullptr, Complete, true},
      {4, "Locked_Gate", nullptr, Unlocked, true},   {5, "Locked_Gate", nullptr, Unlocked, true},
      {5, "Cash Counter", nullptr, Complete, false}, {6, "Cash Counter", nullptr, Complete, true},
      {6, "Counter", nullptr, Complete, false},      {7, "Locked_Zebra", nullptr, Unlocked, true},
      {7, "locked_zebra", nullptr, Unlocked, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step) + " by " + c.name);
    // A row that completes its step changes the save, so each row starts on a new one.
    FreshInstall();
    BuildTutorial(c.step);
    GameObject* o = Named(c.name, c.tag);
    if (c.via == Complete)
      Static_Events::Tutorial.Complete(o);
    else
      Static_Events::Locked.Unlocked(o);
    // Tutorial step and progression count move together, by one or not at all.
    EXPECT_EQ(GameData::Get_Tutorial(), c.completes ? c.step + 1 : c.step);
    EXPECT_EQ(GameData::Get_Progression(), c.completes ? c.step + 1 : c.step);
  }
}

TEST_F(TutorialTest, CompletedStepSavesTheNextAndShowsItAfterItsDelay) {
  BuildTutorial(1);
  Seconds(0.6f);
  GameObject* hiddenNext = tutorial->Targets[2].ObjsToHide[0];
  Static_Events::Tutorial.Complete(Named("Tree_7"));
  EXPECT_EQ(GameData::Get_Tutorial(), 2);
  EXPECT_FALSE(firstTree->activeSelf()) << "the first tree goes after its steps";
  EXPECT_FALSE(tutorial->Targets[1].ObjsToHide[0]->activeSelf());
  EXPECT_FALSE(hiddenNext->activeSelf()) << "the next step hides its objects when reached";
  EXPECT_EQ(tutorial->GuideTarget(), nullptr) << "no arrow while waiting";
  EXPECT_FALSE(tutorial->Targets[1].Arrow->activeSelf()) << "the done task's marker goes at once";
  EXPECT_EQ(DialogueScale(), 0.0f);
  EXPECT_TRUE(tutorial->TempStop);
  Seconds(0.9f);
  EXPECT_EQ(tutorial->_Text->text, "Step 1") << "still waiting for the delay";
  Seconds(0.2f);
  EXPECT_FALSE(tutorial->TempStop);
  EXPECT_EQ(tutorial->_Text->text, "Step 2");
  EXPECT_EQ(tutorial->GuideTarget(), tutorial->Targets[2].Target);
  EXPECT_TRUE(tutorial->Targets[2].ObjsToShow[0]->activeSelf());
  EXPECT_TRUE(tutorial->Targets[2].Arrow->activeSelf());
  EXPECT_FALSE(tutorial->Targets[1].Arrow->activeSelf());
  EXPECT_EQ(follow->target, tutorial->Targets[2].Target->transform()) << "this step visits its target";
  EXPECT_FLOAT_EQ(follow->smoothTime, 0.25f);
  Seconds(1.6f);
  EXPECT_EQ(follow->target, follow->defaultTarget) << "and returns to the keeper";
  EXPECT_EQ(DesignNames(),
            (std::vector<std::string>{"Tutorial:Start:1", "Tutorial:Complete:1", "Tutorial:Start:2"}));
}

TEST_F(TutorialTest, TwoEventsWithinOneDelayCompleteTwoSteps) {
  BuildTutorial(0);
  Static_Events::Tutorial.Complete(Named("Stone_1"));
  // Well inside the 1 s delay, so step 1 is already the saved step but has not been shown yet.
  Seconds(0.3f);
  Static_Events::Tutorial.Complete(Named("Tree_2"));
  EXPECT_EQ(GameData::Get_Tutorial(), 2);
  // The wait is counted from the second event, whose own delay of 1 s has to run out.
  Seconds(1.1f);
  EXPECT_EQ(tutorial->_Text->text, "Step 2") << "only the later step is shown";
  // The start of step 1 stands before its completion, which came at 0.3 s. So a start event is
  // sent when the step becomes current and not when its dialogue appears.
  EXPECT_EQ(DesignNames(),
            (std::vector<std::string>{"Tutorial:Start:0", "Tutorial:Complete:0", "Tutorial:Start:1",
                                      "Tutorial:Complete:1", "Tutorial:Start:2"}));
}

TEST_F(TutorialTest, RestartResumesAtTheSavedStep) {
  BuildTutorial(4);
  Static_Events::Tutorial.Complete(Named("Rabbit_Cage"));
  ASSERT_EQ(GameData::Get_Tutorial(), 5);

  Restart();
  // Drops the events of the first run, so the list at the end holds only what resuming sends.
  events.clear();
  // The step is read back from the reopened store, so the test fails if it was not saved.
  BuildTutorial(GameData::Get_Tutorial());
  EXPECT_EQ(tutorial->_Text->text, "Step 5") << "shown at once, without the delay";
  EXPECT_TRUE(tutorial->_Dialogue->activeSelf());
  EXPECT_FALSE(zebraCage->activeSelf());
  EXPECT_FALSE(casherArrow->activeSelf());
  EXPECT_FALSE(tutorial->Targets[5].ObjsToShow[0]->activeSelf());
  Seconds(0.5f);
  // Step 5 is one of the two with a camera visit, so a step without one would prove nothing here.
  EXPECT_EQ(follow->target, follow->defaultTarget) << "no camera visit on resuming";
  EXPECT_EQ(DesignNames(), std::vector<std::string>{"Tutorial:Start:5"});
}

TEST_F(TutorialTest, FinishedTutorialNeverShowsAgain) {
  // Step 7 is the last of the eight, so completing it saves 8, which is equal to the number of
  // steps.
  BuildTutorial(7);
  Static_Events::Locked.Unlocked(Named("Locked_Zebra"));
  EXPECT_EQ(GameData::Get_Tutorial(), 8);
  EXPECT_FALSE(tutorial->_Enabled);
  // Twice the delay of a step, so a ninth step would have appeared by now.
  Seconds(2);
  EXPECT_EQ(DialogueScale(), 0.0f) << "no ninth step is shown";

  Restart();
  events.clear();
  // Counted in the new, still empty world, so that it can be compared with the count after the
  // tutorial is built.
  const int before = TutorialHandlers();
  BuildTutorial(8);
  EXPECT_EQ(TutorialHandlers(), before) << "a finished tutorial listens to nothing";
  EXPECT_FALSE(tutorial->_Dialogue->activeSelf());
  EXPECT_FALSE(firstTree->activeSelf());
  EXPECT_EQ(tutorial->GuideTarget(), nullptr);
  // Both events complete step 0 or 1 in a running tutorial. Here they must change neither the save
  // nor the dialogue, nor send any analytics event.
  Static_Events::Locked.Unlocked(Named("Locked_Wood"));
  Static_Events::Tutorial.Complete(Named("Tree_1"));
  Seconds(2);
  EXPECT_EQ(GameData::Get_Tutorial(), 8);
  EXPECT_FALSE(tutorial->_Dialogue->activeSelf());
  EXPECT_TRUE(events.empty());
}

// Saved step 0 would normally show the first step. With no steps to index, the tutorial has to
// finish at the start, before it subscribes or touches the dialogue.
TEST_F(TutorialTest, WithoutStepsTheTutorialCountsAsFinished) {
  const int before = TutorialHandlers();
  BuildTutorial(0, 0);
  EXPECT_TRUE(tutorial->max());
  EXPECT_EQ(TutorialHandlers(), before);
  EXPECT_FALSE(tutorial->_Dialogue->activeSelf());
  EXPECT_TRUE(events.empty());
}

// Finishing during a run and then leaving the scene must not leave a handler of the destroyed
// tutorial on the hub (the next lock opened would call into freed memory).
TEST_F(TutorialTest, LeavingTheSceneTakesEveryHandlerOffTheHub) {
  // Three ways to leave: after finishing the last step, in the middle of the delay after step 3,
  // and with no step completed.
  const struct { int from, to; } cases[] = {{7, 8}, {3, 4}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("from step " + std::to_string(c.from));
    Restart();
    const int before = TutorialHandlers();
    BuildTutorial(c.from);
    // Shows that the tutorial did subscribe. Otherwise equal counts at the end would prove
    // nothing.
    EXPECT_GT(TutorialHandlers(), before);
    if (c.to > c.from) {
      // Step 3 is completed through the tutorial event and step 7 through an unlocked lock, as
      // their rules ask.
      if (c.from == 3)
        Static_Events::Tutorial.Complete(Named("Character"));
      else
        Static_Events::Locked.Unlocked(Named("Locked_Zebra"));
      ASSERT_EQ(GameData::Get_Tutorial(), c.to);
    }
    // No frame is stepped after the completion, so the world goes while the tutorial may still be
    // waiting, and its handlers must come off all the same.
    world.reset();
    EXPECT_EQ(TutorialHandlers(), before);
  }
}

// A step whose own task needs earlier ones (collect the counter's cash, open the cage, walk in):
// one task per message, each with its own guide target and marker, moved on by the game's
// state, so events of an earlier task never complete the step.
class TutorialStagesTest : public TutorialTest {
 protected:
  void AddStages(int step) {
    GameObject* counterObj = world->CreateObject("Cash Counter");
    cashCounter = counterObj->AddComponent<Environment_Cash_Counter>();
    cashCounter->_SaveData.Cash = 450;
    lockObj = world->CreateObject("Locked_Rabbit_Cage");
    lock = lockObj->AddComponent<Locked_Handler>();
    lockData.Looked_Data.Locked = true;
    lock->_LockedData = &lockData;
    Tutorial_Data& d = tutorial->Targets[static_cast<size_t>(step)];
    for (int i = 0; i < 2; ++i) {
      Tutorial_Stage st;
      st.Target = world->CreateObject("Stage_Target_" + std::to_string(i));
      st.Arrow = world->CreateObject("Stage_Marker_" + std::to_string(i));
      st.Arrow->SetActive(false);
      st.Message = "Stage " + std::to_string(i);
      d.Stages.push_back(st);
    }
    d.Stages[0].UntilCounterEmpty = cashCounter;
    d.Stages[1].UntilUnlocked = lock;
  }
  void ExpectTask(const std::string& message, GameObject* target, GameObject* marker) {
    EXPECT_EQ(tutorial->_Text->text, message);
    EXPECT_EQ(tutorial->GuideTarget(), target);
    for (GameObject* m : {tutorial->Targets[4].Arrow, tutorial->Targets[4].Stages[0].Arrow,
                          tutorial->Targets[4].Stages[1].Arrow})
      EXPECT_EQ(m->activeSelf(), m == marker) << m->name();
  }
  Environment_Cash_Counter* cashCounter = nullptr;
  Locked_Handler* lock = nullptr;
  GameObject* lockObj = nullptr;
  Locked_Data_ScriptableObject lockData;
};

TEST_F(TutorialStagesTest, CounterThenCageThenWalkInEachWithItsOwnMessageAndMarker) {
  BuildTutorial(3);
  AddStages(4);
  Static_Events::Tutorial.Complete(Named("Character"));  // the rabbit is caught
  Seconds(1.1f);
  const Tutorial_Data& step = tutorial->Targets[4];
  ExpectTask("Stage 0", step.Stages[0].Target, step.Stages[0].Arrow);

  // A tree felled or the cage reporting early does not skip the counter.
  Static_Events::Tutorial.Complete(Named("Tree_3"));
  Static_Events::Tutorial.Complete(Named("Rabbit_Cage"));
  EXPECT_EQ(GameData::Get_Tutorial(), 4);
  ExpectTask("Stage 0", step.Stages[0].Target, step.Stages[0].Arrow);

  cashCounter->_SaveData.Cash = 0;  // the pile is collected
  Static_Events::Currency.Cash.CashUpdated(450.0);
  ExpectTask("Stage 1", step.Stages[1].Target, step.Stages[1].Arrow);

  // Opening the cage's lock moves on to walking in; it does not count as walking in.
  lockData.Looked_Data.Locked = false;
  Static_Events::Locked.Unlocked(lockObj);
  EXPECT_EQ(GameData::Get_Tutorial(), 4);
  ExpectTask("Step 4", step.Target, step.Arrow);

  Static_Events::Tutorial.Complete(Named("Rabbit_Cage"));
  EXPECT_EQ(GameData::Get_Tutorial(), 5);
  EXPECT_FALSE(step.Arrow->activeSelf());
}

TEST_F(TutorialStagesTest, RestartResumesAtTheFirstTaskNotDone) {
  const struct {
    double cash;
    bool locked;
    const char* shown;
  } cases[] = {{450, true, "Stage 0"}, {0, true, "Stage 1"}, {0, false, "Step 4"}, {450, false, "Step 4"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    Restart();
    beforeStart = [&] {
      AddStages(4);
      cashCounter->_SaveData.Cash = c.cash;
      lockData.Looked_Data.Locked = c.locked;
    };
    BuildTutorial(4);
    EXPECT_EQ(tutorial->_Text->text, c.shown);
    EXPECT_EQ(tutorial->GuideTarget(), tutorial->TaskTarget());
  }
}

// The tree a step points at was felled before the step showed: the step points at the first of
// its stand-ins still standing, and its marker moves over that one.
TEST_F(TutorialTest, AGoneTargetIsStoodInForByTheFirstAlternativeStillThere) {
  GameObject *felled = nullptr, *standing = nullptr;
  beforeStart = [&] {
    Tutorial_Data& d = tutorial->Targets[1];
    felled = Named("Tree_8");
    felled->SetActive(false);
    standing = Named("Tree_9");
    standing->transform()->SetPosition(Vec3(7, 0, 3));
    d.Alternatives = {felled, standing};
    d.Target->SetActive(false);
  };
  BuildTutorial(0);
  Static_Events::Tutorial.Complete(Named("Tree_2"));
  Seconds(1.1f);
  EXPECT_EQ(tutorial->_Text->text, "Step 1");
  EXPECT_EQ(tutorial->GuideTarget(), standing);
  EXPECT_EQ(tutorial->Targets[1].Arrow->transform()->position(), Vec3(7, 0, 3));
  EXPECT_TRUE(tutorial->Targets[1].Arrow->activeSelf());
}

// The hunting step asks for a rabbit: the marker goes over the first animal of the kind the
// tutorial names (not over the first animal of another kind), and when that animal goes back
// to its pool the next one of the kind set up takes the marker over.
TEST_F(TutorialTest, TheAnimalMarkerRidesAnAnimalOfTheKindAskedFor) {
  Animal_Data_ScriptableObject deer, rabbit;
  deer.Id = 1;
  rabbit.Id = 2;
  GameObject* markerTemplate = nullptr;
  beforeStart = [&] {
    markerTemplate = Named("Animal_Marker");
    markerTemplate->SetActive(false);
    tutorial->_AnimalArrowPrefab = markerTemplate;
    tutorial->_MarkedAnimal = &rabbit;
  };
  BuildTutorial(3);
  auto setUp = [&](const char* name, Animal_Data_ScriptableObject* data) {
    GameObject* a = Named(name);
    a->AddComponent<Animal_Communicator>()->Pub_AnimalData = data;
    Static_Events::Tutorial.AnimalSpawn(a);
    return a;
  };
  auto markedAnimal = [&]() -> GameObject* {
    GameObject* m = tutorial->AnimalArrow;
    return m && m->transform()->parent() ? m->transform()->parent()->gameObject() : nullptr;
  };
  setUp("Deer", &deer);
  EXPECT_EQ(tutorial->AnimalArrow, nullptr);
  GameObject* first = setUp("Rabbit_1", &rabbit);
  ASSERT_EQ(markedAnimal(), first);
  EXPECT_TRUE(tutorial->AnimalArrow->activeInHierarchy());
  setUp("Rabbit_2", &rabbit);
  EXPECT_EQ(markedAnimal(), first);

  first->SetActive(false);  // back in its pool
  GameObject* third = setUp("Rabbit_3", &rabbit);
  EXPECT_EQ(markedAnimal(), third);
  EXPECT_TRUE(tutorial->AnimalArrow->activeInHierarchy());
}

// The catching step asks for one kind of animal and the hand-over step needs it carried: any
// catch reports to the tutorial, so the steps look at what the keeper really carries.
class TutorialCarriedTest : public TutorialTest {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    deer.Id = 1;
    rabbit.Id = 2;
    beforeStart = [this] {
      tutorial->Targets[3].UntilCarrying = &rabbit;
      tutorial->Targets[4].WhileCarrying = &rabbit;
    };
  }
  void Catch(Animal_Data_ScriptableObject& kind) {
    GameData::Set_Animal(kind.Id, GameData::Get_Animal(kind.Id) + 1);
    Static_Events::Tutorial.Complete(Named("Character"));
  }
  // What a cage does when it takes the keeper's animals of a kind, then reports to the tutorial.
  void HandOver(Animal_Data_ScriptableObject& kind, const char* cage) {
    GameData::Set_Animal(kind.Id, 0);
    Static_Events::Game_Play_Events.GamePlay_UI.Animal_Counter.CaptureUpdate(1, &kind);
    if (cage) Static_Events::Tutorial.Complete(Named(cage));
    Frames(2);
  }
  Animal_Data_ScriptableObject deer, rabbit;
};

TEST_F(TutorialCarriedTest, OnlyACarriedAnimalOfTheKindAskedForCompletesTheCatch) {
  BuildTutorial(3);
  Catch(deer);
  EXPECT_EQ(GameData::Get_Tutorial(), 3) << "a deer is not a rabbit";
  EXPECT_EQ(tutorial->_Text->text, "Step 3");
  Catch(rabbit);
  EXPECT_EQ(GameData::Get_Tutorial(), 4);

  // A rabbit caught before its step comes up: the step is done as soon as it shows.
  Restart();
  BuildTutorial(2);
  GameData::Set_Animal(rabbit.Id, 1);
  Static_Events::Locked.Unlocked(Named("Locked_Wood"));
  Seconds(1.1f);
  EXPECT_EQ(GameData::Get_Tutorial(), 4);
  Seconds(1.1f);
  EXPECT_EQ(tutorial->_Text->text, "Step 4");
}

TEST_F(TutorialCarriedTest, WithoutTheRabbitTheHandOverStepGoesBackToTheCatch) {
  BuildTutorial(3);
  Catch(rabbit);
  Seconds(1.1f);
  ASSERT_EQ(tutorial->_Text->text, "Step 4");

  HandOver(rabbit, nullptr);  // taken somewhere that does not count
  EXPECT_EQ(GameData::Get_Tutorial(), 3);
  EXPECT_EQ(tutorial->_Text->text, "Step 3") << "shown at once";
  EXPECT_EQ(tutorial->GuideTarget(), tutorial->Targets[3].Target);
  EXPECT_FALSE(tutorial->Targets[4].Arrow->activeSelf());
  EXPECT_FALSE(tutorial->TempStop);

  Catch(rabbit);
  EXPECT_EQ(GameData::Get_Tutorial(), 4);
  Seconds(1.1f);
  HandOver(rabbit, "Rabbit_Cage");  // the cage's hand-over completes the step, not undoes it
  EXPECT_EQ(GameData::Get_Tutorial(), 5);
  Seconds(1.1f);
  EXPECT_EQ(tutorial->_Text->text, "Step 5");
}

TEST_F(TutorialCarriedTest, RestartResumesByWhatTheKeeperCarries) {
  const struct {
    int saved, rabbits, deer;
    int step;
  } cases[] = {{3, 0, 1, 3}, {3, 1, 0, 4}, {4, 1, 0, 4}, {4, 0, 2, 3}, {5, 0, 0, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE("saved " + std::to_string(c.saved) + ", rabbits " + std::to_string(c.rabbits));
    Restart();
    GameData::Set_Animal(rabbit.Id, c.rabbits);
    GameData::Set_Animal(deer.Id, c.deer);
    BuildTutorial(c.saved);
    EXPECT_EQ(GameData::Get_Tutorial(), c.step);
    EXPECT_EQ(tutorial->_Text->text, "Step " + std::to_string(c.step)) << "shown at once";
    EXPECT_EQ(tutorial->GuideTarget(), tutorial->Targets[static_cast<size_t>(c.step)].Target);
  }
}

// A level gate opening while the player is told to walk somewhere: its camera show waits until
// the task is done (the keeper stays in view while the banner asks for a move), then plays, and
// the next task shows once the camera is back on the keeper. After the tutorial, shows play at
// once.
TEST_F(TutorialTest, AShowOfSomethingOpenedWaitsUntilTheTaskIsDone) {
  BuildTutorial(6);
  Transform* keeper = follow->defaultTarget;
  GameObject* sign = Named("Level_Sign");
  follow->SetTarget(sign->transform(), 1.0f);  // as the gate does on the level-up
  Seconds(5);
  EXPECT_EQ(follow->target, keeper) << "the keeper stays in view while the task is shown";
  follow->SetDefaultTarget();  // the gate's own return, 5 s later
  EXPECT_EQ(follow->target, keeper);

  Static_Events::Tutorial.Complete(Named("Cash Counter"));
  ASSERT_EQ(GameData::Get_Tutorial(), 7);
  EXPECT_EQ(follow->target, sign->transform()) << "the show plays once the task is done";
  EXPECT_FLOAT_EQ(follow->smoothTime, 1.0f);
  Seconds(1.2f);
  EXPECT_EQ(DialogueScale(), 0.0f) << "the next task waits for the show, past its own delay";
  Seconds(1.9f);
  EXPECT_EQ(follow->target, keeper) << "back on the keeper";
  EXPECT_EQ(tutorial->_Text->text, "Step 7");

  Static_Events::Locked.Unlocked(Named("Locked_Zebra"));  // the last step: the tutorial is over
  follow->SetTarget(sign->transform(), 1.0f);
  EXPECT_EQ(follow->target, sign->transform()) << "no tutorial, no waiting";
}

// A level gate's show that starts while the next task waits for its delay (the lock that ended
// a step also raised the level): the task is shown once the camera is back on the keeper.
TEST_F(TutorialTest, TheNextTaskWaitsForAShowAlreadyUnderWay) {
  BuildTutorial(5);
  Transform* keeper = follow->defaultTarget;
  GameObject* sign = Named("Level_Sign");
  sign->transform()->SetPosition(Vec3(40, 0, 25));
  Static_Events::Locked.Unlocked(Named("Locked_Quarry"));
  ASSERT_EQ(GameData::Get_Tutorial(), 6);
  Seconds(0.5f);
  follow->SetTarget(sign->transform(), 1.0f);  // the level-up's show, between the tasks
  EXPECT_EQ(follow->target, sign->transform()) << "no task is shown: the show may play";
  Seconds(2);
  EXPECT_EQ(DialogueScale(), 0.0f) << "the task waits for the show";
  EXPECT_TRUE(tutorial->TempStop);
  follow->SetDefaultTarget();  // the gate's return: the camera glides back over a second
  Seconds(0.3f);
  EXPECT_EQ(follow->target, keeper);
  EXPECT_EQ(DialogueScale(), 0.0f) << "not while the camera is still on its way back";
  Seconds(2);
  EXPECT_EQ(tutorial->_Text->text, "Step 6");
  EXPECT_TRUE(follow->OnKeeper());
  EXPECT_NEAR(DialogueScale(), 1.0f, 1e-3f);
}

// "Fell one more tree": any tree does, so the step points at the one standing nearest the keeper
// (it pointed across the field while a tree stood next to the keeper), its marker over that one.
TEST_F(TutorialTest, AStepAnyOfWhoseObjectsWillDoPointsAtTheNearest) {
  GameObject *near = nullptr, *felled = nullptr;
  beforeStart = [&] {
    Tutorial_Data& d = tutorial->Targets[1];
    d.Target->transform()->SetPosition(Vec3(30, 0, 30));
    felled = Named("Tree_3");
    felled->transform()->SetPosition(Vec3(1, 0, 1));
    felled->SetActive(false);
    near = Named("Tree_9");
    near->transform()->SetPosition(Vec3(4, 0, -2));
    d.Alternatives = {Named("Tree_5"), felled, near};
    d.Alternatives[0]->transform()->SetPosition(Vec3(-20, 0, 8));
  };
  BuildTutorial(0);
  GameObject* keeper = Named("Keeper_Body");
  keeper->transform()->SetPosition(Vec3(2, 0, 0));
  tutorial->_Player = keeper->AddComponent<Character_Communicator>();
  Static_Events::Tutorial.Complete(Named("Tree_1"));
  Seconds(1.1f);
  ASSERT_EQ(tutorial->_Text->text, "Step 1");
  EXPECT_EQ(tutorial->GuideTarget(), near) << "the nearest tree still standing";
  EXPECT_EQ(tutorial->Targets[1].Arrow->transform()->position(), Vec3(4, 0, -2));
}
