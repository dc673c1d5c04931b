// A sound emitter on an object. Play() starts `clip` as the source's own sound (replacing what
// it played before, looping when `loop` is set); PlayOneShot() adds a sound on top of whatever
// plays, without touching it. Changes to `volume`, `mute` and `loop` reach playing sounds within
// the frame, so tweens can fade a source. Everything stops when the source is disabled, its
// object deactivated or destroyed: its own sound and every one-shot, however many overlap.
//
// Play() takes effect in the audio pass at the end of the frame's update (isPlaying is true at
// once), so "play, then set loop" in one frame starts a loop. A missing clip plays nothing.
#pragma once

#include <cstdint>

#include "Engine/Core/Component.h"

class AudioClip;
class AudioSystem;

class AudioSource : public Component {
 public:
  // Authored.
  AudioClip* clip = nullptr;
  bool loop = false;
  float volume = 1.0f;
  float pitch = 1.0f;  // recorded; the mixer plays every clip at its own pitch
  bool mute = false;
  bool playOnAwake = true;  // plays `clip` each time the source is enabled

  void Play();
  void Stop();
  void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;

  AudioSystem* System() const;
  float Gain(float scale) const { return mute ? 0.0f : volume * scale; }
  void StartPending(AudioSystem& s);  // the audio pass starts a requested Play()
  void Sync(AudioSystem& s);          // pushes volume and loop changes to playing voices

  uint32_t mainVoice_ = 0;
  const AudioClip* mainClip_ = nullptr;
  bool mainLoop_ = false;
  bool pendingPlay_ = false;
  float appliedGain_ = -1;
  bool registered_ = false;
};
