// Row spans written straight into a page: the pixel-writing steps the
// framebuffer's shapes share. Short runs, the common case for small discs and
// bond bands, are stored without a call.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace atomreel::spans {

inline uint8_t device_colour(int32_t colour) { return static_cast<uint8_t>(colour & 15); }

// Sixteen pixels in one register: a small shape's row is written by masking
// it into the page (read, blend, write back) instead of by a run of stores.
typedef uint8_t Bytes16 __attribute__((vector_size(16)));

inline Bytes16 load16(const uint8_t* p) {
  Bytes16 v;
  std::memcpy(&v, p, 16);
  return v;
}

inline void store16(uint8_t* p, Bytes16 v) { std::memcpy(p, &v, 16); }

// The bytes of v under mask set to colour.
inline Bytes16 blend16(Bytes16 v, Bytes16 mask, uint8_t colour) {
  return (v & ~mask) | ((Bytes16{} + colour) & mask);
}

// The first n of 16 bytes, for n = 0 to 16.
inline constexpr std::array<std::array<uint8_t, 16>, 17> first_bytes = [] {
  std::array<std::array<uint8_t, 16>, 17> m{};
  for (std::size_t n = 0; n <= 16; ++n)
    for (std::size_t k = 0; k < n; ++k) m[n][k] = 0xFF;
  return m;
}();

// n <= 16 bytes of one colour where 16 bytes may be read and written back:
// no branch on the length, whose changes a predictor could not follow.
inline void blend_bytes(uint8_t* p, std::size_t n, uint8_t colour) {
  store16(p, blend16(load16(p), load16(first_bytes[n].data()), colour));
}

// n bytes of one colour.
inline void fill_bytes(uint8_t* p, std::size_t n, uint8_t colour) {
  if (n >= 16) {
    std::memset(p, colour, n);
    return;
  }
  const uint64_t v8 = uint64_t{colour} * 0x0101010101010101u;
  if (n >= 8) {
    std::memcpy(p, &v8, 8);
    std::memcpy(p + n - 8, &v8, 8);
  } else if (n >= 4) {
    const auto v4 = static_cast<uint32_t>(v8);
    std::memcpy(p, &v4, 4);
    std::memcpy(p + n - 4, &v4, 4);
  } else if (n >= 2) {
    const auto v2 = static_cast<uint16_t>(v8);
    std::memcpy(p, &v2, 2);
    std::memcpy(p + n - 2, &v2, 2);
  } else if (n == 1) {
    *p = colour;
  }
}

// The active page as the shapes see it: width bytes per row.
struct Canvas {
  uint8_t* pixels;
  int32_t width;

  uint8_t* row(int64_t y) const { return pixels + y * width; }

  // Columns x0 to x1 of row y (on the screen), clipped to the columns.
  void span(int64_t y, int64_t x0, int64_t x1, uint8_t colour) const {
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, width - 1);
    if (x0 <= x1) fill_bytes(row(y) + x0, static_cast<std::size_t>(x1 - x0 + 1), colour);
  }
};

}  // namespace atomreel::spans
