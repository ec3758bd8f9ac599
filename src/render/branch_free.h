// Branch-free forms of the finite test, of a choice between two values and of
// the real-to-pixel truncation, for the loops over many atoms or bands that
// the compiler turns into vector code. Each gives exactly the result of its
// plain form, for every float.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace atomreel {

inline bool finite_value(float v) { return std::fabs(v) <= std::numeric_limits<float>::max(); }

// c ? a : b for two values that are both computed anyway, chosen by their
// bits. With ?: the compiler moves the work of the unchosen value into a
// branch, and it cannot turn such a branch back into straight code (its float
// operations might raise a flag), so the loop would not become vector code.
inline float choose(bool c, float a, float b) {
  const uint32_t m = 0u - static_cast<uint32_t>(c);
  return std::bit_cast<float>((std::bit_cast<uint32_t>(a) & m) |
                              (std::bit_cast<uint32_t>(b) & ~m));
}

// trunc_to_int without a branch: NaN gives 0, values beyond the integer's
// range its end. Out of range the conversion sees 0, and the end is put in
// with masks (a ?: here would become a branch again).
inline int32_t trunc_to_pixel(float v) {
  constexpr float limit = 2147483520.0f;  // the largest float below 2^31
  const bool in_range = (v > -limit) & (v < limit);
  const auto t = static_cast<uint32_t>(static_cast<int32_t>(choose(in_range, v, 0.0f)));
  const uint32_t high = 0u - static_cast<uint32_t>(v >= limit);
  const uint32_t low = 0u - static_cast<uint32_t>(v <= -limit);
  return static_cast<int32_t>(t | (high & 0x7fffffffu) | (low & 0x80000000u));
}

}  // namespace atomreel
