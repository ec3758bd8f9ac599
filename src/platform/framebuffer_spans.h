// Row spans written straight into a page: the one pixel-writing step the
// framebuffer's shapes share. Short runs, the common case for small discs and
// bond bands, are stored without a call.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace atomreel::spans {

inline uint8_t device_colour(int32_t colour) { return static_cast<uint8_t>(colour & 15); }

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
