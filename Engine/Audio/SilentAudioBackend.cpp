// Silent voices with a clock.
#include "Engine/Audio/SilentAudioBackend.h"

#include <algorithm>

#include "Engine/Audio/AudioClip.h"

// Imitates a device by giving each voice a countdown: Play sets it to the clip's length, Update
// subtracts dt and drops voices that reach zero, and loops stay until stopped. A voice counts as
// playing exactly while it is in the list. Play returns 0, which is no voice, for a null clip or
// when 64 voices are held.
uint32_t SilentAudioBackend::Play(const AudioClip* clip, float volume, bool loop) {
  if (!clip || static_cast<int>(voices_.size()) >= kVoices) return 0;
  const uint32_t id = nextId_++;
  voices_.push_back({id, clip->length(), loop, volume});
  return id;
}

void SilentAudioBackend::Stop(uint32_t voice) {
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; }),
                voices_.end());
}

void SilentAudioBackend::SetVolume(uint32_t voice, float volume) {
  for (Voice& v : voices_)
    if (v.id == voice) v.volume = volume;
}

bool SilentAudioBackend::IsPlaying(uint32_t voice) const {
  return voice && std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
}

void SilentAudioBackend::Update(float dt) {
  for (Voice& v : voices_)
    if (!v.loop) v.remaining -= dt;
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop && v.remaining <= 0; }),
                voices_.end());
}
