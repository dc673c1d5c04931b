// The tutorial's markers over locks on the real scene hang just clear of the lock's price tags:
// lower, and the marker reads as over the field behind the pad; into the tags, and it hides
// the price.
#include <gtest/gtest.h>

#include <algorithm>

#include "App/Session.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/MeshRenderer.h"
#include "GamePlay/Locked/Locked_Data_ScriptableObject.h"
#include "GamePlay/Locked/Locked_Handler.h"
#include "GamePlay/Tutorial_Manager/Tutorial_Manager.h"
#include "TestUtil.h"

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
