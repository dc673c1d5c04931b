// SDL2_mixer voices.
#include "Engine/Audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Log.h"

namespace {

// A clip as an in-memory WAV file: the mixer converts it to the device format on load.
Mix_Chunk* MakeChunk(const AudioClip& clip) {
  const uint32_t dataBytes = static_cast<uint32_t>(clip.samples().size() * sizeof(int16_t));
  std::vector<uint8_t> wav(44 + dataBytes);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&wav[at], &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&wav[at], &v, 2); };
  std::memcpy(&wav[0], "RIFF", 4);
  put32(4, 36 + dataBytes);
  std::memcpy(&wav[8], "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);  // PCM
  put16(22, 1);  // mono
  put32(24, static_cast<uint32_t>(clip.sampleRate()));
  put32(28, static_cast<uint32_t>(clip.sampleRate()) * 2);
  put16(32, 2);
  put16(34, 16);
  std::memcpy(&wav[36], "data", 4);
  put32(40, dataBytes);
  if (dataBytes) std::memcpy(&wav[44], clip.samples().data(), dataBytes);
  return Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
}

void FreeChunk(void* chunk) { Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk)); }

}  // namespace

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
  Mix_AllocateChannels(kChannels);
  open_ = true;
  return true;
}

MixerAudioBackend::~MixerAudioBackend() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudioBackend::ChannelOf(uint32_t voice) const {
  if (!voice) return -1;
  const int ch = static_cast<int>(voice % kChannels);
  return channelVoice_[static_cast<size_t>(ch)] == voice ? ch : -1;
}

uint32_t MixerAudioBackend::Play(const AudioClip* clip, float volume, bool loop) {
  if (!open_ || !clip || clip->samples().empty()) return 0;
  auto* mutableClip = const_cast<AudioClip*>(clip);
  if (!mutableClip->backendData) {
    mutableClip->backendData = MakeChunk(*clip);
    mutableClip->freeBackendData = &FreeChunk;
    if (!mutableClip->backendData) {
      Log::Warning("Audio: cannot prepare \"%s\": %s", clip->name().c_str(), Mix_GetError());
      return 0;
    }
  }
  const int ch = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(mutableClip->backendData), loop ? -1 : 0);
  if (ch < 0 || ch >= kChannels) return 0;  // every channel busy: this sound is dropped
  Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  // Ids step by the channel count so that id % kChannels names the channel.
  const uint32_t id = static_cast<uint32_t>(ch) + kChannels * serial_++;
  channelVoice_[static_cast<size_t>(ch)] = id;
  return id;
}

void MixerAudioBackend::Stop(uint32_t voice) {
  const int ch = ChannelOf(voice);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  channelVoice_[static_cast<size_t>(ch)] = 0;
}

void MixerAudioBackend::SetVolume(uint32_t voice, float volume) {
  const int ch = ChannelOf(voice);
  if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool MixerAudioBackend::IsPlaying(uint32_t voice) const {
  const int ch = ChannelOf(voice);
  return ch >= 0 && Mix_Playing(ch) != 0;
}
