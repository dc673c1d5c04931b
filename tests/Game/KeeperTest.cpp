// The keeper: joystick walking, look-at, animation modes, health and camera follow.
#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Reflect/Content.h"
#include "Engine/Render/Camera.h"
#include "Engine/UI/Joystick.h"
#include "GamePlay/Camera/CameraFollow.h"
#include "GamePlay/Camera/CameraShake.h"
#include "GamePlay/Camera/Camera_Manager.h"
#include "GamePlay/Character/Character_AnimatorController.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GamePlay/Character/Character_HealthInfo.h"
#include "GamePlay/Character/Character_Movement.h"
#include "GamePlay/Character/Player/Player_Data_ScriptableObject.h"
#include "GamePlay/GamePlay_Manager.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "GameSetting_ScriptableObject.h"
#include "Static_Events.h"
#include "Tags.h"
#include "TestUtil.h"

namespace {

// Runs the keeper's movement, animation, health and camera components in a World and checks
// positions, events and flags after chosen numbers of 1/60 s frames. In the movement tests a key
// goes into Input, the joystick turns it into a direction, Character_Movement drives the
// CharacterController, and static events tell Notifications whether the keeper idled or ran. Input
// and the static events outlive a single World, so listeners are removed and keys released between
// tests. Most frame counts are picked to land just before or just after a timer runs out.
struct Notifications {
  int idle = 0, run = 0;
  float lastRun = 0;
  void Idle() { ++idle; }
  void Run(float v) {
    ++run;
    lastRun = v;
  }
};

class KeeperFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Input is shared by all tests in the process; a key left down by an earlier one would make
    // this keeper walk.
    Input::ReleaseAll();
    GameObject* ground = world.CreateObject("Ground");
    // The box is 1 high and centred at -0.5, which puts its top face at y = 0.
    ground->transform()->SetPosition(Vec3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size = Vec3(200, 1, 200);

    GameObject* camObj = world.CreateObject("Camera");
    camObj->transform()->SetPosition(Vec3(0, 30, -30));
    // Pitched down 45 degrees with no turn about Y, the camera looks along +Z on the ground, so
    // joystick up means +Z in these tests.
    camObj->transform()->SetEulerAngles(Vec3(45, 0, 0));
    camera = camObj->AddComponent<Camera>();
    auto* camManager = world.CreateObject("Camera_Manager")->AddComponent<Camera_Manager>();
    camManager->_Camera = camera;

    GameObject* joyObj = world.CreateObject("Joystick");
    joystick = joyObj->AddComponent<Joystick>();
    auto* gm = world.CreateObject("GamePlay_Manager")->AddComponent<GamePlay_Manager>();
    gm->_JoyStick = joystick;

    keeper = world.CreateObject("Keeper");
    keeper->transform()->SetPosition(Vec3(0, 0.05f, 0));
    // The keeper stays inactive while its components are linked, so they first wake with the
    // communicator, settings and controller already set.
    keeper->SetActive(false);
    controller = keeper->AddComponent<CharacterController>();
    // The capsule is centred 1 above the object's origin, so the origin is at the feet and a
    // standing keeper has y near 0.
    controller->center = Vec3(0, 1, 0);
    comm = keeper->AddComponent<Character_Communicator>();
    move = keeper->AddComponent<Character_Movement>();
    comm->Pub_CharacterMovement = move;
    comm->Pub_GameSetting = &setting;
    comm->Pub_PlayerData = &player;
    move->_CharacterCommunicator = comm;
    move->characterController = controller;
    keeper->SetActive(true);
    // The event keeps the address of `seen`, so TearDown has to remove both listeners before the
    // fixture is destroyed.
    Static_Events::Game_Play_Events.PlayerIdleMovement.Add(&seen, &Notifications::Idle);
    Static_Events::Game_Play_Events.PlayerRunMovement.Add(&seen, &Notifications::Run);
  }
  void TearDown() override {
    Static_Events::Game_Play_Events.PlayerIdleMovement.Remove(&seen, &Notifications::Idle);
    Static_Events::Game_Play_Events.PlayerRunMovement.Remove(&seen, &Notifications::Run);
    Input::ReleaseAll();
  }
  // Holds a key for a number of frames. The key goes up after the last step, so the release takes
  // effect only in frames the caller steps afterwards.
  void Hold(int scancode, int frames) {
    Input::FeedKey(scancode, true);
    for (int i = 0; i < frames; ++i) {
      world.Step(1 / 60.f);
      Input::BeginFrame();
    }
    Input::FeedKey(scancode, false);
  }

  World world;
  GameSetting_ScriptableObject setting;
  Player_Data_ScriptableObject player;
  Camera* camera = nullptr;
  Joystick* joystick = nullptr;
  GameObject* keeper = nullptr;
  CharacterController* controller = nullptr;
  Character_Communicator* comm = nullptr;
  Character_Movement* move = nullptr;
  Notifications seen;
};

}  // namespace

TEST_F(KeeperFixture, JoystickWalksRelativeToTheCameraAndReportsEveryFrame) {
  // Ten frames let the keeper settle from its 0.05 start height before the walk is measured.
  StepFrames(world, 10);
  EXPECT_EQ(seen.run, 0);
  EXPECT_GE(seen.idle, 9) << "standing is reported every frame";
  const Vec3 start = keeper->transform()->position();
  Hold(SDL_SCANCODE_W, 60);  // up on the joystick: away from the camera, +Z here
  const Vec3 moved = keeper->transform()->position() - start;
  // One frame at speed 5 covers about 0.083 m, so the 0.6 m tolerance allows for roughly seven
  // frames lost in getting going.
  EXPECT_NEAR(moved.z, 5.0f, 0.6f) << "one second at speed 5";
  EXPECT_NEAR(moved.x, 0.0f, 0.05f);
  EXPECT_GE(seen.run, 59);
  EXPECT_NEAR(seen.lastRun, 1.0f, 1e-4f);
  EXPECT_GT(keeper->transform()->forward().z, 0.9f) << "turned to face its walk";
  EXPECT_TRUE(controller->isGrounded());
}

TEST_F(KeeperFixture, OneMoveAFrameCarriesBothTheWalkAndTheFall) {
  // Dropped from 3 m while walking: it falls, lands and walks on; the controller reports the
  // whole frame's motion (walk and fall together) and stands on the ground afterwards.
  keeper->transform()->SetPosition(Vec3(0, 3, 0));
  // This step is taken before the key goes down, so the keeper is known to be airborne when the
  // walk begins.
  world.Step(1 / 60.f);
  EXPECT_FALSE(controller->isGrounded());
  Input::FeedKey(SDL_SCANCODE_W, true);
  float lowest = 3;
  bool fellWhileWalking = false;
  for (int i = 0; i < 90; ++i) {
    world.Step(1 / 60.f);
    Input::BeginFrame();
    // The lowest height is tracked on every frame, so a brief dip on landing is caught and not
    // only the final height.
    lowest = std::min(lowest, keeper->transform()->position().y);
    // Both speeds must appear in the same airborne reading: falling faster than 1 and walking at
    // more than 4 of the full 5. Moving the walk and the fall separately would not give one such
    // velocity.
    if (!controller->isGrounded() && controller->velocity().y < -1 && controller->velocity().z > 4)
      fellWhileWalking = true;
  }
  EXPECT_TRUE(fellWhileWalking) << "the fall and the walk belong to one move";
  EXPECT_TRUE(controller->isGrounded());
  EXPECT_NEAR(controller->velocity().z, 5.0f, 0.3f);
  EXPECT_NEAR(controller->velocity().y, 0.0f, 0.3f) << "standing on the ground while walking";
  EXPECT_GE(lowest, -0.01f) << "never sinks into the ground";
  EXPECT_LT(keeper->transform()->position().y, 0.2f);
  Input::FeedKey(SDL_SCANCODE_W, false);
  // Standing still it stays grounded frame after frame.
  StepFrames(world, 30);
  EXPECT_TRUE(controller->isGrounded());
  EXPECT_NEAR(controller->velocity().z, 0.0f, 1e-3f);
}

TEST_F(KeeperFixture, StopInputFreezesMovementAndNotifications) {
  StepFrames(world, 5);
  setting.Stop_Input = true;
  // The count is taken after input is stopped, so the check below means that not even idle is
  // reported during the 30 frames.
  const int idle = seen.idle;
  const Vec3 start = keeper->transform()->position();
  Hold(SDL_SCANCODE_D, 30);
  EXPECT_EQ(seen.idle, idle);
  EXPECT_EQ(seen.run, 0);
  // Exact equality covers y too: with input stopped the keeper neither walks nor settles.
  EXPECT_EQ(keeper->transform()->position(), start);
}

TEST_F(KeeperFixture, SpeedUpgradeTable) {
  player.MinMaxSpeed = Vec2(5, 8);
  player.MinMaxRotationX = Vec2(0, 360);
  player.MinMaxRotationY = Vec2(0, 360);
  struct Case {
    int level, max;
    float speed;
  };
  // Speed goes from 5 to 8 in proportion to level over max: 2 of 4 gives 5 + 0.5 * 3 = 6.5. Level
  // 9 of 4 is held at 8, and 0 of 0 must give the minimum instead of dividing by zero.
  for (const Case& c : {Case{0, 0, 5}, Case{0, 4, 5}, Case{2, 4, 6.5f}, Case{4, 4, 8}, Case{9, 4, 8}}) {
    move->SetSpeed(c.level, c.max);
    EXPECT_FLOAT_EQ(move->moveSpeed, c.speed) << c.level << "/" << c.max;
  }
}

TEST_F(KeeperFixture, LookAtTurnsThenCallsItsCompletionOnce) {
  StepFrames(world, 2);
  int done = 0;
  move->Look_At(Vec3(10, 0, 0), [&] { ++done; });
  // Two seconds is far longer than the turn needs; the extra frames would expose a completion that
  // fires again while the keeper already faces the point.
  StepFrames(world, 120);
  EXPECT_EQ(done, 1);
  EXPECT_GT(keeper->transform()->forward().x, 0.99f);
  EXPECT_FALSE(move->IsLookAtActive());
  // A point straight above: nothing to turn to, done in the same frame.
  move->Look_At(keeper->transform()->position() + Vec3(0, 5, 0), [&] { ++done; });
  world.Step(1 / 60.f);
  EXPECT_EQ(done, 2);
}

TEST(KeeperAnimationTest, ModesAndSets) {
  World world;
  AnimatorController base, attack, prop;
  GameObject* obj = world.CreateObject("Model");
  auto* animator = obj->AddComponent<Animator>();
  auto* c = obj->AddComponent<Character_AnimatorController>();
  c->_Animator = animator;
  c->_BaseRuntimeAnimatorController = &base;
  c->_AttackRuntimeAnimatorController = &attack;
  c->_PropRuntimeAnimatorController = &prop;
  // Called without a mode chosen it picks the base set; the same call after ConvertToPropAnimation
  // picks the attack set, so the result depends on the current state.
  c->Change_AnimatorController();
  EXPECT_EQ(animator->runtimeAnimatorController(), &base);
  c->ConvertToPropAnimation(2);
  EXPECT_EQ(animator->runtimeAnimatorController(), &prop);
  EXPECT_TRUE(c->IsPropState());
  c->Change_AnimatorController();
  EXPECT_EQ(animator->runtimeAnimatorController(), &attack) << "prop mode switches to the attack set";

  c->Pub_Type = Character_AnimatorController::_Type::Normal;
  c->Attack(3);
  StepFrames(world, 30);
  c->Attack(3);  // restarts the 0.75 s
  // 40 frames are 0.67 s after the second Attack but 1.17 s after the first. Still being in the
  // prop state proves that the second call restarted the 0.75 s.
  StepFrames(world, 40);
  EXPECT_TRUE(c->IsPropState());
  // Six more make 46 frames, about 0.77 s after the second Attack, so the state has just ended and
  // the base set is back.
  StepFrames(world, 6);
  EXPECT_FALSE(c->IsPropState());
  EXPECT_EQ(animator->runtimeAnimatorController(), &base);

  c->Attack(1);
  // Attack(1) also turns the model a quarter turn about Y, and Base has to undo that or the model
  // would stay sideways.
  EXPECT_NEAR(obj->transform()->localEulerAngles().y, 90.0f, 1e-3f);
  c->Base();
  EXPECT_NEAR(obj->transform()->localEulerAngles().y, 0.0f, 1e-3f);
}

TEST(KeeperHealthTest, HitsFreezeInputUntilHalfASecondAfterTheLast) {
  World world;
  GameSetting_ScriptableObject setting;
  GameObject* body = world.CreateObject("Body");
  body->SetTag(Tags::Player);
  auto* timer = body->AddComponent<Timer_Update>();
  auto* health = body->AddComponent<Character_HealthInfo>();
  health->_GameSetting = &setting;
  health->_TimerUpdate = timer;
  health->_MaxHealth = health->_Health = 3;
  struct Shakes {
    int n = 0;
    void Shake() { ++n; }
  } shakes;
  Static_Events::Camera_Events.Shake.Add(&shakes, &Shakes::Shake);
  // Damage returns whether the hit killed. Health goes 3, 2, 1 with the first two hits, and the
  // last one of 5 takes it to -4.
  EXPECT_FALSE(health->Damage(1, nullptr));
  EXPECT_TRUE(setting.Stop_Input);
  StepFrames(world, 18);  // 0.3 s
  health->Damage(1, nullptr);
  StepFrames(world, 27);  // 0.45 s after the second hit
  // 45 frames, 0.75 s, have passed since the first hit, so input would be free again if the second
  // hit had not restarted the half second.
  EXPECT_TRUE(setting.Stop_Input);
  // 27 + 4 = 31 frames put this just past half a second after the second hit.
  StepFrames(world, 4);
  EXPECT_FALSE(setting.Stop_Input);
  EXPECT_EQ(shakes.n, 2);
  EXPECT_TRUE(health->Damage(5, nullptr));
  EXPECT_EQ(health->_Health, -4) << "no lower bound";
  EXPECT_TRUE(health->IsDead());
  EXPECT_TRUE(body->CompareTag(Tags::Un));
  // `shakes` is a local variable while the event is static, so the listener must go before the
  // test returns.
  Static_Events::Camera_Events.Shake.Remove(&shakes, &Shakes::Shake);
}

TEST(CameraTest, HeightEasesOverOneSecondWhenCrossingTheBoundary) {
  World world;
  GameObject* keeper = world.CreateObject("Keeper");
  GameObject* rig = world.CreateObject("Rig");
  auto* follow = rig->AddComponent<CameraFollow>();
  follow->defaultTarget = follow->target = keeper->transform();
  follow->offset = Vec3(0, 32.5f, -32.5f);
  auto* relay = world.CreateObject("Boundary")->AddComponent<Generic_Trigger_Enter>();
  auto* manager = world.CreateObject("Camera_Manager")->AddComponent<Camera_Manager>();
  manager->_CameraFollow = follow;
  manager->_TriggerEnter = relay;
  manager->SetEnabled(false);
  manager->SetEnabled(true);  // listen now that the relay is set
  GameObject* detection = world.CreateObject("Detection");
  detection->SetTag(Tags::Character_Detection);

  relay->Trigger_Enter_Event(detection);
  StepFrames(world, 30);
  // The offset eases from 32.5 to 45, so the middle is 38.75. The curve is steepest there, about
  // 0.42 per frame, and the 0.6 tolerance covers being one frame off.
  EXPECT_NEAR(follow->offset.y, 38.75f, 0.6f) << "half-way at half a second (in-out quadratic)";
  EXPECT_FLOAT_EQ(follow->offset.z, -follow->offset.y);
  // 30 + 31 = 61 frames, one more than the second the easing takes, so the end value must be
  // reached exactly.
  StepFrames(world, 31);
  EXPECT_FLOAT_EQ(follow->offset.y, 45.0f);
  relay->Trigger_Exit_Event(detection);
  StepFrames(world, 61);
  EXPECT_FLOAT_EQ(follow->offset.y, 32.5f);
  StepFrames(world, 120);  // the follow settles behind its smoothing
  // The followed keeper stands at the origin, so the rig's resting place equals the offset itself.
  EXPECT_NEAR(glm::length(rig->transform()->position() - Vec3(0, 32.5f, -32.5f)), 0.0f, 0.5f);
}

TEST(CameraTest, ShakeStaysWithinItsMagnitudeAndEndsWhereItStarted) {
  World world;
  GameObject* cam = world.CreateObject("Camera");
  cam->transform()->SetLocalPosition(Vec3(1, 2, 3));
  auto* shake = cam->AddComponent<CameraShake>();
  // One step before the event lets the component wake and start listening.
  world.Step(1 / 60.f);
  Static_Events::Camera_Events.Shake();
  float worst = 0;
  for (int i = 0; i < 30; ++i) {
    world.Step(1 / 60.f);
    const Vec3 d = cam->transform()->localPosition() - Vec3(1, 2, 3);
    worst = std::max({worst, std::fabs(d.x), std::fabs(d.y)});
    EXPECT_EQ(d.z, 0.0f);
  }
  EXPECT_LE(worst, 0.05f + 1e-6f);
  // Without a lower bound, a shake that never moved the camera would pass the limit check above.
  EXPECT_GT(worst, 0.0f);
  // Exact equality requires the starting position to be restored; adding and subtracting offsets
  // could leave a small remainder. Half a second of frames has to outlast the shake for this to
  // hold.
  EXPECT_EQ(cam->transform()->localPosition(), Vec3(1, 2, 3));
  EXPECT_FALSE(shake->isShaking);
}
