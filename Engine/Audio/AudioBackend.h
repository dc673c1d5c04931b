// What the audio system needs from a sound output: start, stop and re-level voices.
// A voice id is never reused, so a stale id can only miss, never hit another sound.
#pragma once

#include <cstdint>

class AudioClip;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts `clip`; returns its voice id, or 0 when it cannot play (no free voice).
  virtual uint32_t Play(const AudioClip* clip, float volume, bool loop) = 0;
  virtual void Stop(uint32_t voice) = 0;
  virtual void SetVolume(uint32_t voice, float volume) = 0;
  virtual bool IsPlaying(uint32_t voice) const = 0;
  // Once per frame, with the unscaled frame time.
  virtual void Update(float /*dt*/) {}
};
