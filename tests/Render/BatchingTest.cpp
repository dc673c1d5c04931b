// Many objects of a few shapes draw in a few instanced calls.
#include <gtest/gtest.h>

#include "Engine/Render/Camera.h"
#include "Engine/Render/MeshRenderer.h"
#include "RenderFixture.h"

TEST(Batching, InstancesOfAShapeShareOneDrawCall) {
  ASSERT_TRUE(EnsureOffscreenContext());
  World world;
  GameObject* cam = world.CreateObject("Camera");
  cam->transform()->SetPosition({0, 30, -40});
  cam->transform()->SetEulerAngles({35, 0, 0});
  cam->AddComponent<Camera>();
  const PrimitiveShape shapes[] = {PrimitiveShape::Box, PrimitiveShape::Sphere, PrimitiveShape::Cone};
  int objects = 0;
  for (int x = 0; x < 20; ++x)
    for (int z = 0; z < 15; ++z) {
      GameObject* o = world.CreateObject("Prop");
      o->transform()->SetPosition({x * 2.0f - 20, 0, z * 2.0f});
      auto* mr = o->AddComponent<MeshRenderer>();
      mr->mesh = shapes[(x + z) % 3];
      // Every object its own colour: colour must not split batches.
      mr->color = Color(x / 20.0f, z / 15.0f, 0.5f);
      ++objects;
    }
  RenderImage(world, 270, 480);
  const Renderer::FrameStats& stats = world.Service<Renderer>().stats();
  EXPECT_EQ(stats.instances + stats.culled, objects);
  EXPECT_GT(stats.instances, objects / 2);
  EXPECT_EQ(stats.drawCalls, 3);  // one per shape

  // A see-through colour is drawn after the opaque ones, in a batch of its own.
  world.objects().back()->GetComponent<MeshRenderer>()->color.a = 0.5f;
  RenderImage(world, 270, 480);
  EXPECT_EQ(world.Service<Renderer>().stats().drawCalls, 4);
}

TEST(Batching, ObjectsBehindTheCameraAreCulled) {
  ASSERT_TRUE(EnsureOffscreenContext());
  World world;
  world.CreateObject("Camera")->AddComponent<Camera>();
  for (float z : {5.0f, -5.0f, 500.0f}) {  // ahead, behind, beyond the far plane
    GameObject* o = world.CreateObject("Box");
    o->transform()->SetPosition({0, 0, z});
    o->AddComponent<MeshRenderer>();
  }
  RenderImage(world, 64, 64);
  EXPECT_EQ(world.Service<Renderer>().stats().instances, 1);
  EXPECT_EQ(world.Service<Renderer>().stats().culled, 2);
}
