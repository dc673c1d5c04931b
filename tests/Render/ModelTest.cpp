// Models: the loader, the part trees the body plans promise, and the building of parts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "Engine/Reflect/Content.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/Model.h"
#include "Engine/Render/ModelRenderer.h"

namespace {

// Tests of the project's own models root their asset database here, so a path such as
// Models/Deer.model.json is relative to this folder. The malformed models are written under
// TempDir instead.
const std::string kContent = std::string(WK_SOURCE_DIR) + "/Content";

// child -> parent of each body plan.
const std::map<std::string, std::string> kBiped = {
    {"Hips", "Root"},          {"Spine", "Hips"},          {"Chest", "Spine"},       {"Neck", "Chest"},
    {"Head", "Neck"},          {"Arm_L", "Chest"},         {"Forearm_L", "Arm_L"},   {"Hand_L", "Forearm_L"},
    {"Arm_R", "Chest"},        {"Forearm_R", "Arm_R"},     {"Hand_R", "Forearm_R"},  {"Tool_Mount", "Hand_R"},
    {"Backpack_Mount", "Chest"}, {"Leg_L", "Hips"},        {"Shin_L", "Leg_L"},      {"Foot_L", "Shin_L"},
    {"Leg_R", "Hips"},         {"Shin_R", "Leg_R"},        {"Foot_R", "Shin_R"}};
// Both plans are minimums: the test walks the plan and not the model, so a model may hold further
// parts. The keeper's Nose, looked up below, is in neither plan.
const std::map<std::string, std::string> kQuadruped = {
    {"Body", "Root"},    {"Neck", "Body"},     {"Head", "Neck"},     {"Tail", "Body"},
    {"Leg_FL", "Body"},  {"Shin_FL", "Leg_FL"}, {"Leg_FR", "Body"},  {"Shin_FR", "Leg_FR"},
    {"Leg_BL", "Body"},  {"Shin_BL", "Leg_BL"}, {"Leg_BR", "Body"},  {"Shin_BR", "Leg_BR"}};

// Builds in two stages so that the model is already set when FinishBuild wakes the renderer. The
// case of a model that arrives later is tested separately through SetModel.
GameObject* Show(World& world, Model* model) {
  GameObject* obj = world.CreateUnbuilt("Shown");
  obj->AddComponent<ModelRenderer>()->model = model;
  world.FinishBuild(obj);
  return obj;
}

// The folder has a fixed name and is reused from run to run; create_directories accepts one that
// already exists. The result leaves out Models, because callers add it as part of the asset path.
std::string TempDir() {
  const char* env = std::getenv("WK_TEST_TMP");
  const std::string dir = std::string(env ? env : "/tmp") + "/render-models";
  std::filesystem::create_directories(dir + "/Models");
  return dir;
}

}  // namespace

TEST(Model, CharactersFollowTheirBodyPlan) {
  const std::pair<const char*, const std::map<std::string, std::string>*> models[] = {
      {"Models/Keeper.model.json", &kBiped},     {"Models/Customer_A.model.json", &kBiped},
      {"Models/Customer_B.model.json", &kBiped}, {"Models/Customer_C.model.json", &kBiped},
      {"Models/Staff.model.json", &kBiped},      {"Models/Deer.model.json", &kQuadruped},
      {"Models/Rabbit.model.json", &kQuadruped}, {"Models/Elephant.model.json", &kQuadruped},
      {"Models/Tiger.model.json", &kQuadruped}};
  // A fresh world for each model keeps its objects and its asset database apart from those of the
  // model before.
  for (const auto& [path, plan] : models) {
    World world;
    auto& db = world.Service<AssetDatabase>();
    db.SetRoot(kContent);
    Model* model = db.Load<Model>(path);
    ASSERT_NE(model, nullptr) << path;
    GameObject* obj = Show(world, model);
    auto* mr = obj->GetComponent<ModelRenderer>();
    ASSERT_NE(mr->root(), nullptr) << path;
    EXPECT_EQ(mr->root()->gameObject()->name(), "Root");
    // The tree hangs one level below the object that carries the renderer, so moving that object
    // carries the whole model along.
    EXPECT_EQ(mr->root()->parent(), obj->transform());
    for (const auto& [child, parent] : *plan) {
      Transform* t = mr->FindPart(child);
      ASSERT_NE(t, nullptr) << path << " lacks " << child;
      EXPECT_EQ(t->parent()->gameObject()->name(), parent) << path << ": " << child;
    }
  }
}

TEST(Model, PartsBecomeObjectsWithMeshRenderersAndSwingAboutTheirJoint) {
  World world;
  auto& db = world.Service<AssetDatabase>();
  db.SetRoot(kContent);
  Model* model = db.Load<Model>("Models/Keeper.model.json");
  ASSERT_NE(model, nullptr);
  GameObject* obj = Show(world, model);
  auto* mr = obj->GetComponent<ModelRenderer>();

  int shaped = 0;
  // The comparison adds 0 or 1. Parts with shape None are joints or mounts, which must exist in
  // the tree but get no mesh renderer.
  for (const ModelPart& p : model->parts) shaped += p.shape != PrimitiveShape::None;
  EXPECT_EQ(static_cast<int>(mr->renderers().size()), shaped);
  std::vector<MeshRenderer*> live;
  // Counts a second time by walking the object tree, so a renderer that is listed but not
  // attached, or attached but not listed, shows up as a difference.
  obj->GetComponentsInChildren(live);
  EXPECT_EQ(static_cast<int>(live.size()), shaped);
  for (MeshRenderer* r : live) EXPECT_TRUE(r->isActiveAndEnabled());

  // Turning the leg moves the foot but not the hip joint.
  Transform* leg = mr->FindPart("Leg_L");
  Transform* foot = mr->FindPart("Foot_L");
  // These are copies of the positions, so they keep the old values after the leg turns.
  const Vec3 hip = leg->position(), footBefore = foot->position();
  leg->SetLocalEulerAngles({-40, 0, 0});
  EXPECT_NEAR(glm::length(leg->position() - hip), 0.0f, 1e-5f);
  // A negative turn about X swings a hanging limb forward (+Z) and up (+X turns +Y towards +Z).
  EXPECT_GT(foot->position().z, footBefore.z + 0.3f);
  // A foot hanging straight down at distance L from the joint goes forward by L sin 40 = 0.64 L
  // and up by L (1 - cos 40) = 0.23 L. The two limits therefore need an L of about 0.47 or more.
  EXPECT_GT(foot->position().y, footBefore.y + 0.1f);
  // The keeper stands on the ground, facing +Z.
  const MeshRenderer* sole = mr->FindPart("Foot_R")->gameObject()->GetComponent<MeshRenderer>();
  // Position plus centre minus half the height is the underside of the foot's shape. The right
  // foot is measured because the left leg has just been turned.
  EXPECT_NEAR(sole->transform()->position().y + sole->center.y - sole->size.y / 2, 0.0f, 0.05f);
  EXPECT_GT(mr->FindPart("Nose")->position().z, mr->FindPart("Head")->position().z);
}

TEST(Model, CopiesKeepOnePartTreeAndTemplatesBuildOnlyInTheirCopies) {
  World world;
  auto& db = world.Service<AssetDatabase>();
  db.SetRoot(kContent);
  Model* model = db.Load<Model>("Models/Deer.model.json");
  ASSERT_NE(model, nullptr);
  // Looks at direct children only, which is where a built tree puts its Root. Two would mean the
  // model was built twice.
  auto countRoots = [](GameObject* o) {
    int n = 0;
    for (Transform* c : o->transform()->children()) n += c->gameObject()->name() == "Root";
    return n;
  };
  GameObject* shown = Show(world, model);
  // The shown object already has its parts when it is copied, so a copy that both took over the
  // children and built the model again would have two roots.
  GameObject* copy = Instantiate(shown);
  EXPECT_EQ(countRoots(copy), 1);
  EXPECT_NE(copy->GetComponent<ModelRenderer>()->FindPart("Head"), nullptr);
  // The copy needs parts of its own, or posing it would move the original too.
  EXPECT_NE(copy->GetComponent<ModelRenderer>()->FindPart("Head"), shown->GetComponent<ModelRenderer>()->FindPart("Head"));

  // Made in code on a live object: the model arrives after Awake.
  GameObject* live = world.CreateObject("Live");
  live->AddComponent<ModelRenderer>()->SetModel(model);
  EXPECT_EQ(countRoots(live), 1);
  live->GetComponent<ModelRenderer>()->SetModel(model);  // a second call builds nothing more
  EXPECT_EQ(countRoots(live), 1);

  GameObject* tmpl = world.CreateTemplate("DeerTemplate");
  tmpl->AddComponent<ModelRenderer>()->model = model;
  EXPECT_EQ(countRoots(tmpl), 0);
  GameObject* spawned = Instantiate(tmpl);
  EXPECT_EQ(countRoots(spawned), 1);
  // Checked again after spawning, because making the copy must not build parts in the template
  // itself.
  EXPECT_EQ(countRoots(tmpl), 0);
}

TEST(Model, AWholeModelMaterialOverridesAndRestores) {
  World world;
  auto& db = world.Service<AssetDatabase>();
  db.SetRoot(kContent);
  GameObject* obj = Show(world, db.Load<Model>("Models/Tiger.model.json"));
  auto* mr = obj->GetComponent<ModelRenderer>();
  MeshRenderer* body = mr->FindPart("Body")->gameObject()->GetComponent<MeshRenderer>();
  // Taken by value before the override, to compare with once the override is lifted.
  const Color own = body->EffectiveColor();
  Material flash;
  flash.color = Color(1, 0.2f, 0.2f);
  mr->SetMaterial(&flash);
  for (MeshRenderer* r : mr->renderers()) EXPECT_EQ(r->EffectiveColor(), flash.color);
  // Null means no override, so each part returns to its own look. It also drops the pointer to
  // flash, a local of this test.
  mr->SetMaterial(nullptr);
  EXPECT_EQ(body->EffectiveColor(), own);
}

TEST(Model, TheLoaderRejectsMalformedModels) {
  const std::string dir = TempDir();
  // Each text has one mistake, paired with a word the error must contain, so a loader that fails
  // for some other reason does not pass.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"root": {"name": "Root", "colour": "#ffffff"}})", "colour"},
      {R"({"root": {"name": "Root", "children": [{"name": "A"}, {"name": "A"}]}})", "duplicate"},
      {R"({"root": {"name": "Root", "children": [{"shape": "box"}]}})", "name"},
      {R"({"root": {"name": "Root", "shape": "pyramid"}})", "pyramid"},
      {R"({"root": {"name": "Root", "size": [1, 2]}})", "size"},
      {R"({"parts": []})", "parts"},
  };
  int i = 0;
  for (const auto& [text, mentions] : cases) {
    const std::string rel = "Models/Bad" + std::to_string(i++) + ".model.json";
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before it is loaded. Opening it also truncates any file left by an earlier run.
    std::ofstream(dir + "/" + rel) << text;
    World world;
    auto& db = world.Service<AssetDatabase>();
    db.SetRoot(dir);
    try {
      db.LoadAsset(rel);
      // Reached only when no error was thrown. It records the failure without ending the test, so
      // the remaining cases still run.
      ADD_FAILURE() << "loaded: " << text;
    } catch (const ContentError& e) {
      const std::string msg = e.what();
      // The message must name the file as well as the mistake, or an author could not tell which
      // model to mend.
      EXPECT_NE(msg.find(rel), std::string::npos) << msg;
      EXPECT_NE(msg.find(mentions), std::string::npos) << msg;
    }
  }
}

TEST(Model, TheShowcaseLoadsStrictlyAndShowsEveryModel) {
  World world;
  auto& db = world.Service<AssetDatabase>();
  db.SetRoot(kContent);
  db.LoadScene(world, "Showcase");
  std::set<std::string> shown;
  for (GameObject* o : world.objects())
    if (auto* mr = o->GetComponent<ModelRenderer>()) {
      ASSERT_NE(mr->model, nullptr);
      EXPECT_NE(mr->root(), nullptr) << o->name();
      // Collected in the same form as the names built below, Models/ plus the file name, since the
      // two are compared as plain strings.
      shown.insert(mr->model->assetPath());
    }
  // Driven by the folder, so a newly added model fails here until the showcase scene has it. Every
  // entry directly in the folder counts, whatever its extension.
  for (const auto& entry : std::filesystem::directory_iterator(kContent + "/Models")) {
    const std::string rel = "Models/" + entry.path().filename().string();
    EXPECT_TRUE(shown.count(rel)) << rel << " is missing from the showcase";
  }
}
