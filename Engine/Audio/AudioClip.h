// A sound: 16-bit mono PCM, synthesised from a Content/Sounds/*.sound.json description (see
// SoundSynth.h for the format). Referenced from content as {"asset": "Sounds/Coin.sound.json"}.
// The description is checked at load; the PCM is made the first time something asks for the
// samples (the mixer, when the clip first plays), so a silent run never synthesises.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Reflect/Asset.h"
#include "Engine/Reflect/Json.h"

class LoadContext;

class AudioClip : public Asset {
 public:
  AudioClip() = default;
  AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate);
  // A clip rendered from `description` (already checked) on first need, `sampleCount` long.
  AudioClip(std::string name, Json description, size_t sampleCount, int sampleRate);
  ~AudioClip() override;

  // The file name without folder and suffix: "Coin" for Sounds/Coin.sound.json.
  const std::string& name() const { return name_; }
  // The PCM, synthesised first when it has not been yet.
  const std::vector<int16_t>& samples() const;
  bool synthesised() const { return description_.is_null(); }
  int sampleRate() const { return sampleRate_; }
  size_t sampleCount() const { return sampleCount_; }
  float length() const { return sampleRate_ > 0 ? static_cast<float>(sampleCount_) / sampleRate_ : 0.0f; }

  static std::unique_ptr<AudioClip> FromJson(const std::string& path, const Json& doc, LoadContext& ctx);

  // Playback data owned by the mixer backend (a Mix_Chunk), made on first play.
  void* backendData = nullptr;
  void (*freeBackendData)(void*) = nullptr;

 private:
  std::string name_;
  mutable std::vector<int16_t> samples_;
  mutable Json description_;  // null once synthesised
  size_t sampleCount_ = 0;
  int sampleRate_ = 22050;
};
