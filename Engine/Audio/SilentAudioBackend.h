// Output for headless runs and tests: plays nothing, but keeps time so that a clip "plays" for
// its length and a loop until stopped.
#pragma once

#include <vector>

#include "Engine/Audio/AudioBackend.h"

class SilentAudioBackend : public AudioBackend {
 public:
  static constexpr int kVoices = 64;  // as many as the mixer gets

  SilentAudioBackend() { voices_.reserve(kVoices); }
  uint32_t Play(const AudioClip* clip, float volume, bool loop) override;
  void Stop(uint32_t voice) override;
  void SetVolume(uint32_t voice, float volume) override;
  bool IsPlaying(uint32_t voice) const override;
  void Update(float dt) override;
  int playingCount() const { return static_cast<int>(voices_.size()); }

 private:
  struct Voice {
    uint32_t id;
    float remaining;
    bool loop;
    float volume;
  };
  std::vector<Voice> voices_;
  uint32_t nextId_ = 1;
};
