// A sound: 16-bit mono PCM, synthesised at load from a Content/Sounds/*.sound.json description
// (see SoundSynth.h for the format). Referenced from content as {"asset": "Sounds/Coin.sound.json"}.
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
  ~AudioClip() override;

  // The file name without folder and suffix: "Coin" for Sounds/Coin.sound.json.
  const std::string& name() const { return name_; }
  const std::vector<int16_t>& samples() const { return samples_; }
  int sampleRate() const { return sampleRate_; }
  float length() const { return sampleRate_ > 0 ? static_cast<float>(samples_.size()) / sampleRate_ : 0.0f; }

  static std::unique_ptr<AudioClip> FromJson(const std::string& path, const Json& doc, LoadContext& ctx);

  // Playback data owned by the mixer backend (a Mix_Chunk), made on first play.
  void* backendData = nullptr;
  void (*freeBackendData)(void*) = nullptr;

 private:
  std::string name_;
  std::vector<int16_t> samples_;
  int sampleRate_ = 22050;
};
