// Single-precision arithmetic with the transcendental functions evaluated in
// double and narrowed at the store, so results are the same on every machine;
// and the saturating narrowings to int that keep wild values from wrapping.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace atomreel {

inline float fsqrt(float v) { return static_cast<float>(std::sqrt(static_cast<double>(v))); }
inline float fsin(float v) { return static_cast<float>(std::sin(static_cast<double>(v))); }
inline float fcos(float v) { return static_cast<float>(std::cos(static_cast<double>(v))); }
inline float fexp(float v) { return static_cast<float>(std::exp(static_cast<double>(v))); }
inline float fatan(float v) { return static_cast<float>(std::atan(static_cast<double>(v))); }

// Real to pixel: truncation toward zero, saturated so that a wild value can
// never overflow the integer.
inline int32_t trunc_to_int(float v) {
  if (!(v == v)) return 0;  // NaN
  if (v >= 2147483520.0f) return INT32_MAX;
  if (v <= -2147483520.0f) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// A sum or product done in 64 bits back to int, saturated at the ends of the
// range instead of wrapped round to the other sign.
inline int32_t clamp_to_int(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

inline constexpr float pi_single = 3.1415927f;

}  // namespace atomreel
