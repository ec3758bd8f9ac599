// Ellipses, polygons and lines on the active page, drawn as clipped row spans
// so the cost never exceeds the visible pixels, whatever the sizes. Ellipse
// span ends are computed per row in exact 128-bit integer arithmetic, so a
// disc of radius two thousand million is as safe (and as cheap) as a small one.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/framebuffer.h"

namespace atomreel {
namespace {

__extension__ typedef unsigned __int128 Wide;

Wide isqrt(Wide n) {
  auto r = static_cast<Wide>(std::sqrt(static_cast<long double>(n)));
  if (r > UINT64_MAX) r = UINT64_MAX;  // the root of a 128-bit number fits in 64 bits
  while (r > 0 && r * r > n) --r;
  while (r < UINT64_MAX && (r + 1) * (r + 1) <= n) ++r;
  return r;
}

// Largest dx >= 0 with (2dx / (2a+1))^2 + (2dy / (2b+1))^2 <= 1, or -1 when
// row dy lies outside the ellipse. a, b >= 0 and below 2^31.
int64_t half_span(int64_t a, int64_t b, int64_t dy) {
  dy = std::llabs(dy);
  if (dy > b) return -1;
  const Wide wa = static_cast<Wide>(2 * a + 1);
  const Wide wb = static_cast<Wide>(2 * b + 1);
  const auto wdy = static_cast<Wide>(dy);
  const Wide n = wa * wa * (wb * wb - 4 * wdy * wdy);
  return static_cast<int64_t>(isqrt(n) / (2 * wb));
}

uint8_t device_colour(int32_t colour) { return static_cast<uint8_t>(colour & 15); }

// An edge crossing of a scan row: x = num / den exactly, den > 0.
struct Crossing {
  int64_t num, den;
};

bool before(const Crossing& p, const Crossing& q) { return p.num * q.den < q.num * p.den; }

int64_t floor_div(int64_t n, int64_t d) { return n / d - ((n % d != 0) && ((n < 0) != (d < 0))); }
int64_t ceil_div(int64_t n, int64_t d) { return -floor_div(-n, d); }

}  // namespace

void Framebuffer::fill_ellipse(int32_t cx, int32_t cy, int32_t half_width, int32_t half_height) {
  if (half_width < 0 || half_height < 0) return;
  const int64_t top = std::max<int64_t>(int64_t{cy} - half_height, 0);
  const int64_t bottom = std::min<int64_t>(int64_t{cy} + half_height, mode_.height - 1);
  const auto c = static_cast<uint8_t>(colour_);
  for (int64_t y = top; y <= bottom; ++y) {
    const int64_t w = half_span(half_width, half_height, y - cy);
    fill_span(y, int64_t{cx} - w, int64_t{cx} + w, c);
  }
}

void Framebuffer::draw_ellipse(int32_t cx, int32_t cy, int32_t half_width, int32_t half_height) {
  if (half_width < 0 || half_height < 0) return;
  const int64_t top = std::max<int64_t>(int64_t{cy} - half_height, 0);
  const int64_t bottom = std::min<int64_t>(int64_t{cy} + half_height, mode_.height - 1);
  const auto c = static_cast<uint8_t>(colour_);
  for (int64_t y = top; y <= bottom; ++y) {
    const int64_t dy = std::llabs(y - cy);
    const int64_t w = half_span(half_width, half_height, dy);
    // The border on this row runs from just past the end of the next row
    // outward to this row's end, so the outline has no gaps.
    const int64_t outer = half_span(half_width, half_height, dy + 1);
    const int64_t start = std::min(outer + 1, w);
    fill_span(y, int64_t{cx} - w, int64_t{cx} - start, c);
    fill_span(y, int64_t{cx} + start, int64_t{cx} + w, c);
  }
}

// Bresenham, always from the upper (then left) end, so an edge gets the same
// pixels whichever way round it is given.
void Framebuffer::draw_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour) {
  if (y0 > y1 || (y0 == y1 && x0 > x1)) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const int32_t dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int32_t dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int32_t err = dx + dy;
  for (;;) {
    put_pixel(x0, y0, colour);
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

void Framebuffer::draw_closed_outline(const int32_t* xs, const int32_t* ys, int32_t count,
                                      uint8_t colour) {
  for (int32_t i = 0; i < count; ++i) {
    const int32_t j = (i + 1) % count;
    draw_line(xs[i], ys[i], xs[j], ys[j], colour);
  }
}

// Even-odd scan conversion with pixel centres on the integer coordinates:
// each edge counts for rows y0 <= y < y1, and a pixel is filled when its
// centre lies between a pair of crossings (ends included).
void Framebuffer::fill_polygon_inside(const int32_t* xs, const int32_t* ys, int32_t count,
                                      uint8_t colour) {
  const int32_t top = *std::min_element(ys, ys + count);
  const int32_t bottom = *std::max_element(ys, ys + count);
  std::array<Crossing, max_polygon_vertices> crossings;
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
      fill_span(y, ceil_div(l.num, l.den), floor_div(r.num, r.den), colour);
    }
  }
}

void Framebuffer::fill_polygon(const int32_t* xs, const int32_t* ys, int32_t count,
                               int32_t fill_colour, int32_t outline_colour) {
  if (count <= 0 || count > max_polygon_vertices) return;
  for (int32_t i = 0; i < count; ++i) {
    if (xs[i] < 0 || ys[i] < 0 || xs[i] >= mode_.width || ys[i] >= mode_.height) return;
  }
  std::array<int32_t, max_polygon_vertices> px, py;
  int32_t n = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (n > 0 && xs[i] == px[static_cast<std::size_t>(n - 1)] &&
        ys[i] == py[static_cast<std::size_t>(n - 1)]) {
      continue;
    }
    px[static_cast<std::size_t>(n)] = xs[i];
    py[static_cast<std::size_t>(n)] = ys[i];
    ++n;
  }
  const auto current = static_cast<uint8_t>(colour_);
  if (n == 1) {
    put_pixel(px[0], py[0], current);
  } else if (n == 2) {
    draw_line(px[0], py[0], px[1], py[1], current);
  } else {
    // The outline in the fill colour first, so the filled area is the same
    // closed shape whether or not an outline follows.
    fill_polygon_inside(px.data(), py.data(), n, device_colour(fill_colour));
    draw_closed_outline(px.data(), py.data(), n, device_colour(fill_colour));
    if (outline_colour >= 0) {
      draw_closed_outline(px.data(), py.data(), n, device_colour(outline_colour));
    }
  }
}

}  // namespace atomreel
