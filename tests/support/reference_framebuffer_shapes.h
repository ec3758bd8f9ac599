// The straightforward raster primitives, kept as the reference the fast
// framebuffer must match byte for byte: ellipse half-widths by an exact
// 128-bit square root on every row, polygons by recomputing and sorting every
// edge crossing on every row, Bresenham lines and text pixel by pixel, each
// pixel clipped on its own.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace atomreel::reference {

// One page of colour indices with the device state the primitives read.
struct RasterPage {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width * height, row by row
  uint8_t colour = 15;
  int32_t text_mx = 1, text_my = 1;

  RasterPage(int32_t w, int32_t h)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {}

  void put_pixel(int32_t x, int32_t y, uint8_t c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x)] = c;
  }

  void fill_span(int64_t y, int64_t x0, int64_t x1, uint8_t c) {
    if (y < 0 || y >= height) return;
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, width - 1);
    if (x0 > x1) return;
    auto row = pixels.begin() + y * width;
    std::fill(row + x0, row + x1 + 1, c);
  }
};

namespace shapes_detail {

__extension__ typedef unsigned __int128 Wide;

inline Wide isqrt(Wide n) {
  auto r = static_cast<Wide>(std::sqrt(static_cast<long double>(n)));
  if (r > UINT64_MAX) r = UINT64_MAX;
  while (r > 0 && r * r > n) --r;
  while (r < UINT64_MAX && (r + 1) * (r + 1) <= n) ++r;
  return r;
}

inline int64_t half_span(int64_t a, int64_t b, int64_t dy) {
  dy = std::llabs(dy);
  if (dy > b) return -1;
  const Wide wa = static_cast<Wide>(2 * a + 1);
  const Wide wb = static_cast<Wide>(2 * b + 1);
  const auto wdy = static_cast<Wide>(dy);
  const Wide n = wa * wa * (wb * wb - 4 * wdy * wdy);
  return static_cast<int64_t>(isqrt(n) / (2 * wb));
}

inline uint8_t device_colour(int32_t colour) { return static_cast<uint8_t>(colour & 15); }

struct Crossing {
  int64_t num, den;
};

inline bool before(const Crossing& p, const Crossing& q) { return p.num * q.den < q.num * p.den; }

inline int64_t floor_div(int64_t n, int64_t d) {
  return n / d - ((n % d != 0) && ((n < 0) != (d < 0)));
}
inline int64_t ceil_div(int64_t n, int64_t d) { return -floor_div(-n, d); }

inline void draw_line(RasterPage& p, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                      uint8_t colour) {
  if (y0 > y1 || (y0 == y1 && x0 > x1)) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const int32_t dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int32_t dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int32_t err = dx + dy;
  for (;;) {
    p.put_pixel(x0, y0, colour);
    if (x0 == x1 && y0 == y1) return;
    const int32_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

inline void draw_closed_outline(RasterPage& p, const int32_t* xs, const int32_t* ys, int32_t count,
                                uint8_t colour) {
  for (int32_t i = 0; i < count; ++i) {
    const int32_t j = (i + 1) % count;
    draw_line(p, xs[i], ys[i], xs[j], ys[j], colour);
  }
}

inline void fill_polygon_inside(RasterPage& p, const int32_t* xs, const int32_t* ys, int32_t count,
                                uint8_t colour) {
  const int32_t top = *std::min_element(ys, ys + count);
  const int32_t bottom = *std::max_element(ys, ys + count);
  std::vector<Crossing> crossings(static_cast<std::size_t>(count));
  for (int32_t y = top; y <= bottom; ++y) {
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i) {
      const int32_t j = (i + 1) % count;
      int64_t x0 = xs[i], y0 = ys[i], x1 = xs[j], y1 = ys[j];
      if (y0 == y1) continue;
      if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
      }
      if (y < y0 || y >= y1) continue;
      crossings[static_cast<std::size_t>(n++)] = {x0 * (y1 - y0) + (y - y0) * (x1 - x0), y1 - y0};
    }
    std::sort(crossings.begin(), crossings.begin() + n, before);
    for (int32_t k = 0; k + 1 < n; k += 2) {
      const Crossing& l = crossings[static_cast<std::size_t>(k)];
      const Crossing& r = crossings[static_cast<std::size_t>(k + 1)];
      p.fill_span(y, ceil_div(l.num, l.den), floor_div(r.num, r.den), colour);
    }
  }
}

}  // namespace shapes_detail

inline void fill_ellipse(RasterPage& p, int32_t cx, int32_t cy, int32_t half_width,
                         int32_t half_height) {
  if (half_width < 0 || half_height < 0) return;
  const int64_t top = std::max<int64_t>(int64_t{cy} - half_height, 0);
  const int64_t bottom = std::min<int64_t>(int64_t{cy} + half_height, p.height - 1);
  for (int64_t y = top; y <= bottom; ++y) {
    const int64_t w = shapes_detail::half_span(half_width, half_height, y - cy);
    p.fill_span(y, int64_t{cx} - w, int64_t{cx} + w, p.colour);
  }
}

inline void draw_ellipse(RasterPage& p, int32_t cx, int32_t cy, int32_t half_width,
                         int32_t half_height) {
  if (half_width < 0 || half_height < 0) return;
  const int64_t top = std::max<int64_t>(int64_t{cy} - half_height, 0);
  const int64_t bottom = std::min<int64_t>(int64_t{cy} + half_height, p.height - 1);
  for (int64_t y = top; y <= bottom; ++y) {
    const int64_t dy = std::llabs(y - cy);
    const int64_t w = shapes_detail::half_span(half_width, half_height, dy);
    const int64_t outer = shapes_detail::half_span(half_width, half_height, dy + 1);
    const int64_t start = std::min(outer + 1, w);
    p.fill_span(y, int64_t{cx} - w, int64_t{cx} - start, p.colour);
    p.fill_span(y, int64_t{cx} + start, int64_t{cx} + w, p.colour);
  }
}

inline void fill_polygon(RasterPage& p, const int32_t* xs, const int32_t* ys, int32_t count,
                         int32_t fill_colour, int32_t outline_colour) {
  using shapes_detail::device_colour;
  if (count <= 0 || count > 256) return;
  for (int32_t i = 0; i < count; ++i) {
    if (xs[i] < 0 || ys[i] < 0 || xs[i] >= p.width || ys[i] >= p.height) return;
  }
  std::vector<int32_t> px, py;
  for (int32_t i = 0; i < count; ++i) {
    if (!px.empty() && xs[i] == px.back() && ys[i] == py.back()) continue;
    px.push_back(xs[i]);
    py.push_back(ys[i]);
  }
  const auto n = static_cast<int32_t>(px.size());
  if (n == 1) {
    p.put_pixel(px[0], py[0], p.colour);
  } else if (n == 2) {
    shapes_detail::draw_line(p, px[0], py[0], px[1], py[1], p.colour);
  } else {
    shapes_detail::fill_polygon_inside(p, px.data(), py.data(), n, device_colour(fill_colour));
    shapes_detail::draw_closed_outline(p, px.data(), py.data(), n, device_colour(fill_colour));
    if (outline_colour >= 0) {
      shapes_detail::draw_closed_outline(p, px.data(), py.data(), n, device_colour(outline_colour));
    }
  }
}

// font is the 8x8 glyph table, one byte per row, the high bit leftmost.
inline void draw_text(RasterPage& p, const std::array<std::array<uint8_t, 8>, 256>& font,
                      const char* chars, int32_t length, int32_t x, int32_t y, int32_t colour) {
  const uint8_t c = shapes_detail::device_colour(colour);
  const int64_t mx = p.text_mx, my = p.text_my;
  for (int32_t i = 0; i < length; ++i) {
    const int64_t left = x + int64_t{i} * 8 * mx;
    if (left >= p.width) break;
    if (left + 8 * mx <= 0) continue;
    const auto& glyph = font[static_cast<unsigned char>(chars[i])];
    for (int64_t row = 0; row < 8; ++row) {
      const int64_t py = y + row * my;
      if (py < 0 || py >= p.height || glyph[static_cast<std::size_t>(row)] == 0) continue;
      for (int64_t bit = 0; bit < 8; ++bit) {
        if ((glyph[static_cast<std::size_t>(row)] & (0x80 >> bit)) == 0) continue;
        const int64_t px = left + bit * mx;
        if (px >= 0 && px < p.width) {
          p.put_pixel(static_cast<int32_t>(px), static_cast<int32_t>(py), c);
        }
      }
    }
  }
}

}  // namespace atomreel::reference
