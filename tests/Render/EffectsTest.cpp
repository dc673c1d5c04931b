// Particle systems and trails as the game drives them: play, stop, emission switch, bursts, clear.
#include <gtest/gtest.h>

#include "Engine/Core/World.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Render/TrailRenderer.h"

namespace {

ParticleSystem* MakeSystem(World& world, int burst, float rate, bool playOnAwake) {
  GameObject* obj = world.CreateUnbuilt("Effect");
  auto* ps = obj->AddComponent<ParticleSystem>();
  ps->burstCount = burst;
  ps->rateOverTime = rate;
  ps->playOnAwake = playOnAwake;
  ps->startLifetime = 0.5f;
  ps->maxParticles = 100;
  world.FinishBuild(obj);
  return ps;
}

void StepFor(World& world, float seconds) {
  for (float t = 0; t < seconds; t += 1.0f / 60) world.Step(1.0f / 60);
}

}  // namespace

TEST(ParticleSystem, BurstsEmissionAndStop) {
  World world;
  ParticleSystem* ps = MakeSystem(world, 12, 0, false);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 12);  // the burst comes at once
  StepFor(world, 0.7f);
  EXPECT_EQ(ps->particleCount(), 0);  // and is gone after its lifetime (0.5 s +- 20%)

  ParticleSystem* stream = MakeSystem(world, 0, 60, true);
  StepFor(world, 0.3f);
  EXPECT_TRUE(stream->isPlaying());
  EXPECT_NEAR(stream->particleCount(), 18, 3);
  stream->SetEmissionEnabled(false);
  StepFor(world, 0.7f);
  EXPECT_EQ(stream->particleCount(), 0);
  EXPECT_TRUE(stream->isPlaying());  // playing, just not emitting
  stream->SetEmissionEnabled(true);
  StepFor(world, 0.2f);
  EXPECT_GT(stream->particleCount(), 5);
  stream->Stop();
  const int before = stream->particleCount();
  world.Step(1.0f / 60);
  EXPECT_LE(stream->particleCount(), before);  // no new ones after Stop
  stream->Clear();
  EXPECT_EQ(stream->particleCount(), 0);
}

TEST(ParticleSystem, ParticlesLeaveAlongTheObjectsUpAxisAndReplayOnActivation) {
  World world;
  ParticleSystem* ps = MakeSystem(world, 20, 0, true);
  ps->startSpeed = 5;
  ps->spreadAngle = 10;
  ps->transform()->SetEulerAngles({90, 0, 0});  // up axis turned to +Z
  ps->Clear();
  ps->Play();
  world.Step(0.1f);
  for (const auto& p : ps->particles()) EXPECT_GT(p.position.z, 0.3f);
  ps->gameObject()->SetActive(false);
  ps->Clear();
  ps->gameObject()->SetActive(true);  // play-on-awake systems restart on activation
  EXPECT_EQ(ps->particleCount(), 20);
}

TEST(TrailRenderer, RecordsMovementFadesAndClears) {
  World world;
  GameObject* dart = world.CreateObject("Dart");
  auto* trail = dart->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  trail->minVertexDistance = 0.1f;
  for (int i = 0; i < 10; ++i) {
    dart->transform()->SetPosition({0, 0, i * 0.5f});
    world.Step(1.0f / 60);
  }
  EXPECT_EQ(trail->pointCount(), 10);
  world.Step(1.0f / 60);  // standing still adds nothing
  EXPECT_EQ(trail->pointCount(), 10);
  StepFor(world, 0.6f);
  EXPECT_LE(trail->pointCount(), 1);  // old points fade out
  trail->Clear();
  EXPECT_EQ(trail->pointCount(), 0);
}
