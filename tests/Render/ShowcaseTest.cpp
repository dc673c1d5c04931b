// The showcase scene renders every model in a handful of draw calls.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Engine/Reflect/Content.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/ModelRenderer.h"
#include "RenderFixture.h"

TEST(Showcase, RendersEveryModelInFewDrawCalls) {
  ASSERT_TRUE(EnsureOffscreenContext());
  World world;
  auto& db = world.Service<AssetDatabase>();
  db.SetRoot(std::string(WK_SOURCE_DIR) + "/Content");
  db.LoadScene(world, "Showcase");
  world.Step(1.0f / 60);
  const RenderedImage img = RenderImage(world, 540, 960);
  const Renderer::FrameStats& stats = world.Service<Renderer>().stats();

  int parts = 0, models = 0;
  for (GameObject* o : world.objects())
    if (auto* mr = o->GetComponent<ModelRenderer>()) {
      parts += static_cast<int>(mr->renderers().size());
      ++models;
    }
  EXPECT_GT(models, 20);
  EXPECT_GE(stats.instances + stats.culled, parts);
  EXPECT_LE(stats.drawCalls, 10);  // shapes, shadows, see-through

  // Every model stands inside the picture, in front of the camera.
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  for (GameObject* o : world.objects())
    if (o->GetComponent<ModelRenderer>()) {
      const Vec3 s = cam->WorldToScreenPoint(o->transform()->position());
      EXPECT_TRUE(s.z > 0 && s.x > 0 && s.x < 540 && s.y > 0 && s.y < 960) << o->name();
    }

  // A model is drawn where the camera says it is: the keeper's chest is not grass or sky.
  const Vec3 chest = cam->WorldToScreenPoint(
      world.Find("keeper")->GetComponent<ModelRenderer>()->FindPart("Chest")->position() + Vec3(0, 0.12f, 0));
  const uint8_t* p = img.At(static_cast<int>(chest.x), static_cast<int>(chest.y));
  const uint8_t* sky = img.At(270, 955);
  EXPECT_FALSE(std::abs(p[0] - sky[0]) < 8 && std::abs(p[1] - sky[1]) < 8 && std::abs(p[2] - sky[2]) < 8);
  EXPECT_GT(p[0], p[2]);  // khaki shirt: more red than blue

  const char* tmp = std::getenv("WK_TEST_TMP");
  EXPECT_TRUE(WritePng(std::string(tmp ? tmp : "/tmp") + "/showcase.png", img.width, img.height, img.rgba));
}
