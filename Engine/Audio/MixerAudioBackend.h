// Output through SDL2_mixer: one mixer channel per voice, clips turned into mixer chunks on
// their first play and kept with the clip.
#pragma once

#include <array>

#include "Engine/Audio/AudioBackend.h"

class MixerAudioBackend : public AudioBackend {
 public:
  static constexpr int kChannels = 64;

  // Opens the audio device; false when there is none (the caller falls back to silence).
  bool Open();
  ~MixerAudioBackend() override;

  uint32_t Play(const AudioClip* clip, float volume, bool loop) override;
  void Stop(uint32_t voice) override;
  void SetVolume(uint32_t voice, float volume) override;
  bool IsPlaying(uint32_t voice) const override;

 private:
  int ChannelOf(uint32_t voice) const;

  bool open_ = false;
  std::array<uint32_t, kChannels> channelVoice_{};
  uint32_t serial_ = 1;
};
