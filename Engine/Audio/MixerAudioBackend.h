// Output through SDL2_mixer's device: the mixer opens the device and calls back for sound; the
// voices themselves are summed by a VoiceMixer (headroom and a limiter) rather than by the
// mixer's channels, which add with hard clipping.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "Engine/Audio/AudioBackend.h"
#include "Engine/Audio/VoiceMixer.h"

class MixerAudioBackend : public AudioBackend {
 public:
  static constexpr int kChannels = VoiceMixer::kVoices;

  // Opens the audio device; false when there is none (the caller falls back to silence).
  bool Open();
  ~MixerAudioBackend() override;

  uint32_t Play(const AudioClip* clip, float volume, bool loop) override;
  void Stop(uint32_t voice) override;
  void SetVolume(uint32_t voice, float volume) override;
  bool IsPlaying(uint32_t voice) const override;

  // What a played clip keeps of this backend, so that a clip freed while it sounds stops first.
  struct ClipLink {
    MixerAudioBackend* owner = nullptr;
    const int16_t* samples = nullptr;
  };

 private:
  static void Fill(void* self, uint8_t* stream, int bytes);
  void Forget(ClipLink* link);
  static void FreeLink(void* link);

  bool open_ = false;
  int channels_ = 2;
  std::unique_ptr<VoiceMixer> mix_;
  mutable std::mutex lock_;
  std::vector<ClipLink*> links_;
};
