// The audio service: output selection, the play record, and the per-frame source pass.
#include "Engine/Audio/AudioSystem.h"

#include <algorithm>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/MixerAudioBackend.h"
#include "Engine/Audio/SilentAudioBackend.h"

// Passes play requests to a single output backend and keeps two lists about them: a bounded log of
// plays, and a table of live voices tagged with the source that started them. Output begins silent
// and can be switched once to the mixer. Volumes reach the backend multiplied by the master
// volume, while the table keeps them without it. Each frame the backend advances, ended voices
// leave the table, and then the sources sync.
AudioSystem::AudioSystem() : backend_(std::make_unique<SilentAudioBackend>()) {
  // The whole record of plays up front: a sound mid-play never grows it.
  played_.reserve(kMaxRecords);
  sources_.reserve(64);
  voices_.reserve(kVoiceTable);
}

AudioSystem::~AudioSystem() = default;

bool AudioSystem::OpenMixer() {
  if (mixer_) return true;
  auto mixer = std::make_unique<MixerAudioBackend>();
  if (!mixer->Open()) return false;
  for (AudioSource* s : sources_) s->Stop();  // voices of the silent output mean nothing here
  // Ids from the old output could match ids the new one hands out, so no entry may survive the
  // switch.
  voices_.clear();
  backend_ = std::move(mixer);
  mixer_ = true;
  return true;
}

uint32_t AudioSystem::Start(const AudioSource* source, const AudioClip* clip, float volume, float scale,
                            bool loop, bool oneShot, float pitch) {
  if (!clip) return 0;
  // At 4096 records the oldest 2048 go in one move, so the next 2048 plays append without shifting
  // the vector.
  if (played_.size() >= kMaxRecords) played_.erase(played_.begin(), played_.begin() + kMaxRecords / 2);
  PlayRecord r;
  r.clip = clip;
  r.clipName = clip->name();
  r.source = source;
  r.oneShot = oneShot;
  r.loop = loop;
  r.volume = volume;
  r.pitch = pitch;
  World* w = World::Current();
  r.time = w ? w->time().time : 0.0;
  // Logged before the backend answers, so a play that gets no voice (id 0) is still on record.
  played_.push_back(r);
  const uint32_t id = backend_->Play(clip, volume * master_, loop);
  if (id && source) {
    // Voices that ended since the last frame still hold entries; dropping them keeps the table
    // within its reserved 128.
    if (voices_.size() >= kVoiceTable) DropFinished();
    voices_.push_back({id, source, scale, volume});
  }
  return id;
}

void AudioSystem::Stop(uint32_t voice) {
  if (!voice) return;
  backend_->Stop(voice);
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].id == voice) {
      // Order in the table carries no meaning, so the last entry fills the gap.
      voices_[i] = voices_.back();
      voices_.pop_back();
      break;
    }
}

void AudioSystem::StopAll(const AudioSource* source) {
  // Compacts in place: w never passes the read position, so survivors only overwrite entries
  // already visited.
  size_t w = 0;
  for (const Voice& v : voices_) {
    if (v.source == source)
      backend_->Stop(v.id);
    else
      voices_[w++] = v;
  }
  voices_.resize(w);
}

void AudioSystem::Relevel(const AudioSource* source, float gain) {
  for (Voice& v : voices_)
    if (v.source == source) {
      // Kept without the master volume so SetMasterVolume can recompute it: gain 0.5 and scale 0.8
      // store 0.4, and a master of 0.5 sends 0.2.
      v.level = gain * v.scale;
      backend_->SetVolume(v.id, v.level * master_);
    }
}

void AudioSystem::SetMasterVolume(float v) {
  master_ = v;
  for (const Voice& voice : voices_) backend_->SetVolume(voice.id, voice.level * master_);
}

float AudioSystem::loudestOutput() const {
  float loudest = 0;
  for (const Voice& v : voices_)
    if (backend_->IsPlaying(v.id)) loudest = std::max(loudest, v.level * master_);
  return loudest;
}

int AudioSystem::playingCount(const AudioSource* source) const {
  int n = 0;
  for (const Voice& v : voices_)
    if ((!source || v.source == source) && backend_->IsPlaying(v.id)) ++n;
  return n;
}

void AudioSystem::DropFinished() {
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [&](const Voice& v) { return !backend_->IsPlaying(v.id); }),
                voices_.end());
}

void AudioSystem::AddSource(AudioSource* s) {
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioSystem::RemoveSource(AudioSource* s) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
}

void AudioSystem::AfterUpdate(float /*dt*/) {
  World* w = World::Current();
  backend_->Update(w ? w->time().unscaledDeltaTime : 0.0f);
  // Runs before the sources sync, so they see a table without voices that ended this frame.
  DropFinished();
  // Index loop: starting a sound never adds or removes sources.
  for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->Sync(*this);
}
