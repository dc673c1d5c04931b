// The camera on the real scene keeps the keeper in view: it stays near the middle of the screen
// at full speed, and what stands between the camera and the keeper turns see-through.
#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include "App/Session.h"
#include "App/Window.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/MeshRenderer.h"
#include "GamePlay/Camera/CameraFollow.h"
#include "GamePlay/Character/Character_Movement.h"
#include "GamePlay/Door_System_Manager.h"
#include "PhoneShots.h"
#include "Static_Events.h"
#include "TestUtil.h"

namespace {

struct CameraScene {
  CameraScene() : session(HeadlessGamePlay(ScratchPath("camera.db"), false, 5)) {
    Input::ReleaseAll();
    started = session.Start() == 0;
    if (!started) return;
    Frames(30);
    for (GameObject* o : session.world().objects()) {
      if (auto* m = o->GetComponent<Character_Movement>()) keeper = m->transform();
      if (o->name() == "First_Tree") o->GetComponentsInChildren(tree);
      if (auto* door = o->GetComponent<Door_System_Manager>(); door && o->name() == "Entrance_Gate")
        o->GetComponentsInChildren(gate);
    }
    camera = Camera::main();
  }
  ~CameraScene() { Input::ReleaseAll(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Input::BeginFrame();
      session.StepFrame(1.0f / 60.0f);
    }
  }
  void Put(const Vec3& at) {
    keeper->SetPosition(at);
    Frames(45);
  }
  // With WK_CAMERA_SHOTS set, the moment is kept as pictures at two phone sizes.
  void Shot(const char* name) { ShotAtPhoneSizes(session.world(), "WK_CAMERA_SHOTS", name); }
  Session session;
  bool started = false;
  Transform* keeper = nullptr;
  std::vector<MeshRenderer*> tree, gate;
  Camera* camera = nullptr;
};

// How many of `parts` are drawn see-through now.
int Faded(const std::vector<MeshRenderer*>& parts) {
  int n = 0;
  for (const MeshRenderer* p : parts) n += p->fade < 1.0f;
  return n;
}

}  // namespace

// Running flat out across and along the screen, the keeper's body stays in the middle of it.
TEST(CameraPlayTest, TheKeeperStaysNearTheMiddleOfTheScreenAtFullSpeed) {
  CameraScene scene;
  ASSERT_TRUE(scene.started);
  ASSERT_NE(scene.keeper, nullptr);
  ASSERT_NE(scene.camera, nullptr);
  for (int key : {SDL_SCANCODE_D, SDL_SCANCODE_A, SDL_SCANCODE_W, SDL_SCANCODE_S}) {
    scene.Put(Vec3(0, 0.05f, -10));
    Input::FeedKey(key, true);
    float worst = 0;
    for (int f = 0; f < 90; ++f) {
      scene.Frames(1);
      const Vec2 size = scene.camera->ScreenSize();
      const Vec3 p = scene.camera->WorldToScreenPoint(scene.keeper->position() + Vec3(0, 0.9f, 0));
      worst = std::max({worst, std::abs(p.x / size.x - 0.5f), std::abs(p.y / size.y - 0.5f)});
    }
    Input::FeedKey(key, false);
    EXPECT_LT(worst, 0.07f) << "the keeper strayed " << worst << " of the screen from its middle (key " << key
                            << ")";
  }
}

// A tree or the park gate's roof between the camera and the keeper fades; walking clear brings it
// back.
TEST(CameraPlayTest, WhatHidesTheKeeperFadesAndComesBack) {
  CameraScene scene;
  ASSERT_TRUE(scene.started);
  ASSERT_FALSE(scene.tree.empty());
  ASSERT_FALSE(scene.gate.empty());
  const Vec3 tree = scene.tree.front()->transform()->position();
  scene.Put(tree + Vec3(6, 0.05f, 1.5f));
  EXPECT_EQ(Faded(scene.tree), 0) << "a tree beside the keeper stays as it is";
  scene.Put(tree + Vec3(0, 0.05f, 1.5f));  // just behind it, seen from the camera
  EXPECT_GT(Faded(scene.tree), 0) << "the tree hides the keeper and did not fade";
  for (const MeshRenderer* p : scene.tree) {
    if (p->fade < 1) {
      EXPECT_LT(p->EffectiveColor().a, 0.5f) << "faded parts are drawn see-through";
    }
  }
  scene.Shot("keeper_behind_tree");
  scene.Put(tree + Vec3(6, 0.05f, 1.5f));
  EXPECT_EQ(Faded(scene.tree), 0) << "the tree did not come back";

  scene.Put(Vec3(0, 0.05f, -43.6f));  // inside the park, just behind the gate's beam
  EXPECT_GT(Faded(scene.gate), 0) << "the gate's roof hides the keeper and did not fade";
  EXPECT_LT(Faded(scene.gate), static_cast<int>(scene.gate.size())) << "only what is in the way fades";
  scene.Shot("keeper_behind_gate");
  scene.Put(Vec3(0, 0.05f, -36));
  EXPECT_EQ(Faded(scene.gate), 0);
}

// Sent to look at something else and back (the tutorial does), the camera glides back to the
// keeper instead of jumping, and then keeps close again.
TEST(CameraPlayTest, BackFromAnotherTargetTheCameraGlidesThenKeepsClose) {
  CameraScene scene;
  ASSERT_TRUE(scene.started);
  CameraFollow* follow = Static_Events::Camera_Events.Get_CameraFollow();
  ASSERT_NE(follow, nullptr);
  ASSERT_GT(follow->maxLag, 0.0f);
  scene.Put(Vec3(0, 0.05f, -10));
  GameObject* away = scene.session.world().CreateObject("Somewhere_Else");
  away->transform()->SetPosition(Vec3(20, 0, -10));
  follow->SetTargetAndReturnToDefault(away->transform(), 0.25f);
  Transform* rig = follow->transform();
  float longestStep = 0;
  for (int f = 0; f < 220; ++f) {  // there, the 1.5 s, and back
    const Vec3 before = rig->position();
    scene.Frames(1);
    longestStep = std::max(longestStep, glm::length(rig->position() - before));
  }
  EXPECT_LT(longestStep, 3.0f) << "the camera jumped back to the keeper";
  EXPECT_LT(glm::length(rig->position() - (scene.keeper->position() + follow->offset)),
            follow->maxLag + 1e-3f);
}

// Scenery that comes in later (an area opened, a counter the tutorial brings in builds its model
// when first shown) hides the keeper no more than the rest: it fades too.
TEST(CameraPlayTest, SceneryShownLaterFadesToo) {
  CameraScene scene;
  ASSERT_TRUE(scene.started);
  scene.Put(Vec3(0, 0.05f, -10));
  GameObject* pillar = scene.session.world().CreateObject("Late_Pillar");
  pillar->transform()->SetPosition(Vec3(0, 0, -11.5f));  // just in front of the keeper, seen from the camera
  auto* mesh = pillar->AddComponent<MeshRenderer>();
  mesh->size = Vec3(1.5f, 4, 0.5f);
  mesh->center = Vec3(0, 2, 0);
  scene.Frames(150);
  EXPECT_LT(mesh->fade, 0.5f) << "a pillar put up later hides the keeper and did not fade";
}
