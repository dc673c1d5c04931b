// AudioClip storage and the loader for Content/Sounds/*.sound.json.
#include "Engine/Audio/AudioClip.h"

#include "Engine/Audio/SoundSynth.h"
#include "Engine/Platform/PrepareStats.h"
#include "Engine/Reflect/Content.h"

namespace {

[[maybe_unused]] const bool kSoundLoader = [] {
  AssetDatabase::RegisterLoader(".sound.json", [](const std::string& path, const Json& doc, LoadContext& ctx) {
    return std::unique_ptr<Asset>(AudioClip::FromJson(path, doc, ctx));
  });
  return true;
}();

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate) {}

AudioClip::~AudioClip() {
  if (backendData && freeBackendData) freeBackendData(backendData);
}

std::unique_ptr<AudioClip> AudioClip::FromJson(const std::string& path, const Json& doc, LoadContext& ctx) {
  std::vector<int16_t> pcm;
  PrepareTimer timer(PrepareStats::sounds);
  const std::string err = SoundSynth::Render(doc, pcm);
  if (!err.empty()) ctx.Fail(err);
  const size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  name = name.substr(0, name.find('.'));
  return std::make_unique<AudioClip>(std::move(name), std::move(pcm), SoundSynth::kSampleRate);
}
