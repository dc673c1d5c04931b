// World-space labels of the real scene as the follow camera sees them: a lock's price tags
// read icon then amount with the icon over its backing and stacked tags clear of each other,
// cage signs read icon then count, and upgrade buttons show name, icon and price top to
// bottom with their base behind. The park's cages stand turned round, which once mirrored
// their labels and hid the icons behind the backings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Core/World.h"
#include "Engine/Reflect/Content.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Render/TextMesh.h"
#include "Engine/Storage/SettingsStore.h"
#include "GamePlay/Locked/Locked_Data_Info_Panel.h"
#include "GamePlay/Locked/Locked_Handler.h"
#include "GamePlay/UI/Upgrade/UpgradeHandler.h"
#include "GamePlay/UI/Upgrade/Upgrade_Panel_Button_Info.h"
#include "TestUtil.h"

namespace {

// The camera's axes in world space: right and up across the screen, forward into it.
struct WorldLabel_View {
  Vec3 right, up, forward;
  float X(const Vec3& p) const { return glm::dot(p, right); }
  float Y(const Vec3& p) const { return glm::dot(p, up); }
  float Depth(const Vec3& p) const { return glm::dot(p, forward); }
};

Vec3 WorldLabel_At(const Component* c) {
  return c->transform()->position();
}

void WorldLabel_ActivateUp(GameObject* o) {
  for (Transform* t = o->transform(); t; t = t->parent()) t->gameObject()->SetActive(true);
}

}  // namespace

TEST(WorldLabelLayoutTest, TagsSignsAndBoardsReadTheSameInEveryCage) {
  SettingsStore store(ScratchPath("world_labels.db"));
  SettingsStore::SetCurrent(&store);
  {
    World world;
    LoadContentScene(world, "GamePlay");
    StepFrames(world, 2);
    // Everything a player meets later: gated areas, cages and boards shown on demand.
    std::vector<GameObject*> wanted;
    for (GameObject* o : world.objects())
      if (o->GetComponent<Locked_Handler>() || o->GetComponent<UpgradeHandler>() || o->name() == "Sign")
        wanted.push_back(o);
    for (GameObject* o : wanted) WorldLabel_ActivateUp(o);
    StepFrames(world, 5);

    const Transform* cam = world.Find("Main Camera")->transform();
    const Quat r = cam->rotation();
    const WorldLabel_View view{r * Vec3(1, 0, 0), r * Vec3(0, 1, 0), r * Vec3(0, 0, 1)};

    int tags = 0, signs = 0, buttons = 0;
    for (GameObject* o : wanted) {
      SCOPED_TRACE(
          o->name() + " under " +
          (o->transform()->parent() ? o->transform()->parent()->gameObject()->name() : std::string("-")));
      if (auto* lock = o->GetComponent<Locked_Handler>()) {
        const auto& panels = lock->_UIPanelsList;
        for (size_t i = 0; i < panels.size(); ++i) {
          const Locked_Data_Info_Panel* p = panels[i];
          const SpriteRenderer* back =
              p->gameObject()->transform()->Find("Back")->gameObject()->GetComponent<SpriteRenderer>();
          ASSERT_NE(back, nullptr);
          EXPECT_LT(view.X(WorldLabel_At(p->Pub_Image)), view.X(WorldLabel_At(p->Pub_CurrenctText)))
              << "tag " << i << ": the icon stands left of the amount";
          EXPECT_LT(view.Depth(WorldLabel_At(p->Pub_Image)), view.Depth(WorldLabel_At(back)))
              << "tag " << i << ": the icon is drawn over its backing";
          for (size_t j = 0; j < i; ++j) {
            const Vec3 d = WorldLabel_At(p) - WorldLabel_At(panels[j]);
            const bool apart = std::fabs(view.Y(d)) >= back->size.y || std::fabs(view.X(d)) >= back->size.x;
            EXPECT_TRUE(apart) << "tags " << j << " and " << i << " overlap on screen (" << view.X(d) << ", "
                               << view.Y(d) << ")";
          }
          ++tags;
        }
      } else if (auto* board = o->GetComponent<UpgradeHandler>()) {
        const auto& list = board->Buttons();
        for (size_t i = 0; i < list.size(); ++i) {
          const Upgrade_Panel_Button_Info* b = list[i];
          ASSERT_TRUE(b->Upgrade_Name_Text && b->Button_Icon && b->buttonPriceText && b->_Base_Icon &&
                      b->button);
          EXPECT_GT(view.Y(WorldLabel_At(b->Upgrade_Name_Text)), view.Y(WorldLabel_At(b->Button_Icon)));
          EXPECT_GT(view.Y(WorldLabel_At(b->Button_Icon)), view.Y(WorldLabel_At(b->buttonPriceText)));
          EXPECT_LT(view.Depth(WorldLabel_At(b->Button_Icon)), view.Depth(WorldLabel_At(b->_Base_Icon)))
              << "button " << i << ": the icon is drawn over the base";
          EXPECT_LT(view.Depth(WorldLabel_At(b->button)), view.Depth(WorldLabel_At(b->_Base_Icon)))
              << "button " << i << ": the price face is drawn over the base";
          if (i > 0) {
            EXPECT_GT(view.X(WorldLabel_At(b)), view.X(WorldLabel_At(list[i - 1])))
                << "buttons run left to right in board order";
          }
          ++buttons;
        }
      } else {
        const Transform* icon = o->transform()->Find("Icon");
        const Transform* count = o->transform()->Find("Count");
        if (!icon || !count) continue;
        EXPECT_LT(view.X(icon->position()), view.X(count->position()))
            << "the sign's icon stands left of its count";
        ++signs;
      }
    }
    EXPECT_GE(tags, 10);
    EXPECT_GE(signs, 4);
    EXPECT_GE(buttons, 7);
    world.UnloadScene();
  }
  SettingsStore::SetCurrent(nullptr);
}
