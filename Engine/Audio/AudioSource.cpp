// AudioSource: the source's own voice, its one-shots, and their clean-up.
#include "Engine/Audio/AudioSource.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"

WK_REGISTER(AudioSource, Component) {
  t.Field("clip", &AudioSource::clip);
  t.Field("loop", &AudioSource::loop);
  t.Field("volume", &AudioSource::volume);
  t.Field("pitch", &AudioSource::pitch);
  t.Field("mute", &AudioSource::mute);
  t.Field("playOnAwake", &AudioSource::playOnAwake);
  t.Operation("Play", &AudioSource::Play);
  t.Operation("Stop", &AudioSource::Stop);
}

AudioSystem* AudioSource::System() const {
  World* w = world();
  return w ? &w->Service<AudioSystem>() : nullptr;
}

void AudioSource::Play() {
  AudioSystem* s = System();
  if (!s) return;
  if (mainVoice_) {
    s->Stop(mainVoice_);
    mainVoice_ = 0;
  }
  pendingPlay_ = clip != nullptr;
  if (pendingPlay_ && !registered_) {
    // Played while disabled: Unity-style sources stay silent until enabled.
    pendingPlay_ = false;
  }
}

void AudioSource::StartPending(AudioSystem& s) {
  pendingPlay_ = false;
  if (!clip) return;
  mainClip_ = clip;
  mainLoop_ = loop;
  mainVoice_ = s.Start(this, clip, Gain(1), loop, false, pitch);
  appliedGain_ = Gain(1);
}

void AudioSource::Stop() {
  pendingPlay_ = false;
  AudioSystem* s = System();
  if (!s) return;
  if (mainVoice_) s->Stop(mainVoice_);
  mainVoice_ = 0;
  mainClip_ = nullptr;
  for (OneShot& o : oneShots_) {
    if (o.voice) s->Stop(o.voice);
    o.voice = 0;
  }
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
  if (!oneShot || !registered_) return;
  AudioSystem* s = System();
  if (!s) return;
  // Keep a slot for every one-shot so disabling the source can stop it; reuse finished ones
  // first, and when all are busy the oldest is only forgotten, not cut.
  int slot = -1;
  for (int i = 0; i < kOneShots && slot < 0; ++i)
    if (!s->IsPlaying(oneShots_[static_cast<size_t>(i)].voice)) slot = i;
  if (slot < 0) {
    slot = nextOneShot_;
    nextOneShot_ = (nextOneShot_ + 1) % kOneShots;
  }
  OneShot& o = oneShots_[static_cast<size_t>(slot)];
  o.scale = volumeScale;
  o.voice = s->Start(this, oneShot, Gain(volumeScale), false, true, pitch);
}

bool AudioSource::isPlaying() const {
  if (pendingPlay_) return true;
  const World* w = world();
  const AudioSystem* s = w ? w->FindService<AudioSystem>() : nullptr;
  return s && s->IsPlaying(mainVoice_);
}

void AudioSource::Sync(AudioSystem& s) {
  if (pendingPlay_) StartPending(s);
  if (!mainVoice_) return;
  const bool playing = s.IsPlaying(mainVoice_);
  if (loop != mainLoop_ && playing) {
    // The mixer fixes looping when a sound starts: restart it with the new mode.
    s.Stop(mainVoice_);
    mainLoop_ = loop;
    mainVoice_ = mainClip_ ? s.Start(this, mainClip_, Gain(1), loop, false, pitch) : 0;
    appliedGain_ = Gain(1);
    return;
  }
  if (!playing) {
    mainVoice_ = 0;
    return;
  }
  const float g = Gain(1);
  if (g != appliedGain_) {
    appliedGain_ = g;
    s.SetVolume(mainVoice_, g);
    for (const OneShot& o : oneShots_)
      if (o.voice) s.SetVolume(o.voice, Gain(o.scale));
  }
}

void AudioSource::OnEnable() {
  if (AudioSystem* s = System()) {
    s->AddSource(this);
    registered_ = true;
  }
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (AudioSystem* s = System()) s->RemoveSource(this);
  registered_ = false;
}
