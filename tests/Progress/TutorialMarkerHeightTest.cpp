// The tutorial's markers over locks on the real scene hang just clear of the lock's price tags:
// lower, and the marker reads as over the field behind the pad; into the tags, and it hides
// the price.
#include <gtest/gtest.h>

#include <algorithm>

#include "App/Session.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Storage/SettingsStore.h"
#include "Engine/UI/RectTransform.h"
#include "GameData/GameData.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GamePlay/Environment Info/Environment_Cash_Counter.h"
#include "GamePlay/Locked/Locked_Data_Info_Panel.h"
#include "GamePlay/Locked/Locked_Data_ScriptableObject.h"
#include "GamePlay/Locked/Locked_Handler.h"
#include "GamePlay/Tutorial_Manager/Tutorial_Manager.h"
#include "GamePlay/Tutorial_Manager/Tutorial_Marker_Pointer.h"
#include "Play/PhoneShots.h"
#include "Static_Events.h"
#include "TestUtil.h"
#include "TutorialScene.h"

namespace {

// The lowest drawn point of a marker above its origin (its parts hang upright or upside down).
float MarkerBottom(GameObject* marker) {
  std::vector<MeshRenderer*> parts;
  marker->GetComponentsInChildren<MeshRenderer>(parts, true);
  float lo = 1e9f;
  for (const MeshRenderer* r : parts) {
    const Mat4 m = r->MeshMatrix();
    lo = std::min(lo, m[3].y - 0.5f * glm::length(Vec3(m[1])));
  }
  return lo - marker->transform()->position().y;
}

}  // namespace

TEST(TutorialMarkerHeightTest, AMarkerOverALockClearsItsTagsAndNoMore) {
  Session session(HeadlessGamePlay(ScratchPath("marker_height.db"), false, 7));
  ASSERT_EQ(session.Start(), 0);
  Input::BeginFrame();
  ASSERT_TRUE(session.StepFrame(1.0f / 60.0f));
  Tutorial_Manager* tutorial = nullptr;
  for (GameObject* o : session.world().objects())
    if ((tutorial = o->GetComponent<Tutorial_Manager>())) break;
  ASSERT_NE(tutorial, nullptr);
  std::vector<std::pair<GameObject*, GameObject*>> tasks;  // target, marker
  for (const Tutorial_Data& step : tutorial->Targets) {
    tasks.emplace_back(step.Target, step.Arrow);
    for (const Tutorial_Stage& stage : step.Stages) tasks.emplace_back(stage.Target, stage.Arrow);
  }
  int locks = 0;
  for (const auto& [target, marker] : tasks) {
    auto* lock = target && marker ? target->GetComponent<Locked_Handler>() : nullptr;
    if (!lock || !lock->_LockedData || lock->_LockedData->Pub_Data.empty()) continue;
    SCOPED_TRACE(target->name());
    ++locks;
    const size_t n = std::min(lock->_LockedData->Pub_Data.size(), lock->_Positions.size());
    ASSERT_GT(n, 0u);
    // The top tag's top, pulsing at 1.1 times its 0.9 m height while the lock is paid.
    const float tagsTop = lock->_Positions[n - 1]->transform()->position().y -
                          target->transform()->position().y + 0.5f * 0.9f * 1.1f;
    const float bottom = MarkerBottom(marker);
    EXPECT_GT(bottom, tagsTop) << "the marker runs into the price tags";
    EXPECT_LT(bottom, tagsTop + 1.5f) << "the marker hangs far over the pad";
  }
  EXPECT_GE(locks, 4);
}

// The lock a task points at is in view but its marker would sit under a panel: the arrow that
// points at it instead must not hide the lock's prices (it stood on them, pointing down).
TEST(TutorialMarkerHeightTest, TheArrowAtALockInViewLeavesItsPricesReadable) {
  TutorialScene scene("arrow_tags.db", 5);
  ASSERT_TRUE(scene.started);
  Session& session = scene.session;
  auto frames = [&](int n) { scene.Frames(n); };
  frames(2);
  Tutorial_Manager* tutorial = scene.tutorial;
  ASSERT_TRUE(tutorial && tutorial->_Pointer && tutorial->_Pointer->_EdgeArrow);
  auto* lock = tutorial->TaskTarget() ? tutorial->TaskTarget()->GetComponent<Locked_Handler>() : nullptr;
  ASSERT_NE(lock, nullptr);
  Transform* keeper = Static_Events::Player.Get_Player()->transform();
  Camera* camera = Camera::main();
  const Vec3 pad = lock->transform()->position();
  int shown = 0;
  Vec3 first(0);
  for (float dx : {-6.0f, -3.0f, 0.0f, 3.0f})
    for (float dz : {-9.0f, -7.0f, -5.0f}) {
      keeper->SetPosition(pad + Vec3(dx, 0.05f, dz));
      frames(60);
      if (!tutorial->_Pointer->EdgeArrowVisible()) continue;
      if (++shown == 1) first = keeper->position();
      const Rect arrow = tutorial->_Pointer->_EdgeArrow->ScreenRect();
      for (Locked_Data_Info_Panel* tag : lock->_UIPanelsList) {
        if (tag->transform()->localScale().x <= 0) continue;
        std::vector<SpriteRenderer*> sprites;
        tag->gameObject()->GetComponentsInChildren(sprites);
        for (const SpriteRenderer* sp : sprites) {
          const Vec3 c = sp->transform()->position();
          const Vec3 r = camera->transform()->right() * (sp->size.x * 0.5f);
          const Vec3 u = camera->transform()->up() * (sp->size.y * 0.5f);
          const Vec3 a = camera->WorldToScreenPoint(c - r - u), b = camera->WorldToScreenPoint(c + r + u);
          const bool apart = std::max(a.x, b.x) <= arrow.x || arrow.x + arrow.width <= std::min(a.x, b.x) ||
                             std::max(a.y, b.y) <= arrow.y || arrow.y + arrow.height <= std::min(a.y, b.y);
          EXPECT_TRUE(apart) << "the arrow covers a price with the keeper at " << dx << ", " << dz;
        }
      }
    }
  EXPECT_GT(shown, 0) << "no place showed the arrow at the lock";
  if (shown == 0) return;
  keeper->SetPosition(first);
  frames(60);
  ShotAtPhoneSizes(session.world(), "WK_TUT_SHOTS", "arrow_at_lock");
}

// The first visitors' notes lie on the ground beside the counter's tall booth: the marker over
// them must read as over the notes (it hung so high that it pointed at the booth behind).
TEST(TutorialMarkerHeightTest, TheMarkerOverTheNotesPointsAtThemNotAtTheBoothBehind) {
  TutorialScene scene("pile_marker.db", 4, [] {
    GameData::Set_Animal(2, 1);  // a rabbit to hand over
  });
  ASSERT_TRUE(scene.started);
  Session& session = scene.session;
  auto frames = [&](int n) { scene.Frames(n); };
  frames(2);
  Tutorial_Manager* tutorial = scene.tutorial;
  ASSERT_TRUE(tutorial && tutorial->_Pointer);
  const Tutorial_Stage* stage = tutorial->CurrentStage();
  ASSERT_TRUE(stage && stage->UntilCounterEmpty) << "the notes are the task";
  GameObject* booth = stage->UntilCounterEmpty->gameObject();
  const Vec3 pile = stage->Target->transform()->position();
  Transform* keeper = Static_Events::Player.Get_Player()->transform();
  keeper->SetPosition(pile + Vec3(-3, 0.05f, -5));  // walking up from the park's gate
  frames(60);
  ASSERT_TRUE(tutorial->_Pointer->MarkerVisible());
  Camera* camera = Camera::main();
  float top = 0;
  std::vector<MeshRenderer*> parts;
  booth->GetComponentsInChildren<MeshRenderer>(parts);
  for (const MeshRenderer* r : parts) top = std::max(top, r->MeshMatrix()[3].y);
  const Rect m = tutorial->_Pointer->MarkerScreenRect();
  const Vec2 tip(m.x + m.width * 0.5f, m.y);
  const Vec3 notes = camera->WorldToScreenPoint(pile);
  const Vec3 roof = camera->WorldToScreenPoint(booth->transform()->position() + Vec3(0, top, 0));
  EXPECT_LT(glm::length(tip - Vec2(notes)), glm::length(tip - Vec2(roof)))
      << "the marker's tip is nearer the booth's roof than the notes";
  ShotAtPhoneSizes(session.world(), "WK_TUT_SHOTS", "pile_marker");
}

// The counter step with the keeper come round the booth, just short of the spot where it serves:
// something on screen still shows where to stand (the marker over the booth hid, as over a keeper
// already there, and left nothing), and it does not cover the keeper.
TEST(TutorialMarkerHeightTest, TheCounterStepShowsWhereToStandToAKeeperBesideTheBooth) {
  TutorialScene scene("counter_step.db", 6);
  ASSERT_TRUE(scene.started);
  Session& session = scene.session;
  auto frames = [&](int n) { scene.Frames(n); };
  frames(2);
  Tutorial_Manager* tutorial = scene.tutorial;
  ASSERT_TRUE(tutorial && tutorial->_Pointer && tutorial->TaskTarget());
  Tutorial_Marker_Pointer* pointer = tutorial->_Pointer;
  const Vec3 spot = tutorial->TaskTarget()->transform()->position();
  Transform* keeper = Static_Events::Player.Get_Player()->transform();
  Camera* camera = Camera::main();
  for (const Vec3 off : {Vec3(-1.4f, 0, 2.5f), Vec3(0, 0, 3), Vec3(-2.5f, 0, 1.5f)}) {
    SCOPED_TRACE(std::to_string(off.x) + ", " + std::to_string(off.z));
    keeper->SetPosition(spot + off + Vec3(0, 0.05f, 0));
    frames(60);
    EXPECT_TRUE(pointer->MarkerVisible() || pointer->EdgeArrowVisible()) << "nothing shows where to stand";
    if (!pointer->MarkerVisible()) continue;
    const Rect m = pointer->MarkerScreenRect();
    const Vec3 head = camera->WorldToScreenPoint(keeper->position() + Vec3(0, pointer->_KeeperHeight, 0));
    const Vec3 feet = camera->WorldToScreenPoint(keeper->position());
    const bool across = m.x < head.x + 20 && head.x - 20 < m.x + m.width;
    EXPECT_FALSE(across && m.y < head.y && feet.y < m.y + m.height) << "the marker covers the keeper";
  }
  ShotAtPhoneSizes(session.world(), "WK_TUT_SHOTS", "counter_step");
}
