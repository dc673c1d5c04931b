// The software mix behind the mixer backend: up to kVoices mono clips summed in float, scaled
// by a fixed headroom gain and run through a peak limiter, so a burst of overlapping sounds
// (a payment's coins on top of harvest strikes) is turned down instead of clipping.
//
//   VoiceMixer mix(44100, 2);
//   uint32_t id = mix.Play(samples, count, 22050, 0.8f, false);
//   mix.Render(out, frames);  // from the audio callback, under the caller's lock
//
// The class itself takes no locks: the backend holds one around every call.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class VoiceMixer {
 public:
  static constexpr int kVoices = 64;
  // Share of full scale a single voice at volume 1 reaches: room for a few to overlap before
  // the limiter has to act.
  static constexpr float kHeadroom = 0.5f;
  // Output peaks are held at or below this (about -1 dBFS).
  static constexpr float kCeiling = 0.89f;
  // Time for the limiter to give back gain after a peak.
  static constexpr float kReleaseSeconds = 0.25f;

  VoiceMixer(int deviceRate, int channels);

  // Starts a voice over `samples` (16-bit mono at `rate`); returns its id, 0 when every voice
  // is busy or the clip is empty. The samples must outlive the voice (see StopClip).
  uint32_t Play(const int16_t* samples, size_t count, int rate, float volume, bool loop);
  void Stop(uint32_t voice);
  void SetVolume(uint32_t voice, float volume);
  bool IsPlaying(uint32_t voice) const;
  // Stops every voice playing `samples` (the clip is going away).
  void StopClip(const int16_t* samples);

  // Writes `frames` interleaved frames of the device's channel count.
  void Render(int16_t* out, int frames);
  // The limiter's gain now: 1 when nothing has been turned down.
  float limiterGain() const { return gain_; }

 private:
  struct Voice {
    const int16_t* samples = nullptr;
    size_t count = 0;
    double pos = 0;
    double step = 1;
    float volume = 1;
    bool loop = false;
    uint32_t id = 0;
  };
  int Slot(uint32_t voice) const;

  std::array<Voice, kVoices> voices_{};
  int deviceRate_;
  int channels_;
  float gain_ = 1;
  float release_;
  uint32_t serial_ = 1;
};
