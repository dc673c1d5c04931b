// The audio service: owns the output (SDL2_mixer in window mode, silence otherwise) and keeps
// a record of what was played, which headless runs log and tests assert on. It also knows which
// source started each playing voice, so a source can stop or re-level all of its sounds, however
// many one-shots overlap.
//
//   world.Service<AudioSystem>().OpenMixer();      // window mode, once at start-up
//   for (const PlayRecord& r : audio.played()) ...  // "Coin", one-shot, volume 0.8
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "Engine/Audio/AudioBackend.h"
#include "Engine/Core/World.h"

class AudioClip;
class AudioSource;

struct PlayRecord {
  const AudioClip* clip = nullptr;
  std::string_view clipName;  // the clip's name; lives as long as the clip
  const AudioSource* source = nullptr;
  bool oneShot = false;
  bool loop = false;
  float volume = 1;
  float pitch = 1;
  double time = 0;  // game time of the play
};

class AudioSystem : public EngineSystem {
 public:
  AudioSystem();
  ~AudioSystem() override;
  int order() const override { return 500; }
  void AfterUpdate(float dt) override;

  // Switches to SDL2_mixer output; stays silent (and says so) when no device opens.
  bool OpenMixer();
  bool usingMixer() const { return mixer_; }
  // Scales every voice, like a listener volume; voices already playing change at once.
  void SetMasterVolume(float v);
  float masterVolume() const { return master_; }

  // Plays seen since the last ClearPlayed, oldest first (the oldest are dropped past a few
  // thousand).
  const std::vector<PlayRecord>& played() const { return played_; }
  void ClearPlayed() { played_.clear(); }

  // The highest volume the output was last given for a voice that sources started and that
  // plays now (0 when none plays).
  float loudestOutput() const;

  // Voices that sources started and that play now: all of them, or those of `source`.
  int playingCount(const AudioSource* source = nullptr) const;

  // Used by AudioSource. `scale` is the voice's share of its source's volume (one-shots).
  uint32_t Start(const AudioSource* source, const AudioClip* clip, float volume, float scale, bool loop,
                 bool oneShot, float pitch);
  void Stop(uint32_t voice);
  // Stops every voice `source` started.
  void StopAll(const AudioSource* source);
  // Sets every voice of `source` to gain * its scale.
  void Relevel(const AudioSource* source, float gain);
  bool IsPlaying(uint32_t voice) const { return voice && backend_->IsPlaying(voice); }
  void AddSource(AudioSource* s);
  void RemoveSource(AudioSource* s);

 private:
  static constexpr size_t kMaxRecords = 4096;
  // Every voice each output can play at once (both have 64), with room for voices that ended
  // this frame and are dropped at its end.
  static constexpr size_t kVoiceTable = 128;
  struct Voice {
    uint32_t id;
    const AudioSource* source;
    float scale;
    float level;  // the volume before the master volume
  };
  void DropFinished();

  std::unique_ptr<AudioBackend> backend_;
  std::vector<Voice> voices_;
  bool mixer_ = false;
  float master_ = 1.0f;
  std::vector<PlayRecord> played_;
  std::vector<AudioSource*> sources_;
};
