// AudioClip storage, its synthesis on first need, and the loader for Content/Sounds/*.sound.json.
#include "Engine/Audio/AudioClip.h"

#include "Engine/Audio/SoundSynth.h"
#include "Engine/Platform/PrepareStats.h"
#include "Engine/Reflect/Content.h"

namespace {

// Holds a sound either as finished samples or as a description to be rendered later, and registers
// the loader that creates the second kind. A non-null description_ marks a clip still waiting for
// synthesis.
[[maybe_unused]] const bool kSoundLoader = [] {
  AssetDatabase::RegisterLoader(".sound.json", [](const std::string& path, const Json& doc, LoadContext& ctx) {
    return std::unique_ptr<Asset>(AudioClip::FromJson(path, doc, ctx));
  });
  return true;
}();

}  // namespace

// Leaves description_ null, so the clip counts as synthesised from the start.
AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      sampleCount_(samples_.size()),
      sampleRate_(sampleRate) {}

AudioClip::AudioClip(std::string name, Json description, size_t sampleCount, int sampleRate)
    : name_(std::move(name)),
      description_(std::move(description)),
      sampleCount_(sampleCount),
      sampleRate_(sampleRate) {}

// Runs before the members are destroyed, so samples_ still exists while the backend data is freed.
AudioClip::~AudioClip() {
  if (backendData && freeBackendData) freeBackendData(backendData);
}

const std::vector<int16_t>& AudioClip::samples() const {
  if (!description_.is_null()) {
    PrepareTimer timer(PrepareStats::sounds);
    SoundSynth::Render(description_, samples_);  // checked at load, so it renders
    // Cuts or pads with silence to the length already reported by sampleCount() and length().
    samples_.resize(sampleCount_, 0);
    // Cleared last, since Render reads it; later calls then return the stored samples directly.
    description_ = nullptr;
  }
  return samples_;
}

std::unique_ptr<AudioClip> AudioClip::FromJson(const std::string& path, const Json& doc, LoadContext& ctx) {
  size_t count = 0;
  const SoundSynth::Problem problem = SoundSynth::Check(doc, count);
  if (!problem.ok()) {
    if (!problem.field.empty()) ctx.PushField(problem.field);
    ctx.Fail(problem.what);
  }
  const size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // The folder is removed first, so a dot in a folder name cannot cut the result:
  // "Sounds/Coin.sound.json" becomes "Coin.sound.json", then "Coin".
  name = name.substr(0, name.find('.'));
  return std::make_unique<AudioClip>(std::move(name), doc, count, SoundSynth::kSampleRate);
}
