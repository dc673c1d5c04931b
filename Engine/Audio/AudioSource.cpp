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
  mainVoice_ = s.Start(this, clip, Gain(1), 1.0f, loop, false, pitch);
  appliedGain_ = Gain(1);
}

void AudioSource::Stop() {
  pendingPlay_ = false;
  AudioSystem* s = System();
  if (!s) return;
  s->StopAll(this);
  mainVoice_ = 0;
  mainClip_ = nullptr;
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
  if (!oneShot || !registered_) return;
  AudioSystem* s = System();
  if (!s) return;
  // The system keeps every voice with its source, so disabling the source stops this one too.
  s->Start(this, oneShot, Gain(volumeScale), volumeScale, false, true, pitch);
}

bool AudioSource::isPlaying() const {
  if (pendingPlay_) return true;
  const World* w = world();
  const AudioSystem* s = w ? w->FindService<AudioSystem>() : nullptr;
  return s && s->IsPlaying(mainVoice_);
}

void AudioSource::Sync(AudioSystem& s) {
  if (pendingPlay_) StartPending(s);
  if (mainVoice_) {
    const bool playing = s.IsPlaying(mainVoice_);
    if (loop != mainLoop_ && playing) {
      // The mixer fixes looping when a sound starts: restart it with the new mode.
      s.Stop(mainVoice_);
      mainLoop_ = loop;
      mainVoice_ = mainClip_ ? s.Start(this, mainClip_, Gain(1), 1.0f, loop, false, pitch) : 0;
      appliedGain_ = Gain(1);
      return;
    }
    if (!playing) mainVoice_ = 0;
  }
  // One-shots follow a fade too, also when the source's own sound has ended.
  const float g = Gain(1);
  if (g != appliedGain_) {
    appliedGain_ = g;
    s.Relevel(this, g);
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
