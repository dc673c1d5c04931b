// Weather_Manager: hold, then blend light, effect and sound into the next state.
#include "GamePlay/Weather_Manager.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Tween/Tween.h"

// Cycles through a list of weather states. Start applies the state at _Index and sets a random
// hold; when the timer completes, the index moves on, the next state is applied and a new hold is
// set. Set_WeatherData runs three tweens for a change: light colour and intensity, sound, and sun
// rotation. The first two share _Blend, and a new change pauses the tweens of the one before it.
WK_REGISTER(Weather_Data, void) {
  t.Field("Pub_Color", &Weather_Data::Pub_Color);
  t.Field("Pub_Rotation", &Weather_Data::Pub_Rotation);
  t.Field("Intensity", &Weather_Data::Intensity);
  t.Field("Pub_Particle", &Weather_Data::Pub_Particle);
  t.Field("Pub_Delay", &Weather_Data::Pub_Delay);
  t.Field("Pub_AudioClip", &Weather_Data::Pub_AudioClip);
}

WK_REGISTER(Weather_Manager, Timer_Update) {
  t.Field("_Weatther_Data_List", &Weather_Manager::_Weatther_Data_List);
  t.Field("_Directional_Light", &Weather_Manager::_Directional_Light);
  t.Field("_HideObjects", &Weather_Manager::_HideObjects);
  t.Field("_AudioSource", &Weather_Manager::_AudioSource);
  t.Field("_Speed", &Weather_Manager::_Speed);
  t.Field("_Index", &Weather_Manager::_Index);
}

void Weather_Manager::Start() {
  if (_Weatther_Data_List.empty()) return;
  Set_WeatherData(_Index);
  SetTimer();
}

void Weather_Manager::OnDisable() {
  // The tween callbacks capture this component and write to its light and audio source, so they
  // are paused with it. The sun's rotation has no id and is found by its transform.
  Tween::PauseById(kLightBlendId);
  Tween::PauseById(kSoundFadeId);
  if (_Directional_Light) Tween::Pause(_Directional_Light->transform());
}

void Weather_Manager::SetTimer() {
  if (_Weatther_Data_List.empty()) return;
  // _Index must lie inside the list, as it is not checked here. A Pub_Delay of (10, 20) gives a
  // hold between 10 and 20 seconds.
  const Vec2 d = _Weatther_Data_List[static_cast<size_t>(_Index)].Pub_Delay;
  // The qualified name is needed because this class's own SetTimer hides the base one that takes a
  // duration.
  Timer_Update::SetTimer(Random::Range(d.x, d.y));
}

void Weather_Manager::Timer_Complete() {
  if (_Weatther_Data_List.empty()) return;
  // The index wraps after the last state: with 3 states, 2 becomes (2 + 1) % 3 = 0. It must change
  // before the two calls below, since SetTimer takes the hold range from it.
  _Index = (_Index + 1) % static_cast<int>(_Weatther_Data_List.size());
  Set_WeatherData(_Index);
  SetTimer();
}

void Weather_Manager::Set_HideObjects(bool value) {
  for (GameObject* o : _HideObjects)
    if (o) o->SetActive(value);
}

void Weather_Manager::Set_WeatherData(int index) {
  if (index < 0 || static_cast<size_t>(index) >= _Weatther_Data_List.size()) return;
  Set_HideObjects(false);
  // Effects of all states are stopped, the next one's included; that one is played again when the
  // sound tween starts.
  for (const Weather_Data& w : _Weatther_Data_List)
    if (w.Pub_Particle) w.Pub_Particle->Stop();
  // The callbacks keep this pointer into the vector, so the list must not be resized or
  // reallocated while a change is running, about 6 seconds with the sound delay.
  const Weather_Data* next = &_Weatther_Data_List[static_cast<size_t>(index)];
  _Blend = 0;

  Tween::PauseById(kLightBlendId);
  Tween::Float(0.0f, 1.0f, kBlendSeconds,
               [this, next](float v) {
                 _Blend = v;
                 const float t = v < 0 ? 0.0f : (v > 1 ? 1.0f : v);
                 if (_Directional_Light) {
                   Light& l = *_Directional_Light;
                   // Each step moves from the current value, not from the value at the start, by
                   // the fraction t of what is left. Going from intensity 1 to 2, steps at t = 0.1
                   // and 0.2 give 1.1 and then 1.1 + 0.9 * 0.2 = 1.28. At t = 1 the target is met.
                   l.color = Color(l.color.r + (next->Pub_Color.r - l.color.r) * t,
                                   l.color.g + (next->Pub_Color.g - l.color.g) * t,
                                   l.color.b + (next->Pub_Color.b - l.color.b) * t,
                                   l.color.a + (next->Pub_Color.a - l.color.a) * t);
                   l.intensity += (next->Intensity - l.intensity) * t;
                 }
                 // Only a state without a clip lowers the volume here, to 0.75 at v = 0.25;
                 // otherwise the volume belongs to the sound tween below.
                 if (!next->Pub_AudioClip && _AudioSource) _AudioSource->volume = 1.0f - v;
               })
      .SetEase(Ease::InOutQuad)
      .SetId(kLightBlendId);

  Tween::PauseById(kSoundFadeId);
  Tween::To(
      this, [this] { return _Blend; },
      [this, next](float v) {
        _Blend = v;
        if (next->Pub_AudioClip && _AudioSource) _AudioSource->volume = v;
      },
      1.0f, kBlendSeconds)
      .SetDelay(kSoundDelaySeconds)
      .SetEase(Ease::InOutQuad)
      .SetId(kSoundFadeId)
      .OnStart([this, next] {
        // The clip is swapped only once the delay has passed, so the former one stays on the
        // source until then. The effect starts at the same moment, even for a state without sound.
        if (next->Pub_AudioClip && _AudioSource) {
          _AudioSource->clip = next->Pub_AudioClip;
          _AudioSource->Play();
          _AudioSource->loop = true;
        }
        if (next->Pub_Particle) next->Pub_Particle->Play();
      });

  if (_Directional_Light) {
    Transform* sun = _Directional_Light->transform();
    // An unfinished turn from the previous change would otherwise compete with the new one for the
    // same transform.
    Tween::Pause(sun);
    Tween::DORotate(sun, next->Pub_Rotation, kBlendSeconds, RotateMode::Fast).SetEase(Ease::InOutQuad);
  }
}
