// Turns a small sound description into PCM. A description is a few layered voices:
//
//   {"duration": 0.3, "volume": 0.8,
//    "voices": [{"wave": "sine" | "square" | "saw" | "triangle" | "noise",
//                "freq": 440, "freqEnd": 220, "sweep": "linear" | "exp",
//                "noise": 0.2,                 // share of noise mixed into a tone
//                "delay": 0, "duration": 0.2,  // seconds, within the sound
//                "attack": 0.01, "decay": 0.05, "sustain": 0.6, "release": 0.1,
//                "gain": 1, "lowpass": 2000, "highpass": 100,   // Hz, optional
//                "vibrato": [rate Hz, depth semitones], "repeat": [count, interval s]}]}
//
// The result is normalised so its loudest sample meets "volume"; a looping sound is made
// to end where it starts ("loop": true crossfades its tail into its head). A voice repeats at
// most kMaxRepeat times.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Reflect/Json.h"

namespace SoundSynth {

constexpr int kSampleRate = 22050;
constexpr int kMaxRepeat = 100;

// What is wrong with a description: the field (as "voices[1].repeat", empty for the whole
// sound) and the reason. An empty reason means nothing is wrong.
struct Problem {
  std::string field;
  std::string what;
  bool ok() const { return what.empty(); }
};

// Checks a description without rendering it and gives the number of samples it renders to.
Problem Check(const Json& doc, size_t& sampleCount);
// Renders a description; on a malformed one returns its problem and leaves `out` empty.
Problem Render(const Json& doc, std::vector<int16_t>& out);

}  // namespace SoundSynth
