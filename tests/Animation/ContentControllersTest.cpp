// The authored animation sets: every controller loads, animates only parts of its body plan,
// has the parameters the game drives, and plays the motions and events the game relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/World.h"
#include "Engine/Reflect/Content.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Model.h"
#include "Engine/Render/ModelRenderer.h"
#include "Engine/Render/PartAttachment.h"
#include "support/AllocationCount.h"

namespace {

// Holds the same twenty names as biped_ in BuildPlan, and kQuadruped the same thirteen as quad_.
// The load test checks clip tracks against these sets while the play test animates the built tree,
// so a part added to or renamed in one belongs in the other too.
const std::set<std::string> kBiped = {"Root", "Hips", "Spine", "Chest", "Neck", "Head", "Arm_L", "Forearm_L",
                                      "Hand_L", "Arm_R", "Forearm_R", "Hand_R", "Tool_Mount", "Backpack_Mount",
                                      "Leg_L", "Shin_L", "Foot_L", "Leg_R", "Shin_R", "Foot_R"};
const std::set<std::string> kQuadruped = {"Root", "Body", "Neck", "Head", "Tail", "Leg_FL", "Shin_FL", "Leg_FR",
                                          "Shin_FR", "Leg_BL", "Shin_BL", "Leg_BR", "Shin_BR"};

// Builds a body plan as an object tree: {name, parent} in parent-first order.
GameObject* BuildPlan(World& world, bool biped) {
  static const std::vector<std::pair<const char*, const char*>> biped_ = {
      {"Root", ""},         {"Hips", "Root"},         {"Spine", "Hips"},        {"Chest", "Spine"},
      {"Neck", "Chest"},    {"Head", "Neck"},         {"Arm_L", "Chest"},       {"Forearm_L", "Arm_L"},
      {"Hand_L", "Forearm_L"}, {"Arm_R", "Chest"},    {"Forearm_R", "Arm_R"},   {"Hand_R", "Forearm_R"},
      {"Tool_Mount", "Hand_R"}, {"Backpack_Mount", "Chest"}, {"Leg_L", "Hips"}, {"Shin_L", "Leg_L"},
      {"Foot_L", "Shin_L"}, {"Leg_R", "Hips"},        {"Shin_R", "Leg_R"},      {"Foot_R", "Shin_R"}};
  static const std::vector<std::pair<const char*, const char*>> quad_ = {
      {"Root", ""},         {"Body", "Root"},    {"Neck", "Body"},     {"Head", "Neck"},  {"Tail", "Body"},
      {"Leg_FL", "Body"},   {"Shin_FL", "Leg_FL"}, {"Leg_FR", "Body"}, {"Shin_FR", "Leg_FR"},
      {"Leg_BL", "Body"},   {"Shin_BL", "Leg_BL"}, {"Leg_BR", "Body"}, {"Shin_BR", "Leg_BR"}};
  GameObject* model = world.CreateObject("Model");
  // Finds a parent by name while the tree grows. The at() below throws std::out_of_range when a
  // row names a parent that has no object yet, so a misordered table stops the test instead of
  // hanging the part in the wrong place.
  std::map<std::string, Transform*> made;
  for (const auto& [name, parent] : biped ? biped_ : quad_) {
    // An empty parent string means the top of the plan: Root goes under the "Model" object itself,
    // and Hips, whose parent is "Root", goes under the transform made one row earlier.
    Transform* p = *parent ? made.at(parent) : model->transform();
    made[name] = world.CreateObject(name, p)->transform();
  }
  return model;
}

// Counts the calls that arrive while a set plays. It sits on the same object as the Animator, and
// each case makes a new one, so the counts start at zero.
class Receiver : public Component {
 public:
  void Play_FootStepsSound() { ++footsteps; }
  void PropOperationEvent() { ++impacts; }
  void Attack() { ++strikes; }
  void Rest_Behavior() { ++rests; }
  int footsteps = 0, impacts = 0, strikes = 0, rests = 0;
};

}  // namespace

// The unnamed namespace is closed before this macro and reopened after it, so the registration
// expands at file scope. The strings are the names the methods are registered under and are
// separate from the C++ names, so a rename has to cover both.
WK_REGISTER(Receiver, Component) {
  t.Operation("Play_FootStepsSound", &Receiver::Play_FootStepsSound);
  t.Operation("PropOperationEvent", &Receiver::PropOperationEvent);
  t.Operation("Attack", &Receiver::Attack);
  t.Operation("Rest_Behavior", &Receiver::Rest_Behavior);
}

namespace {

// A world with its own asset database, made anew for each case so that objects and loaded
// controllers do not carry over from the case before.
struct ContentRig {
  World world;
  // Members are initialised in the order they are declared, so world has to stay above this
  // reference, which is taken from it.
  AssetDatabase& db = world.Service<AssetDatabase>();
  ContentRig() { db.SetRoot(std::string(WK_SOURCE_DIR) + "/Content"); }
  // Takes the bare set name: "Keeper_Base" becomes "Controllers/Keeper_Base.controller.json",
  // looked up after the constructor has set the content root.
  AnimatorController* Load(const std::string& name) {
    return db.Load<AnimatorController>("Controllers/" + name + ".controller.json");
  }
};

using P = AnimatorController::ParamType;

}  // namespace

TEST(AnimationContent, EverySetLoadsWithItsParametersAndBodyPlan) {
  struct Case {
    const char* controller;
    bool biped;
    std::vector<std::pair<const char*, P>> params;
  };
  // The parameters listed are the required ones, not the full list: a controller with more of them
  // still passes, while a missing one or one of another type fails.
  const Case cases[] = {
      {"Keeper_Base", true, {{"State", P::Int}, {"Blend", P::Float}, {"Start", P::Trigger}}},
      {"Keeper_Attack", true, {{"State", P::Int}, {"Blend", P::Float}, {"Start", P::Trigger}}},
      {"Keeper_Prop", true, {{"State", P::Int}, {"Blend", P::Float}, {"Start", P::Trigger}}},
      {"Animal_Wild", false,
       {{"State", P::Int}, {"Walkable", P::Float}, {"Blend", P::Float}, {"Hit", P::Trigger}, {"Shift", P::Trigger},
        {"Death", P::Bool}}},
      {"Animal_Pet", false, {{"State", P::Int}, {"Shift", P::Trigger}, {"Blend", P::Float}}},
      {"Park_Biped", true, {{"Blend", P::Float}}},
  };
  for (const Case& c : cases) {
    ContentRig rig;
    AnimatorController* ctl = nullptr;
    // Catching the loader's error puts its own message in the test output. FAIL also returns from
    // the test, so the sets after a broken one are not tried in that run.
    try {
      ctl = rig.Load(c.controller);
    } catch (const ContentError& e) {
      FAIL() << e.what();
    }
    ASSERT_NE(ctl, nullptr) << c.controller;
    for (const auto& [name, type] : c.params) {
      const int i = ctl->FindParameter(AnimatorHash(name));
      // Has to stop the test before the next line: a negative index cast to size_t would become a
      // huge one and read far outside the parameter list.
      ASSERT_GE(i, 0) << c.controller << " lacks " << name;
      EXPECT_EQ(ctl->parameters()[static_cast<size_t>(i)].type, type) << c.controller << " " << name;
    }
    const auto& plan = c.biped ? kBiped : kQuadruped;
    // The check runs one way only. A track for a part outside the plan fails, but a clip may leave
    // parts of the plan unanimated. Stray tracks do not stop the loop, so one run lists them all.
    for (const AnimationClip* clip : ctl->clips()) {
      ASSERT_NE(clip, nullptr);
      for (const auto& track : clip->tracks())
        EXPECT_TRUE(plan.count(track.part)) << clip->name() << " animates " << track.part << ", not a part of the plan";
    }
  }
}

// Drives each set the way the game's animator controllers do, on a rig of the right body
// plan, and checks what a player would see: the state and the events that reach the object.
TEST(AnimationContent, SetsAnswerTheGamesParameters) {
  // drive runs once, state is compared only after the given seconds of simulated time, and check
  // sees the counts gathered over the whole run.
  struct Case {
    const char* name;
    const char* controller;
    bool biped;
    std::function<void(Animator&)> drive;
    float seconds;
    const char* state;
    std::function<void(const Receiver&)> check;
  };
  // The times are chosen against the event times. For the chopping keeper, strikes at 0.42 s and
  // 1.22 s fall inside the 2 s run and the third, at 2.02 s, does not. Even with the extra step
  // before drive the run lasts 121/60, about 2.017 s, so a slightly longer run could count three.
  const Case cases[] = {
      {"keeper walks with footsteps", "Keeper_Base", true, [](Animator& a) { a.SetFloat("Blend", 0.6f); }, 2.0f,
       "Locomotion", [](const Receiver& r) { EXPECT_GE(r.footsteps, 4); }},
      {"keeper stands without footsteps", "Keeper_Base", true, [](Animator& a) { a.SetFloat("Blend", 0); }, 2.0f,
       "Locomotion", [](const Receiver& r) { EXPECT_EQ(r.footsteps, 0); }},
      {"keeper swings", "Keeper_Attack", true, [](Animator& a) { a.SetInteger("State", 1); }, 0.5f, "Swing",
       [](const Receiver&) {}},
      {"keeper chops once per stroke", "Keeper_Prop", true, [](Animator& a) { a.SetFloat("Blend", 0); }, 2.0f,
       "Harvest", [](const Receiver& r) { EXPECT_EQ(r.impacts, 2); }},  // strokes of 0.8 s strike at 0.42 s
      {"keeper gathers fibre", "Keeper_Prop", true, [](Animator& a) { a.SetFloat("Blend", 2); }, 1.0f, "Harvest",
       [](const Receiver& r) { EXPECT_EQ(r.impacts, 1); }},
      {"special swing on Start", "Keeper_Prop", true,
       [](Animator& a) {
         a.SetFloat("Blend", 3);
         a.SetTrigger("Start");
       },
       0.3f, "Special", [](const Receiver&) {}},
      {"animal runs", "Animal_Wild", false,
       [](Animator& a) {
         a.SetInteger("State", 0);
         a.SetFloat("Walkable", 5);
         a.SetTrigger("Shift");
       },
       1.0f, "Locomotion", [](const Receiver& r) { EXPECT_EQ(r.strikes, 0); }},
      {"animal flinches", "Animal_Wild", false,
       [](Animator& a) {
         a.SetTrigger("Hit");
         a.SetTrigger("Shift");
         a.SetFloat("Blend", 2);
       },
       0.2f, "Hit", [](const Receiver&) {}},
      {"animal dies", "Animal_Wild", false,
       [](Animator& a) {
         // Hit and Death are both set before the next step, so they compete. The state is read
         // only after 2 s: the case proves that the animal ends in Death, not that it skips Hit on
         // the way.
         a.SetTrigger("Hit");
         a.SetBool("Death", true);
         a.SetTrigger("Shift");
         a.SetFloat("Blend", 1);
       },
       2.0f, "Death", [](const Receiver&) {}},
      {"attacker strikes once", "Animal_Wild", false,
       [](Animator& a) {
         // The final state is the same Locomotion a running animal shows, so the strike count is
         // what proves that the attack played, and a count of exactly one that it did not repeat.
         a.SetInteger("State", 1);
         a.SetTrigger("Shift");
         a.SetFloat("Blend", 3);
       },
       1.5f, "Locomotion", [](const Receiver& r) { EXPECT_EQ(r.strikes, 1); }},
      {"pet walks", "Animal_Pet", false,
       [](Animator& a) {
         a.SetTrigger("Shift");
         a.SetFloat("Blend", 2);
       },
       0.5f, "Locomotion", [](const Receiver&) {}},
      {"pet idles and rests", "Animal_Pet", false, [](Animator& a) { a.SetFloat("Blend", 0); }, 4.5f, "Locomotion",
       [](const Receiver& r) { EXPECT_GE(r.rests, 2); }},
      {"staff works", "Park_Biped", true, [](Animator& a) { a.SetFloat("Blend", 2); }, 0.5f, "Work",
       [](const Receiver&) {}},
      {"customer walks", "Park_Biped", true, [](Animator& a) { a.SetFloat("Blend", 1); }, 0.5f, "Walk",
       [](const Receiver&) {}},
  };
  for (const Case& c : cases) {
    ContentRig rig;
    GameObject* model = BuildPlan(rig.world, c.biped);
    auto* animator = model->AddComponent<Animator>();
    auto* receiver = model->AddComponent<Receiver>();
    animator->SetController(rig.Load(c.controller));
    // One step runs before drive, so the parameters change on an animator that has already been
    // updated with its defaults.
    rig.world.Step(1.0f / 60);
    c.drive(*animator);
    // Whole frames at 60 per second: 0.5 s gives 30 steps and 4.5 s gives 270. Triggers are set
    // once before this loop and not raised again.
    for (int i = 0; i < static_cast<int>(c.seconds * 60); ++i) rig.world.Step(1.0f / 60);
    EXPECT_TRUE(animator->IsInState(c.state)) << c.name << ": in " << animator->currentStateName();
    // The expectations inside the check functions do not name their case, so this trace adds the
    // name to their failures. The state check above prints it itself.
    SCOPED_TRACE(c.name);
    c.check(*receiver);
  }
}

TEST(AnimationContent, ControllerMistakesAreReportedWithTheirPlace) {
  struct Case {
    const char* doc;
    const char* message;
  };
  // Each message is a fragment looked for anywhere in the error, so the field path and other
  // wording around it may change freely.
  const Case cases[] = {
      {R"({"states": []})", "at least one state"},
      {R"({"states": [{"name": "A", "clip": "Clips/Nope.clip.json"}]})", "Nope.clip.json"},
      {R"({"parameters": {"X": "number"}, "states": [{"name": "A", "clip": "Clips/Biped_Idle.clip.json"}]})",
       "unknown parameter type"},
      {R"({"states": [{"name": "A", "clip": "Clips/Biped_Idle.clip.json"}],
          "transitions": [{"from": "A", "to": "B", "when": []}]})", "unknown state \"B\""},
      {R"({"parameters": {"S": "int"}, "states": [{"name": "A", "clip": "Clips/Biped_Idle.clip.json"}],
          "transitions": [{"from": "Any", "to": "A", "when": ["T == 1"]}]})", "unknown parameter"},
      {R"({"parameters": {"S": "int"}, "states": [{"name": "A", "clip": "Clips/Biped_Idle.clip.json"}],
          "transitions": [{"from": "Any", "to": "A", "when": ["S"]}]})", "needs a comparison"},
      {R"({"states": [{"name": "A", "blend": "Q", "motions": [[0, "Clips/Biped_Idle.clip.json"]]}]})",
       "unknown blend parameter"},
  };
  const std::string dir = std::string(WK_SOURCE_DIR) + "/Content";
  for (const Case& c : cases) {
    ContentRig rig;
    // A loader context that resolves clips through the real database and fails loudly.
    struct Ctx : LoadContext {
      AssetDatabase& db;
      explicit Ctx(AssetDatabase& d) : db(d) {}
      // Must throw and not return, since it is declared noreturn. The field path in front tells
      // which part of the document was being read.
      [[noreturn]] void Fail(const std::string& what) override { throw ContentError(FieldPath() + ": " + what); }
      void ResolveObject(const Json&, std::function<void(GameObject*)>) override { Fail("no objects here"); }
      void ResolveComponent(const Json&, const char*, std::function<bool(Component*)>,
                            std::function<void(Component*)>) override {
        Fail("no components here");
      }
      Asset* LoadAsset(const Json& v) override {
        try {
          return db.LoadAsset(v["asset"].get<std::string>());
        } catch (const ContentError& e) {
          Fail(e.what());
        }
      }
    } ctx(rig.db);
    try {
      AnimatorController::FromJson("Controllers/Bad.controller.json", ParseJsonWithComments(c.doc), ctx);
      // Reached only when the faulty document loads without an error. It records a failure and
      // lets the loop go on to the remaining documents.
      ADD_FAILURE() << "accepted: " << c.doc;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// The keeper switches animation sets during play (taking up a tool, swinging at an animal); the
// first switch to each set must find its bind lists already sized at load, and a tool hung on
// the hand must already hang there before it is first shown.
TEST(AnimationContent, TakingUpAToolForTheFirstTimeAllocatesNothing) {
  ContentRig rig;
  AnimatorController* base = rig.Load("Keeper_Base");
  AnimatorController* attack = rig.Load("Keeper_Attack");
  AnimatorController* prop = rig.Load("Keeper_Prop");
  // All three sets are loaded before anything is measured, so reading files stays out of the
  // allocation counts.
  ASSERT_TRUE(base && attack && prop);

  Model model;
  model.parts = {{"Body"}, {"Hand_R"}};
  // The parent is an index into parts: Hand_R hangs on part 0, Body.
  model.parts[1].parent = 0;
  model.parts[1].position = Vec3(0.5f, 1, 0);
  GameObject* keeper = rig.world.CreateUnbuilt("Keeper");
  keeper->AddComponent<ModelRenderer>()->model = &model;
  GameObject* axe = rig.world.CreateUnbuilt("Axe", keeper->transform());
  // Hidden before the build is finished and not shown until the loop below, so the parent check
  // sees what happened while the axe was inactive.
  axe->SetActive(false);
  axe->AddComponent<PartAttachment>()->part = "Hand_R";
  GameObject* plan = BuildPlan(rig.world, true);
  plan->transform()->SetParent(keeper->transform(), false);
  auto* animator = plan->AddComponent<Animator>();
  animator->SetController(base);
  // Comes after the axe, the plan and the animator have joined the keeper's tree, so they are all
  // in place when it is built.
  rig.world.FinishBuild(keeper);
  for (int i = 0; i < 3; ++i) rig.world.Step(1.0f / 60);
  ASSERT_NE(axe->transform()->parent(), keeper->transform()) << "hung on its part at load, not when shown";
  EXPECT_EQ(axe->transform()->parent()->gameObject()->name(), "Hand_R");

  // base is already playing, so prop and attack are first switches, while base and the second prop
  // are returns to a set used before.
  for (AnimatorController* set : {prop, attack, base, prop}) {
    const long allocations = AllocationsOf([&] {
      animator->SetController(set);
      axe->SetActive(set == prop);
      // The steps belong inside the counted block: work that a switch leaves for the next updates
      // is counted too, not just SetController itself.
      for (int i = 0; i < 3; ++i) rig.world.Step(1.0f / 60);
    });
    EXPECT_EQ(allocations, 0) << "switching to a set with " << set->clips().size() << " clips";
    EXPECT_EQ(animator->runtimeAnimatorController(), set);
  }
}
