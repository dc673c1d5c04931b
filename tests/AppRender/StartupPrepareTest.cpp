// Start-up: while the loading bar fills, a window's renderer builds its shader variants once and
// the loading scene paints and uploads every picture of the game, so the gameplay scene's first
// frame finds them ready; a headless run, which draws nothing, prepares nothing.
#include <gtest/gtest.h>

#include "Engine/Render/RenderTarget.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Storage/SettingsStore.h"
#include "Engine/UI/Sprite.h"
#include "Loading_Scene.h"
#include "TestUtil.h"
#include "UI/UiTestUtil.h"

namespace {

Loading_Scene* StartupPrepare_Loader(World& world) {
  for (GameObject* o : world.objects())
    if (auto* l = o->GetComponent<Loading_Scene>()) return l;
  return nullptr;
}

}  // namespace

TEST(StartupPrepareTest, TheLoadingBarGetsShadersAndPicturesReadyInAWindowOnly) {
  ASSERT_TRUE(EnsureGl());
  SettingsStore store(ScratchPath("startup_prepare.db"));
  SettingsStore::SetCurrent(&store);
  for (const bool window : {true, false}) {
    SCOPED_TRACE(window ? "window" : "headless");
    World world;
    RenderTarget target;
    Renderer* renderer = nullptr;
    if (window) {
      ASSERT_TRUE(target.Create(64, 64));
      target.Bind();
      renderer = &world.Service<Renderer>();
    }
    LoadContentScene(world, "Loading");
    Loading_Scene* loader = StartupPrepare_Loader(world);
    ASSERT_NE(loader, nullptr);
    ASSERT_GE(loader->_Prepare.size(), 20u) << "the game's pictures are listed";
    for (int frame = 0; frame < 50; ++frame) {  // the bar fills in 60
      world.Step(1.0f / 60.0f);
      if (renderer) renderer->Render(world, 64, 64);
    }
    ASSERT_EQ(world.sceneName(), "Loading");
    size_t painted = 0;
    for (const Sprite* s : loader->_Prepare) painted += s && s->texture() && s->texture()->painted();
    if (window) {
      EXPECT_EQ(renderer->preparations(), 1) << "the shaders are built once, not every frame";
      EXPECT_EQ(painted, loader->_Prepare.size());
    } else {
      EXPECT_EQ(painted, 0u) << "a headless run paints nothing it will not draw";
    }
    world.UnloadScene();
    RenderTarget::BindDefault();
  }
  SettingsStore::SetCurrent(nullptr);
}
