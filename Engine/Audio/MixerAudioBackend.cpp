// SDL2_mixer device with the game's own voice mix behind it.
#include "Engine/Audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Log.h"

// Opens the SDL audio device and feeds it from a VoiceMixer through the music hook. SDL calls Fill
// from its audio thread while the game starts, stops and queries voices, so lock_ guards the mixer
// they share. A played clip carries a link back to the backend, through which freeing the clip
// silences its voices first. If a step of opening fails, the steps before it are undone and the
// backend stays closed.
bool MixerAudioBackend::Open() {
  if (open_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning("Audio: no audio device (%s); sound is off", SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Warning("Audio: cannot open the mixer (%s); sound is off", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int rate = 44100, channels = 2;
  Uint16 format = AUDIO_S16SYS;
  // The device may settle on another rate or channel count than requested, and the mixer must be
  // built for the actual ones.
  Mix_QuerySpec(&rate, &format, &channels);
  if (format != AUDIO_S16SYS) {
    Log::Warning("Audio: the device gave sample format 0x%x, not 16-bit; sound is off", format);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  channels_ = std::max(channels, 1);
  Log::Info("Audio: mixer open at %d Hz, %d channel%s, signed 16-bit", rate, channels_,
            channels_ == 1 ? "" : "s");
  mix_ = std::make_unique<VoiceMixer>(rate, channels_);
  Mix_AllocateChannels(0);  // every sound goes through the hook below
  // Hooked last, because Fill may run at once and needs mix_ and channels_ ready.
  Mix_HookMusic(&MixerAudioBackend::Fill, this);
  open_ = true;
  return true;
}

MixerAudioBackend::~MixerAudioBackend() {
  if (open_) {
    // Unhooked before anything is torn down, so Fill cannot run on a mixer that is being
    // destroyed.
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // Clips that outlive the backend keep their link; it no longer points here.
  for (ClipLink* link : links_) link->owner = nullptr;
}

void MixerAudioBackend::Fill(void* self, uint8_t* stream, int bytes) {
  auto* b = static_cast<MixerAudioBackend*>(self);
  // Bytes to frames: 4096 bytes of 16-bit stereo are 2048 samples, or 1024 frames.
  const int frames = bytes / static_cast<int>(sizeof(int16_t)) / b->channels_;
  std::lock_guard<std::mutex> hold(b->lock_);
  b->mix_->Render(reinterpret_cast<int16_t*>(stream), frames);
}

void MixerAudioBackend::FreeLink(void* p) {
  auto* link = static_cast<ClipLink*>(p);
  // The owner is null once the backend has been destroyed; then only the link is left to free.
  if (link->owner) link->owner->Forget(link);
  delete link;
}

void MixerAudioBackend::Forget(ClipLink* link) {
  {
    // Waits out a Render in progress; once StopClip returns, no voice reads these samples and the
    // clip may release them.
    std::lock_guard<std::mutex> hold(lock_);
    mix_->StopClip(link->samples);
  }
  links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
}

uint32_t MixerAudioBackend::Play(const AudioClip* clip, float volume, bool loop) {
  if (!open_ || !clip || clip->samples().empty()) return 0;
  auto* mutableClip = const_cast<AudioClip*>(clip);
  // One link per clip, made on its first play and reused by later ones.
  if (!mutableClip->backendData) {
    auto* link = new ClipLink{this, clip->samples().data()};
    links_.push_back(link);
    mutableClip->backendData = link;
    mutableClip->freeBackendData = &FreeLink;
  }
  // Taken only now because the audio callback never touches the links, just the mixer.
  std::lock_guard<std::mutex> hold(lock_);
  return mix_->Play(clip->samples().data(), clip->samples().size(), clip->sampleRate(), volume, loop);
}

void MixerAudioBackend::Stop(uint32_t voice) {
  if (!open_) return;
  std::lock_guard<std::mutex> hold(lock_);
  mix_->Stop(voice);
}

void MixerAudioBackend::SetVolume(uint32_t voice, float volume) {
  if (!open_) return;
  std::lock_guard<std::mutex> hold(lock_);
  mix_->SetVolume(voice, volume);
}

bool MixerAudioBackend::IsPlaying(uint32_t voice) const {
  if (!open_) return false;
  std::lock_guard<std::mutex> hold(lock_);
  return mix_->IsPlaying(voice);
}
