// The short tune that signals a file being written (P and W): five notes of
// the equal-tempered scale, derived from A = 880 Hz.
#pragma once

#include <array>
#include <cstdint>

#include "platform/devices.h"

namespace atomreel {

struct Tone {
  int32_t frequency;  // Hz, rounded half away from zero
  int32_t duration;   // hundredths of a second
};

inline constexpr int jingle_length = 5;

// G/2, C, F, E, C with their durations.
std::array<Tone, jingle_length> jingle_notes();

// Plays the tune on the speaker; nothing without one. Blocks for 1.5 s on a
// real speaker, returns at once on a silent one.
void play_jingle(Speaker* speaker);

}  // namespace atomreel
