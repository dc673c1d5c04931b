// Voice summing, resampling and the peak limiter of the software mix.
#include "Engine/Audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

VoiceMixer::VoiceMixer(int deviceRate, int channels)
    : deviceRate_(std::max(deviceRate, 1)),
      channels_(std::clamp(channels, 1, 8)),
      // Per-frame recovery factor: the gain closes ~63% of its gap to 1 each release time.
      release_(1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(std::max(deviceRate, 1))))) {}

int VoiceMixer::Slot(uint32_t voice) const {
  if (!voice) return -1;
  const int slot = static_cast<int>(voice % kVoices);
  return voices_[static_cast<size_t>(slot)].id == voice ? slot : -1;
}

uint32_t VoiceMixer::Play(const int16_t* samples, size_t count, int rate, float volume, bool loop) {
  if (!samples || !count || rate <= 0) return 0;
  for (int slot = 0; slot < kVoices; ++slot) {
    Voice& v = voices_[static_cast<size_t>(slot)];
    if (v.id) continue;
    v.samples = samples;
    v.count = count;
    v.pos = 0;
    v.step = static_cast<double>(rate) / deviceRate_;
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    v.loop = loop;
    // Ids step by the voice count so that id % kVoices names the slot and no id repeats.
    v.id = static_cast<uint32_t>(slot) + kVoices * serial_++;
    return v.id;
  }
  return 0;
}

void VoiceMixer::Stop(uint32_t voice) {
  const int slot = Slot(voice);
  if (slot >= 0) voices_[static_cast<size_t>(slot)] = Voice{};
}

void VoiceMixer::SetVolume(uint32_t voice, float volume) {
  const int slot = Slot(voice);
  if (slot >= 0) voices_[static_cast<size_t>(slot)].volume = std::clamp(volume, 0.0f, 1.0f);
}

bool VoiceMixer::IsPlaying(uint32_t voice) const {
  return Slot(voice) >= 0;
}

void VoiceMixer::StopClip(const int16_t* samples) {
  for (Voice& v : voices_)
    if (v.id && v.samples == samples) v = Voice{};
}

void VoiceMixer::Render(int16_t* out, int frames) {
  constexpr float kScale = 1.0f / 32768.0f;
  for (int f = 0; f < frames; ++f) {
    float sum = 0;
    for (Voice& v : voices_) {
      if (!v.id) continue;
      // Linear interpolation between the two source samples around the play position.
      const size_t i = static_cast<size_t>(v.pos);
      const float frac = static_cast<float>(v.pos - static_cast<double>(i));
      const float a = v.samples[i];
      const size_t j = i + 1 < v.count ? i + 1 : (v.loop ? 0 : i);
      const float b = v.samples[j];
      sum += (a + (b - a) * frac) * kScale * v.volume;
      v.pos += v.step;
      if (v.pos >= static_cast<double>(v.count)) {
        if (v.loop)
          v.pos = std::fmod(v.pos, static_cast<double>(v.count));
        else
          v = Voice{};
      }
    }
    float s = sum * kHeadroom;
    // Instant attack: the gain drops at once to what keeps this frame under the ceiling, then
    // recovers smoothly, so no sample ever reaches full scale.
    const float peak = std::fabs(s);
    const float need = peak > kCeiling ? kCeiling / peak : 1.0f;
    if (need < gain_)
      gain_ = need;
    else
      gain_ += (std::min(need, 1.0f) - gain_) * release_;
    s *= gain_;
    const int16_t q = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    for (int c = 0; c < channels_; ++c) *out++ = q;
  }
}
