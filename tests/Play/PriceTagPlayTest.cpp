// A lock's floating price tags on the real scene never cover the keeper: standing on a locked
// cage's pad or in its gap, the keeper's body stays clear of every tag on screen, and the tags
// come back down once the keeper walks away.
#include <gtest/gtest.h>

#include <algorithm>

#include "App/Session.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Storage/SettingsStore.h"
#include "GameData/GameData.h"
#include "GamePlay/Character/Character_Movement.h"
#include "GamePlay/Locked/Locked_Data_Info_Panel.h"
#include "GamePlay/Locked/Locked_Handler.h"
#include "PhoneShots.h"
#include "TestUtil.h"

namespace {

struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  void Add(const Vec3& p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  // How far the two overlap on screen, in pixels (0: apart).
  float Overlap(const Box& o) const {
    return std::max(0.0f, std::min({x1, o.x1}) - std::max({x0, o.x0})) > 0
               ? std::max(0.0f, std::min(y1, o.y1) - std::max(y0, o.y0))
               : 0.0f;
  }
};

}  // namespace

TEST(PriceTagPlayTest, ALocksTagsNeverCoverTheKeeperAtItsPadOrGap) {
  const std::string save = ScratchPath("price_tags.db");
  {
    SettingsStore store(save);  // past the tutorial: every cage of the park is up
    SettingsStore::SetCurrent(&store);
    GameData::Set_Tutorial(8);
    SettingsStore::SetCurrent(nullptr);
  }
  Session session(HeadlessGamePlay(save, false, 5));
  Input::ReleaseAll();
  ASSERT_EQ(session.Start(), 0);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      Input::BeginFrame();
      session.StepFrame(1.0f / 60.0f);
    }
  };
  frames(30);
  Transform* keeper = nullptr;
  std::vector<Locked_Handler*> cageLocks;
  for (GameObject* o : session.world().objects()) {
    if (auto* m = o->GetComponent<Character_Movement>()) keeper = m->transform();
    if (auto* l = o->GetComponent<Locked_Handler>(); l && o->name().find("Cage") != std::string::npos)
      cageLocks.push_back(l);
  }
  ASSERT_NE(keeper, nullptr);
  ASSERT_FALSE(cageLocks.empty());
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  auto keeperBox = [&] {
    Box b;
    const Vec3 right = camera->transform()->right() * 0.5f;
    for (float h : {0.0f, 2.0f})
      for (float s : {-1.0f, 1.0f})
        b.Add(camera->WorldToScreenPoint(keeper->position() + Vec3(0, h, 0) + right * s));
    return b;
  };
  // Every drawn sprite of the lock's tags (back plate and icon), as it faces the camera.
  auto deepest = [&](Locked_Handler* lock) {
    float worst = 0;
    const Box k = keeperBox();
    for (Locked_Data_Info_Panel* tag : lock->_UIPanelsList) {
      if (!tag->gameObject()->activeInHierarchy() || tag->transform()->localScale().x <= 0) continue;
      std::vector<SpriteRenderer*> sprites;
      tag->gameObject()->GetComponentsInChildren(sprites);
      for (SpriteRenderer* s : sprites) {
        Box b;
        const Vec3 c = s->transform()->position();
        const Vec3 r = camera->transform()->right() * (s->size.x * 0.5f);
        const Vec3 u = camera->transform()->up() * (s->size.y * 0.5f);
        for (float i : {-1.0f, 1.0f})
          for (float j : {-1.0f, 1.0f}) b.Add(camera->WorldToScreenPoint(c + r * i + u * j));
        worst = std::max(worst, b.Overlap(k));
      }
    }
    return worst;
  };
  for (Locked_Handler* lock : cageLocks) {
    if (!lock->IsLocked() || lock->_UIPanelsList.empty()) continue;
    SCOPED_TRACE(lock->gameObject()->name());
    const Vec3 pad = lock->transform()->position();
    const float restY = lock->_UIPanelsList.front()->transform()->position().y;
    // On the pad's middle, at its far edge, and further on into the cage's gap.
    for (float along : {0.0f, 1.0f, 2.0f, 3.0f}) {
      keeper->SetPosition(Vec3(pad.x, 0.05f, pad.z + along));
      frames(60);
      EXPECT_EQ(deepest(lock), 0.0f) << "the tags cover the keeper " << along
                                     << " m past the pad's middle by " << deepest(lock);
      if (along == 1.0f)
        ShotAtPhoneSizes(session.world(), "WK_TAG_SHOTS", "tags_" + lock->gameObject()->name());
    }
    keeper->SetPosition(Vec3(pad.x + 12, 0.05f, pad.z - 8));
    frames(90);
    EXPECT_NEAR(lock->_UIPanelsList.front()->transform()->position().y, restY, 0.01f)
        << "the tags settle back once the keeper is away";
  }
}
