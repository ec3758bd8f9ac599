// The tune of P and W. Frequencies come from the semitone ratio in single
// precision, the power taken in double and narrowed, like every other
// transcendental value of the program.
#include "driver/jingle.h"

#include <cmath>

namespace atomreel {

namespace {

int32_t nearest(float hz) {
  return static_cast<int32_t>(hz >= 0 ? std::floor(hz + 0.5f) : -std::floor(-hz + 0.5f));
}

}  // namespace

std::array<Tone, jingle_length> jingle_notes() {
  const float r = static_cast<float>(std::pow(2.0, 1.0 / 12.0));
  const float a = 880.0f;
  const float g = a / (r * r);
  const float f = g / (r * r);
  const float e = f / r;
  const float d = e / (r * r);
  const float c = d / (r * r);
  return {{{nearest(g / 2), 15},
           {nearest(c), 30},
           {nearest(f), 15},
           {nearest(e), 45},
           {nearest(c), 45}}};
}

void play_jingle(Speaker* speaker) {
  if (speaker == nullptr) return;
  for (const Tone& t : jingle_notes()) speaker->tone(t.frequency, t.duration);
}

}  // namespace atomreel
