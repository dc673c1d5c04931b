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
// to end where it starts ("loop": true crossfades its tail into its head).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Reflect/Json.h"

namespace SoundSynth {

constexpr int kSampleRate = 22050;

// Returns an error text on a malformed description, empty on success.
std::string Render(const Json& doc, std::vector<int16_t>& out);

}  // namespace SoundSynth
