// Animator behaviour seen from outside: states and cross-fades driven by parameters, blends,
// clip events, controller swaps, the part cap, restarts, and no allocation per frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/AnimationSystem.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Camera.h"
#include "support/AllocationCount.h"

// Receives clip events.
class EventProbe : public Component {
 public:
  void Ping() { ++pings; }
  void Swap() {
    ++swaps;
    // Calling an empty std::function throws, so a probe without a callback just counts.
    if (onSwap) onSwap();
  }
  int pings = 0;
  int swaps = 0;
  std::function<void()> onSwap;
};
// Clip events name their operation by text; these entries are what ties "Ping" and "Swap" to the
// methods.
WK_REGISTER(EventProbe, Component) {
  t.Operation("Ping", &EventProbe::Ping);
  t.Operation("Swap", &EventProbe::Swap);
}

namespace {

// Ten steps make one pass of the default one-second clip.
constexpr float kDt = 0.1f;

// A clip that holds `part` at a constant offset from its rest position.
std::unique_ptr<AnimationClip> Hold(const std::string& name, const std::string& part, Vec3 offset,
                                    float length = 1, bool loop = true) {
  // Two equal keys, at the start and at the end, keep the value constant over the whole length, so
  // a test can tell from the arm's position which clip plays and how strongly. The caller must
  // keep the clip, as controllers are handed a bare pointer.
  auto c = std::make_unique<AnimationClip>(name, length, loop);
  c->AddTrack(part).Position(0, offset).Position(length, offset);
  return c;
}

// A small model, Model > Body > Arm and Leg, with the animator on the root. The raw pointers
// belong to the world and are good for as long as the Rig lives.
struct Rig {
  World world;
  GameObject* root = nullptr;
  Transform* arm = nullptr;
  Transform* leg = nullptr;
  Animator* animator = nullptr;

  Rig() {
    root = world.CreateObject("Model");
    GameObject* body = world.CreateObject("Body", root->transform());
    arm = world.CreateObject("Arm", body->transform())->transform();
    leg = world.CreateObject("Leg", body->transform())->transform();
    arm->SetLocalPosition(Vec3(0, 2, 0));  // rest pose: clips add to it
    animator = root->AddComponent<Animator>();
  }
  void Step(int frames = 1, float dt = kDt) {
    for (int i = 0; i < frames; ++i) world.Step(dt);
  }
  // The rest position has x = 0, so this is the clip's own offset. It is local, so moving the root
  // does not change it.
  float ArmX() const { return arm->localPosition().x; }
};

// Two states, A holding the arm at +1 and B at +3, with a parameter set to choose.
struct TwoStates {
  // Both clips are declared before the controller that points at them, so they are destroyed after
  // it.
  std::unique_ptr<AnimationClip> a = Hold("A", "Arm", Vec3(1, 0, 0));
  std::unique_ptr<AnimationClip> b = Hold("B", "Arm", Vec3(3, 0, 0));
  AnimatorController c;
  int sa, sb;
  TwoStates() {
    c.AddParameter("State", AnimatorController::ParamType::Int);
    c.AddParameter("Blend", AnimatorController::ParamType::Float);
    c.AddParameter("Flag", AnimatorController::ParamType::Bool);
    c.AddParameter("Go", AnimatorController::ParamType::Trigger);
    // Added first, and the state the tests find the animator in after its first step. No
    // transitions are made here; a test adds the ones it needs.
    sa = c.AddClipState("A", a.get());
    sb = c.AddClipState("B", b.get());
  }
};

}  // namespace

TEST(Animator, ParameterChangeCrossFadesIntoTheNewState) {
  Rig rig;
  TwoStates s;
  s.c.AddTransition(s.sa, s.sb, 0.5f, {"State == 1"});
  s.c.AddTransition(s.sb, s.sa, 0.0f, {"State == 0"});
  rig.animator->SetController(&s.c);
  rig.Step();
  EXPECT_TRUE(rig.animator->IsInState("A"));
  EXPECT_FLOAT_EQ(rig.ArmX(), 1.0f);
  EXPECT_FLOAT_EQ(rig.arm->localPosition().y, 2.0f) << "the rest pose stays under the clip";

  rig.animator->SetInteger("State", 1);
  float last = rig.ArmX();
  // With a 0.5 s fade and 0.1 s steps the weights are 0.2, 0.4, 0.6 and 0.8, which puts the arm at
  // 1.4, 1.8, 2.2 and 2.6. The fifth step, below, ends the fade at 3.
  for (int k = 1; k <= 4; ++k) {
    rig.Step();
    // The state being entered counts as the current one from the first frame of the fade.
    EXPECT_TRUE(rig.animator->IsInState("B"));
    EXPECT_TRUE(rig.animator->IsInTransition());
    EXPECT_GT(rig.ArmX(), last) << "frame " << k << " of the fade";
    EXPECT_NEAR(rig.ArmX(), 1.0f + 2.0f * (k * kDt / 0.5f), 1e-4f);
    last = rig.ArmX();
  }
  rig.Step();
  EXPECT_FALSE(rig.animator->IsInTransition());
  EXPECT_FLOAT_EQ(rig.ArmX(), 3.0f);

  // A zero fade switches on the frame the condition holds.
  rig.animator->SetInteger("State", 0);
  rig.Step();
  EXPECT_TRUE(rig.animator->IsInState("A"));
  EXPECT_FLOAT_EQ(rig.ArmX(), 1.0f);
}

// A row gives a condition, a change to the parameters and whether A must then give way to B. The
// false rows pin the limits: 0.5 is not above 0.5, a trigger reset before the next step is
// withdrawn, and setting an unknown parameter has no effect.
TEST(Animator, ConditionsOfEveryParameterKind) {
  struct Case {
    const char* when;
    std::function<void(Animator&)> set;
    bool moves;
  };
  const Case cases[] = {
      {"State == 2", [](Animator& a) { a.SetInteger("State", 2); }, true},
      {"State == 2", [](Animator& a) { a.SetInteger("State", 1); }, false},
      {"State != 0", [](Animator& a) { a.SetInteger("State", 3); }, true},
      {"Blend > 0.5", [](Animator& a) { a.SetFloat("Blend", 0.7f); }, true},
      {"Blend > 0.5", [](Animator& a) { a.SetFloat("Blend", 0.5f); }, false},
      {"Blend < 0.5", [](Animator& a) { a.SetFloat("Blend", -1.0f); }, true},
      {"Flag", [](Animator& a) { a.SetBool("Flag", true); }, true},
      {"Flag", [](Animator&) {}, false},
      {"!Flag", [](Animator&) {}, true},
      {"Go", [](Animator& a) { a.SetTrigger("Go"); }, true},
      {"Go",
       [](Animator& a) {
         a.SetTrigger("Go");
         a.ResetTrigger("Go");
       },
       false},
      {"Go", [](Animator& a) { a.SetFloat("Missing", 1); }, false},
  };
  for (const Case& c : cases) {
    // A fresh rig and controller per row, so no parameter or state carries over from the row
    // before.
    Rig rig;
    TwoStates s;
    s.c.AddTransition(s.sa, s.sb, 0.0f, {c.when});
    rig.animator->SetController(&s.c);
    // Settles the animator with default parameters before the change. "!Flag" already holds here;
    // B has no way out, so the check after the second step still sees it.
    rig.Step();
    c.set(*rig.animator);
    rig.Step();
    EXPECT_EQ(rig.animator->IsInState("B"), c.moves) << c.when;
  }
}

TEST(Animator, TriggerIsConsumedAndAnyStateOnlyRestartsWhenAllowed) {
  for (bool toSelf : {false, true}) {
    Rig rig;
    TwoStates s;
    // AddTransition returns the transition by reference, so the flag can be set on the one just
    // added.
    s.c.AddTransition(AnimatorController::kAnyState, s.sb, 0.0f, {"Go"}).toSelf = toSelf;
    rig.animator->SetController(&s.c);
    rig.animator->SetTrigger("Go");
    rig.Step();
    EXPECT_TRUE(rig.animator->IsInState("B"));
    EXPECT_FALSE(rig.animator->GetBool("Go")) << "the transition used the trigger up";
    // Moves B's clip well into its pass, so a restart shows as a drop in normalized time. The
    // whole test covers at most half a second of a one-second clip, so looping cannot cause that
    // drop.
    rig.Step(3);
    const float before = rig.animator->normalizedTime();
    rig.animator->SetTrigger("Go");
    rig.Step();
    if (toSelf) {
      EXPECT_LT(rig.animator->normalizedTime(), before) << "restarted";
      EXPECT_FALSE(rig.animator->GetBool("Go"));
    } else {
      EXPECT_GT(rig.animator->normalizedTime(), before) << "kept playing";
      EXPECT_TRUE(rig.animator->GetBool("Go")) << "an unused trigger stays set";
    }
  }
}

TEST(Animator, ExitTimeWaitsForTheClipToFinish) {
  Rig rig;
  TwoStates s;
  // No conditions: the exit time of 1.0, one full pass of A, is all that holds the transition
  // back.
  s.c.AddTransition(s.sa, s.sb, 0.0f, {}, 1.0f);
  rig.animator->SetController(&s.c);
  // 0.9 s is short of the full pass. The three further steps reach about 1.2 s, far enough past
  // 1.0 that rounding in the summed steps cannot decide the result.
  rig.Step(9);
  EXPECT_TRUE(rig.animator->IsInState("A"));
  rig.Step(3);
  EXPECT_TRUE(rig.animator->IsInState("B"));
}

TEST(Animator, BlendStateMixesTheTwoNearestMotions) {
  Rig rig;
  auto idle = Hold("Idle", "Arm", Vec3(0, 0, 0));
  auto walk = Hold("Walk", "Arm", Vec3(1, 0, 0));
  auto run = Hold("Run", "Arm", Vec3(5, 0, 0));
  AnimatorController c;
  c.AddParameter("Blend", AnimatorController::ParamType::Float);
  // The motions are listed out of order, so the results also depend on their being matched by
  // threshold and not by position in the list.
  c.AddBlendState("Move", "Blend", {{1.0f, run.get()}, {0.0f, idle.get()}, {0.5f, walk.get()}});
  rig.animator->SetController(&c);
  // Blend 0.25 lies halfway between idle (0) and walk (1), giving 0.5; 0.75 lies halfway between
  // walk (1) and run (5), giving 3. Values outside 0 to 1 hold the nearest end motion.
  const std::pair<float, float> cases[] = {{-1, 0},    {0, 0}, {0.25f, 0.5f}, {0.5f, 1},
                                           {0.75f, 3}, {1, 5}, {2, 5}};
  for (auto [blend, x] : cases) {
    rig.animator->SetFloat("Blend", blend);
    rig.Step();
    EXPECT_NEAR(rig.ArmX(), x, 1e-4f) << "Blend " << blend;
  }
}

// The event sits at 0.5 s of a one-second clip, so in a loop it is due at 0.5, 1.5, 2.5 and so on.
// One step of 2.6 crosses three of these; two of 0.7 end at 1.4 and cross one.
TEST(Animator, ClipEventCallsItsOperationOncePerPass) {
  struct Case {
    bool loop;
    std::vector<float> steps;
    int pings;
  };
  const Case cases[] = {
      {true, std::vector<float>(10, 0.1f), 1},   // one pass
      {true, std::vector<float>(25, 0.1f), 2},   // the second pass fires again
      {true, {0.7f}, 1},                         // a long step jumps over the event: still fires
      {true, {0.7f, 0.7f}, 1},                   // 1.4: the second pass has not reached it yet
      {true, {0.7f, 0.7f, 0.7f}, 2},             // 2.1
      {true, {2.6f}, 3},                         // one step over three passes fires each
      {false, std::vector<float>(40, 0.1f), 1},  // a clip that ends fires once
      {true, {0.45f, 0.05f, 0.05f}, 1},          // landing exactly on the event fires once
  };
  for (const Case& c : cases) {
    Rig rig;
    // Two probes on the animator's own object and one on a child show how far an event reaches.
    auto* probe = rig.root->AddComponent<EventProbe>();
    auto* second = rig.root->AddComponent<EventProbe>();
    auto* child = rig.arm->gameObject()->AddComponent<EventProbe>();
    auto clip = Hold("Swing", "Arm", Vec3(1, 0, 0), 1.0f, c.loop);
    clip->AddEvent(0.5f, "Ping");
    AnimatorController ctl;
    ctl.AddClipState("Swing", clip.get());
    rig.animator->SetController(&ctl);
    for (float dt : c.steps) rig.Step(1, dt);
    EXPECT_EQ(probe->pings, c.pings) << (c.loop ? "loop" : "once") << " over " << c.steps.size() << " steps";
    EXPECT_EQ(second->pings, c.pings) << "every component of the object hears the event";
    EXPECT_EQ(child->pings, 0) << "components of other objects do not";
  }
}

TEST(Animator, EventAtTheStartFiresOnEntryEvenWhileTimeStands) {
  Rig rig;
  auto* probe = rig.root->AddComponent<EventProbe>();
  auto clip = Hold("Swing", "Arm", Vec3(1, 0, 0));
  clip->AddEvent(0.0f, "Ping");
  AnimatorController ctl;
  ctl.AddClipState("Swing", clip.get());
  rig.animator->SetController(&ctl);
  // With no clip time passing, an event at 0 is never crossed, so it has to fire on entering the
  // state. Five frames at the same time must not repeat it.
  rig.world.time().timeScale = 0;
  rig.Step(5);
  EXPECT_EQ(probe->pings, 1);
}

TEST(Animator, SwapKeepsParametersWhoseNamesMatch) {
  Rig rig;
  auto a = Hold("A", "Arm", Vec3(1, 0, 0));
  auto legs = Hold("Legs", "Leg", Vec3(0, 0, 4));
  // "State" is the first parameter of one set and the third of the other, so values carried over
  // by index would land in the wrong place.
  AnimatorController first, second;
  first.AddParameter("State", AnimatorController::ParamType::Int);
  first.AddParameter("Blend", AnimatorController::ParamType::Float);
  first.AddParameter("OnlyFirst", AnimatorController::ParamType::Bool);
  first.AddClipState("A", a.get());
  second.AddParameter("Blend", AnimatorController::ParamType::Float);
  second.AddParameter("Other", AnimatorController::ParamType::Float, 7.0f);
  second.AddParameter("State", AnimatorController::ParamType::Int);
  second.AddClipState("Legs", legs.get());
  // No fade, so a single step after the swap shows the new set's pose in full.
  second.SetSwapFade(0);

  rig.animator->SetController(&first);
  rig.animator->SetInteger("State", 1);
  rig.animator->SetFloat("Blend", 0.4f);
  rig.animator->SetBool("OnlyFirst", true);
  rig.Step(3);
  EXPECT_FLOAT_EQ(rig.ArmX(), 1.0f);
  const float t = rig.animator->normalizedTime();
  // Setting the controller already in use must not restart its state, which would put the
  // normalized time back to the start.
  rig.animator->SetController(&first);
  EXPECT_FLOAT_EQ(rig.animator->normalizedTime(), t) << "the same set again changes nothing";

  rig.animator->SetController(&second);
  EXPECT_EQ(rig.animator->runtimeAnimatorController(), &second);
  // Read before any step: SetController itself carries the values over.
  EXPECT_EQ(rig.animator->GetInteger("State"), 1);
  EXPECT_FLOAT_EQ(rig.animator->GetFloat("Blend"), 0.4f);
  EXPECT_FLOAT_EQ(rig.animator->GetFloat("Other"), 7.0f);
  EXPECT_FALSE(rig.animator->HasParameter(Animator::StringToHash("OnlyFirst")));
  rig.Step();
  EXPECT_TRUE(rig.animator->IsInState("Legs"));
  EXPECT_FLOAT_EQ(rig.leg->localPosition().z, 4.0f);
  EXPECT_EQ(rig.arm->localPosition(), Vec3(0, 2, 0)) << "a part the new set leaves alone is back at rest";

  rig.animator->SetFloat("Blend", 0.9f);
  rig.animator->SetController(&first);
  EXPECT_FLOAT_EQ(rig.animator->GetFloat("Blend"), 0.9f);
  // It was set to true before the first swap, but the second set had nowhere to keep it.
  EXPECT_FALSE(rig.animator->GetBool("OnlyFirst"))
      << "a parameter the other set lacked starts at its default";
}

TEST(Animator, SwapBlendsInFromThePoseItLeaves) {
  Rig rig;
  TwoStates s;
  AnimatorController other;
  other.AddClipState("B", s.b.get());
  // Two steps of 0.1 s are half of the 0.4 s fade, so the arm is halfway from 1 to 3, at 2; four
  // steps complete it.
  other.SetSwapFade(0.4f);
  rig.animator->SetController(&s.c);
  rig.Step();
  EXPECT_FLOAT_EQ(rig.ArmX(), 1.0f);
  rig.animator->SetController(&other);
  rig.Step(2);
  EXPECT_NEAR(rig.ArmX(), 1.0f + 2.0f * 0.5f, 1e-4f);
  rig.Step(2);
  EXPECT_FLOAT_EQ(rig.ArmX(), 3.0f);
}

TEST(Animator, AnEventMaySwapTheSetWithoutBreakingThePass) {
  Rig rig;
  auto* probe = rig.root->AddComponent<EventProbe>();
  auto clip = Hold("Swing", "Arm", Vec3(1, 0, 0));
  // Both events are due at the same moment, with Swap added first. The controller is thus replaced
  // in the middle of the event pass, while Ping of the old clip is still waiting.
  clip->AddEvent(0.2f, "Swap");
  clip->AddEvent(0.2f, "Ping");
  auto legs = Hold("Legs", "Leg", Vec3(0, 0, 4));
  AnimatorController first, second;
  first.AddClipState("Swing", clip.get());
  second.AddClipState("Legs", legs.get());
  probe->onSwap = [&] { rig.animator->SetController(&second); };
  rig.animator->SetController(&first);
  rig.Step(3);
  EXPECT_EQ(probe->swaps, 1);
  EXPECT_EQ(probe->pings, 0) << "events of the old set stop once it is gone";
  rig.Step(5);
  EXPECT_TRUE(rig.animator->IsInState("Legs"));
}

TEST(Animator, WritesAtMostTheCappedNumberOfParts) {
  World world;
  GameObject* root = world.CreateObject("Model");
  auto clip = std::make_unique<AnimationClip>("Wave", 1.0f, true);
  // Eight parts more than the cap, all direct children of the root, so a child's index is also its
  // place in the order of tracks.
  for (int i = 0; i < Animator::kMaxParts + 8; ++i) {
    world.CreateObject("P" + std::to_string(i), root->transform());
    clip->AddTrack("P" + std::to_string(i)).Position(0, Vec3(1, 0, 0));
  }
  AnimatorController ctl;
  ctl.AddClipState("Wave", clip.get());
  auto* animator = root->AddComponent<Animator>();
  animator->SetController(&ctl);
  world.Step(kDt);
  EXPECT_EQ(animator->boundPartCount(), Animator::kMaxParts);
  // The last part within the cap is posed and the next one stays at rest, so the surplus is
  // dropped from the end.
  EXPECT_EQ(root->transform()->GetChild(Animator::kMaxParts - 1)->localPosition().x, 1.0f);
  EXPECT_EQ(root->transform()->GetChild(Animator::kMaxParts)->localPosition().x, 0.0f);
}

// Deactivating and reactivating the object puts the animator back to its first state with default
// parameters.
TEST(Animator, ReenablingRestartsStateAndParameters) {
  Rig rig;
  TwoStates s;
  s.c.AddTransition(s.sa, s.sb, 0.0f, {"State == 1"});
  rig.animator->SetController(&s.c);
  rig.animator->SetInteger("State", 1);
  rig.Step();
  ASSERT_TRUE(rig.animator->IsInState("B"));
  rig.root->SetActive(false);
  rig.Step();
  rig.root->SetActive(true);
  // The reset comes with the activation, before a frame runs. With State back at 0 the transition
  // to B no longer holds, so the next step shows A.
  EXPECT_EQ(rig.animator->GetInteger("State"), 0);
  rig.Step();
  EXPECT_TRUE(rig.animator->IsInState("A"));
  // Coming back must not enter the animator in the system a second time.
  EXPECT_EQ(rig.world.Service<AnimationSystem>().animatorCount(), 1u);
}

TEST(Animator, DisabledAnimatorLeavesThePoseAlone) {
  Rig rig;
  TwoStates s;
  rig.animator->SetController(&s.c);
  rig.Step();
  rig.animator->SetEnabled(false);
  // Written after the animator is disabled; if it still posed its parts, the next step would
  // overwrite this.
  rig.arm->SetLocalPosition(Vec3(9, 9, 9));
  rig.Step(3);
  EXPECT_EQ(rig.arm->localPosition(), Vec3(9, 9, 9));
  EXPECT_EQ(rig.world.Service<AnimationSystem>().animatorCount(), 0u);
}

TEST(Animator, EvaluatesWithoutAllocatingAfterWarmUp) {
  Rig rig;
  auto* probe = rig.root->AddComponent<EventProbe>();
  auto idle = Hold("Idle", "Arm", Vec3(0, 0, 0));
  auto walk = std::make_unique<AnimationClip>("Walk", 0.8f, true);
  walk->AddTrack("Leg")
      .Rotation(0, Vec3(30, 0, 0))
      .Rotation(0.4f, Vec3(-30, 0, 0))
      .Rotation(0.8f, Vec3(30, 0, 0));
  walk->AddTrack("Arm").Position(0, Vec3(0, 0, 0)).Position(0.4f, Vec3(0, 0.1f, 0));
  walk->AddEvent(0.2f, "Ping");
  AnimatorController c;
  c.AddParameter("Blend", AnimatorController::ParamType::Float);
  c.AddParameter("State", AnimatorController::ParamType::Int);
  const int move = c.AddBlendState("Move", "Blend", {{0.0f, idle.get()}, {1.0f, walk.get()}});
  const int hold = c.AddClipState("Hold", idle.get());
  c.AddTransition(move, hold, 0.2f, {"State == 1"});
  c.AddTransition(hold, move, 0.2f, {"State == 0"});
  rig.animator->SetController(&c);
  // Warm-up: whatever the first frames allocate is left out of the count.
  rig.Step(3);
  const long allocations = AllocationsOf([&] {
    // State flips every 30 frames, half a second, and a 0.2 s fade takes about 12 of them, so the
    // run covers fades in both directions as well as steady play. Blend cycles through 0.6, 0.7,
    // 0.8 and 0.9.
    for (int i = 0; i < 120; ++i) {
      rig.animator->SetFloat("Blend", 0.6f + (i % 4) / 10.0f);  // walk leads: its event fires
      rig.animator->SetInteger("State", (i / 30) % 2);
      // Calls the animation pass directly, so allocations by the rest of the world's frame are not
      // counted.
      rig.world.Service<AnimationSystem>().AfterUpdate(1.0f / 60);
    }
  });
  EXPECT_EQ(allocations, 0);
  // Keeps the zero above from passing merely because events were not delivered.
  EXPECT_GT(probe->pings, 0);
}

// An animator set to cull stops posing its parts while its object is out of the camera's view,
// but its states, transitions and events go on; back in view it shows the pose it has reached.
// One set to always animate poses them wherever it is.
TEST(Animator, CullingLeavesPartsAloneOutOfViewAndKeepsPlaying) {
  struct Case {
    Animator::CullingMode mode;
    Vec3 place;
    bool posed;
  };
  const Case cases[] = {
      {Animator::CullingMode::CullUpdateTransforms, Vec3(0, 0, 20), true},  // straight ahead
      {Animator::CullingMode::CullUpdateTransforms, Vec3(9, 0, 20),
       true},  // 2.5 m past the edge: within its radius
      {Animator::CullingMode::CullUpdateTransforms, Vec3(14, 0, 20), false},   // 7 m past it
      {Animator::CullingMode::CullUpdateTransforms, Vec3(0, 0, -20), false},   // behind the camera
      {Animator::CullingMode::CullUpdateTransforms, Vec3(200, 0, 20), false},  // far to the side
      {Animator::CullingMode::AlwaysAnimate, Vec3(0, 0, -20), true},
  };
  for (const Case& c : cases) {
    Rig rig;
    GameObject* eye = rig.world.CreateObject("Eye");
    eye->AddComponent<Camera>();  // at the origin, looking along +Z
    auto* probe = rig.root->AddComponent<EventProbe>();
    TwoStates s;
    s.a->AddEvent(0.5f, "Ping");
    s.c.AddTransition(s.sa, s.sb, 0.0f, {"State == 1"});
    rig.animator->cullingMode = c.mode;
    rig.animator->SetController(&s.c);
    rig.root->transform()->SetPosition(c.place);
    const std::string what = "at x " + std::to_string(c.place.x) + " z " + std::to_string(c.place.z);

    // 0.6 s takes the clip past its event at 0.5. An arm that is not posed keeps its rest x of 0.
    rig.Step(6);
    EXPECT_EQ(rig.ArmX(), c.posed ? 1.0f : 0.0f) << what;
    EXPECT_EQ(rig.animator->wasCulled(), !c.posed) << what;
    EXPECT_EQ(probe->pings, 1) << what << ": events fire out of view too";
    // The transition has no fade, so one step reaches B; a culled arm still shows 0, not 3.
    rig.animator->SetInteger("State", 1);
    rig.Step();
    EXPECT_TRUE(rig.animator->IsInState("B")) << what << ": transitions are taken out of view too";
    EXPECT_EQ(rig.ArmX(), c.posed ? 3.0f : 0.0f) << what;

    // Into view: the state reached shows at once.
    rig.root->transform()->SetPosition(Vec3(0, 0, 20));
    // No parameter changes here, so the jump from 0 to 3 comes from the state reached while out of
    // view.
    rig.Step();
    EXPECT_EQ(rig.ArmX(), 3.0f) << what;
    EXPECT_FALSE(rig.animator->wasCulled()) << what;
    EXPECT_EQ(rig.world.Service<AnimationSystem>().culledCount(), 0u) << what;
  }
}
