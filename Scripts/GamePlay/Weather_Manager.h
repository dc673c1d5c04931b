// The weather cycle: each authored state (sun colour, intensity and direction, an effect such as
// rain, a looping sound) holds for a random time within its own range, then blends into the next.
#pragma once

#include <vector>

#include "Engine/Core/Color.h"
#include "GamePlay/Timer_Update.h"

class AudioClip;
class AudioSource;
class Light;
class ParticleSystem;

struct Weather_Data {
  Color Pub_Color{1, 1, 1, 1};
  Vec3 Pub_Rotation{0, 0, 0};
  float Intensity = 1.0f;
  ParticleSystem* Pub_Particle = nullptr;
  Vec2 Pub_Delay{0, 0};  // shortest (x) and longest (y) hold, seconds
  AudioClip* Pub_AudioClip = nullptr;
};

class Weather_Manager : public Timer_Update {
 public:
  // Tween ids: the light blend and the weather sound fade-in.
  static constexpr int kLightBlendId = 5;
  static constexpr int kSoundFadeId = 6;
  static constexpr float kBlendSeconds = 5.0f;
  static constexpr float kSoundDelaySeconds = 1.0f;

  void Start() override;
  void OnDisable() override;
  void Timer_Complete() override;

  void Set_WeatherData(int index);
  // Holds the current weather for a random time in its range.
  void SetTimer();
  void Set_HideObjects(bool value);

  std::vector<Weather_Data> _Weatther_Data_List;
  Light* _Directional_Light = nullptr;
  std::vector<GameObject*> _HideObjects;
  AudioSource* _AudioSource = nullptr;
  float _Speed = 5;
  int _Index = 0;

 private:
  float _Blend = 0;  // shared by the light blend and the sound fade of one change
};
