// The synthesiser behind Content/Sounds: oscillators, pitch sweeps, envelopes, noise, filters.
#include "Engine/Audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace SoundSynth {
namespace {

// Turns a JSON sound description into 16-bit mono samples. Check and Render go through the same
// reader, so they accept and reject the same documents; Check stops there and only computes the
// length. Render adds each voice into one float buffer, folds the tail over the head for a loop,
// and scales the result so that its peak meets the requested volume. Noise is seeded from the
// order of the voices, so a document renders the same way each time.
constexpr float kTwoPi = 6.28318530718f;

// Defaults double as markers: a negative duration means the rest of the sound, a freqEnd of zero
// or less means no sweep, and a lowpass or highpass of 0 leaves that filter off.
struct Voice {
  enum Wave { Sine, Square, Saw, Triangle, Noise } wave = Sine;
  float freq = 440, freqEnd = -1;
  bool expSweep = false;
  float noise = 0;
  float delay = 0, duration = -1;
  float attack = 0.005f, decay = 0.05f, sustain = 0.7f, release = 0.05f;
  float gain = 1;
  float lowpass = 0, highpass = 0;
  float vibratoRate = 0, vibratoDepth = 0;
  int repeat = 1;
  float interval = 0;
};

// Small deterministic generator, so a sound is the same on every run.
struct Noise {
  // Must not be zero: the shifts and xors would keep it zero for good.
  uint32_t s;
  float Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s) / 2147483648.0f - 1.0f;
  }
};

float Envelope(const Voice& v, float t, float dur) {
  float a = v.attack, d = v.decay, r = v.release;
  const float need = a + d + r;
  if (need > dur && need > 0) {  // squeeze the stages into a short voice
    // With the default stages (0.005 + 0.05 + 0.05 = 0.105 s) a voice of 0.042 s gives k = 0.4, so
    // they shrink to 0.002, 0.02 and 0.02 s.
    const float k = dur / need;
    a *= k;
    d *= k;
    r *= k;
  }
  auto level = [&](float x) {
    if (x < a) return a > 0 ? x / a : 1.0f;
    if (x < a + d) return d > 0 ? 1.0f + (v.sustain - 1.0f) * (x - a) / d : v.sustain;
    return v.sustain;
  };
  const float releaseAt = dur - r;
  if (t < releaseAt) return level(t);
  // The release falls from the level reached when it begins, so there is no step. From a sustain
  // of 0.7, the level halfway through is 0.35.
  const float from = level(std::max(releaseAt, 0.0f));
  return r > 0 ? from * std::max(0.0f, 1.0f - (t - releaseAt) / r) : 0.0f;
}

// Reads one voice; on a problem `field` names the voice field at fault (empty: the voice).
std::string ReadVoice(const Json& j, Voice& v, float total, std::string& field) {
  if (!j.is_object()) return "a voice is an object";
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    // Set before the value is read, so an early return names this key; cleared after the loop once
    // all keys have passed.
    field = k;
    const Json& x = *it;
    auto num = [&](float& out) -> bool {
      if (!x.is_number()) return false;
      out = x.get<float>();
      return true;
    };
    bool ok = true;
    if (k == "wave") {
      const std::string w = x.is_string() ? x.get<std::string>() : "";
      if (w == "sine") v.wave = Voice::Sine;
      else if (w == "square") v.wave = Voice::Square;
      else if (w == "saw") v.wave = Voice::Saw;
      else if (w == "triangle") v.wave = Voice::Triangle;
      else if (w == "noise") v.wave = Voice::Noise;
      else return "unknown wave \"" + w + "\" (sine, square, saw, triangle, noise)";
    } else if (k == "sweep") {
      if (x == "exp") v.expSweep = true;
      else if (x == "linear") v.expSweep = false;
      else return "sweep is \"linear\" or \"exp\"";
    } else if (k == "freq") ok = num(v.freq);
    else if (k == "freqEnd") ok = num(v.freqEnd);
    else if (k == "noise") ok = num(v.noise);
    else if (k == "delay") ok = num(v.delay);
    else if (k == "duration") ok = num(v.duration);
    else if (k == "attack") ok = num(v.attack);
    else if (k == "decay") ok = num(v.decay);
    else if (k == "sustain") ok = num(v.sustain);
    else if (k == "release") ok = num(v.release);
    else if (k == "gain") ok = num(v.gain);
    else if (k == "lowpass") ok = num(v.lowpass);
    else if (k == "highpass") ok = num(v.highpass);
    else if (k == "vibrato") {
      ok = x.is_array() && x.size() == 2 && x[0].is_number() && x[1].is_number();
      if (ok) {
        v.vibratoRate = x[0].get<float>();
        v.vibratoDepth = x[1].get<float>();
      }
    } else if (k == "repeat") {
      ok = x.is_array() && x.size() == 2 && x[0].is_number_integer() && x[1].is_number();
      if (ok) {
        // Read wide: a count past the int range must not wrap into a small one.
        const int64_t count =
            x[0].is_number_unsigned() && x[0].get<uint64_t>() > INT64_MAX ? INT64_MAX : x[0].get<int64_t>();
        if (count < 1 || count > kMaxRepeat)
          return "repeat count " + x[0].dump() + " is outside 1.." + std::to_string(kMaxRepeat);
        v.repeat = static_cast<int>(count);
        v.interval = x[1].get<float>();
      }
    } else {
      return "unknown voice field \"" + k + "\"";
    }
    if (!ok) return "malformed voice field \"" + k + "\"";
  }
  field.clear();
  // Waits until all keys are read, as delay may come after duration. In a 0.5 s sound a delay of
  // 0.2 leaves 0.3 s; a delay past the end leaves 0.
  if (v.duration < 0) v.duration = std::max(0.0f, total - v.delay);
  // The exponential sweep divides by freq, so zero cannot be let through.
  if (v.freq <= 0) {
    field = "freq";
    return "freq must be above zero";
  }
  if (v.freqEnd <= 0) v.freqEnd = v.freq;
  return {};
}

void RenderVoice(const Voice& v, uint32_t seed, std::vector<float>& mix) {
  // One generator serves all repeats of the voice, so each repeat continues the noise instead of
  // replaying it.
  Noise rng{seed * 2654435761u + 1u};
  const float sr = static_cast<float>(kSampleRate);
  // One-pole smoothing factor: 1 lets the signal through unchanged, and a 2000 Hz cutoff gives
  // about 0.43.
  const float lpA = v.lowpass > 0 ? 1.0f - std::exp(-kTwoPi * v.lowpass / sr) : 1.0f;
  const float hpA = v.highpass > 0 ? 1.0f - std::exp(-kTwoPi * v.highpass / sr) : 0.0f;
  for (int r = 0; r < v.repeat; ++r) {
    const int start = static_cast<int>((v.delay + r * v.interval) * sr);
    // With a negative interval later repeats start earlier and may still land in the buffer, so
    // the loop goes on.
    if (start >= static_cast<int>(mix.size()) && v.interval >= 0) break;  // the rest start after the end
    const int count = static_cast<int>(v.duration * sr);
    float phase = 0, lp = 0, hp = 0;
    for (int i = 0; i < count; ++i) {
      const int at = start + i;
      // A negative delay or interval can place samples before the buffer. They are skipped while t
      // keeps counting, so the envelope and sweep are already under way at the first audible
      // sample.
      if (at < 0) continue;
      if (at >= static_cast<int>(mix.size())) break;
      const float t = static_cast<float>(i) / sr;
      const float u = v.duration > 0 ? t / v.duration : 0.0f;
      // Halfway from 440 to 110 Hz the linear sweep is at 275 and the exponential one at 220, an
      // equal musical step per unit of time.
      float f = v.expSweep ? v.freq * std::pow(v.freqEnd / v.freq, u) : v.freq + (v.freqEnd - v.freq) * u;
      // Depth is in semitones, so 12 swings the pitch between half and double.
      if (v.vibratoDepth != 0) f *= std::pow(2.0f, v.vibratoDepth / 12.0f * std::sin(kTwoPi * v.vibratoRate * t));
      // Phase counts cycles and adds up the momentary frequency, so a sweep or vibrato bends the
      // wave without jumps.
      phase += f / sr;
      phase -= std::floor(phase);
      float s = 0;
      switch (v.wave) {
        case Voice::Sine: s = std::sin(kTwoPi * phase); break;
        case Voice::Square: s = phase < 0.5f ? 0.8f : -0.8f; break;
        case Voice::Saw: s = 2.0f * phase - 1.0f; break;
        case Voice::Triangle: s = 4.0f * std::fabs(phase - 0.5f) - 1.0f; break;
        case Voice::Noise: s = rng.Next(); break;
      }
      if (v.noise > 0 && v.wave != Voice::Noise) s = s * (1.0f - v.noise) + rng.Next() * v.noise;
      lp += lpA * (s - lp);
      s = lp;
      if (hpA > 0) {
        // hp follows the slow part of the signal; subtracting it leaves the highs.
        hp += hpA * (s - hp);
        s -= hp;
      }
      mix[static_cast<size_t>(at)] += s * v.gain * Envelope(v, t, v.duration);
    }
  }
}

// Reads the whole description; `voices` may be null (checking only).
Problem Read(const Json& doc, float& duration, float& volume, bool& loop, std::vector<Voice>* voices) {
  if (!doc.is_object()) return {"", "a sound is an object with \"duration\" and \"voices\""};
  duration = 0.5f;
  volume = 0.8f;
  loop = false;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& k = it.key();
    if (k == "duration" || k == "volume") {
      if (!it->is_number()) return {k, "\"" + k + "\" is a number"};
      (k == "duration" ? duration : volume) = it->get<float>();
    } else if (k == "loop") {
      if (!it->is_boolean()) return {k, "\"loop\" is true or false"};
      loop = it->get<bool>();
    } else if (k != "voices") {
      return {k, "unknown sound field \"" + k + "\""};
    }
  }
  // Checked before the voices are read, because a voice's default length derives from it.
  if (duration <= 0 || duration > 30) return {"duration", "duration must lie in (0, 30] seconds"};
  if (!doc.contains("voices") || !doc["voices"].is_array() || doc["voices"].empty())
    return {"voices", "a sound needs at least one voice"};
  size_t i = 0;
  for (const Json& vj : doc["voices"]) {
    Voice v;
    std::string field;
    const std::string err = ReadVoice(vj, v, duration, field);
    if (!err.empty()) return {"voices[" + std::to_string(i) + "]" + (field.empty() ? "" : "." + field), err};
    if (voices) voices->push_back(v);
    ++i;
  }
  return {};
}

// Samples of a sound of `duration` seconds, less the tail a loop folds over its head.
size_t SampleCount(float duration, bool loop, size_t* fade = nullptr) {
  const size_t n = static_cast<size_t>(duration * kSampleRate);
  // The fade is 0.05 s, but at most a quarter of the sound. A 1 s loop has 22050 samples, folds
  // 1102 and keeps 20948.
  const size_t f = loop ? std::min(n / 4, static_cast<size_t>(0.05f * kSampleRate)) : 0;
  if (fade) *fade = f;
  return n - f;
}

}  // namespace

Problem Check(const Json& doc, size_t& sampleCount) {
  float duration, volume;
  bool loop;
  Problem p = Read(doc, duration, volume, loop, nullptr);
  // Reports 0 samples for a malformed description.
  sampleCount = p.ok() ? SampleCount(duration, loop) : 0;
  return p;
}

Problem Render(const Json& doc, std::vector<int16_t>& out) {
  out.clear();
  float duration, volume;
  bool loop;
  std::vector<Voice> voices;
  Problem p = Read(doc, duration, volume, loop, &voices);
  if (!p.ok()) return p;
  std::vector<float> mix(static_cast<size_t>(duration * kSampleRate), 0.0f);
  uint32_t seed = 1;
  // Each voice gets its own seed, so layered noise voices do not repeat one another.
  for (const Voice& v : voices) RenderVoice(v, seed++, mix);
  if (loop) {
    // Fold the tail over the head so the seam does not click.
    size_t fade = 0;
    SampleCount(duration, loop, &fade);
    for (size_t i = 0; i < fade; ++i) {
      const float w = static_cast<float>(i) / static_cast<float>(fade);
      // At i = 0 the head is wholly the first tail sample, the one that follows the last sample
      // kept, so the wrap runs on smoothly; the head's own sound then takes over as w nears 1.
      mix[i] = mix[i] * w + mix[mix.size() - fade + i] * (1.0f - w);
    }
    mix.resize(mix.size() - fade);
  }
  // Measured after the fold, since the crossfade can change the peak.
  float peak = 0;
  for (float s : mix) peak = std::max(peak, std::fabs(s));
  // A mix peaking at 2 with volume 0.8 is scaled by 0.4. A silent mix has peak 0 and takes gain 0,
  // which avoids the division.
  const float k = peak > 0 ? std::clamp(volume, 0.0f, 1.0f) / peak : 0.0f;
  out.resize(mix.size());
  for (size_t i = 0; i < mix.size(); ++i)
    out[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i] * k, -1.0f, 1.0f) * 32767.0f));
  return {};
}

}  // namespace SoundSynth
