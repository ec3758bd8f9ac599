// Ellipses on the active page, row by row, clipped to the screen once, so the
// cost never exceeds the visible rows whatever the sizes. A row's half-width
// comes from one exact integer test (64-bit for every ordinary size, 128-bit
// beyond), once per size for the small ones, whose rows are then stamped as
// masked 16-byte writes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/framebuffer.h"
#include "platform/framebuffer_spans.h"

namespace atomreel {
namespace {

using spans::blend16;
using spans::Bytes16;
using spans::Canvas;
using spans::load16;
using spans::store16;

__extension__ typedef unsigned __int128 Wide;

Wide isqrt(Wide n) {
  auto r = static_cast<Wide>(std::sqrt(static_cast<long double>(n)));
  if (r > UINT64_MAX) r = UINT64_MAX;  // the root of a 128-bit number fits in 64 bits
  while (r > 0 && r * r > n) --r;
  while (r < UINT64_MAX && (r + 1) * (r + 1) <= n) ++r;
  return r;
}

// The half-widths of an ellipse's rows: for row dy >= 0 the largest dx >= 0
// with (2dx / (2a+1))^2 + (2dy / (2b+1))^2 <= 1, that is
// (2 (2b+1) dx)^2 <= (2a+1)^2 ((2b+1)^2 - 4 dy^2), or -1 beyond row b.
// a, b >= 0 and below 2^31.
class RowWidths {
 public:
  RowWidths(int64_t a, int64_t b)
      : a_(a),
        b_(b),
        wa_(static_cast<uint64_t>(2 * a + 1)),
        wb_(static_cast<uint64_t>(2 * b + 1)),
        narrow_(wa_ * wb_ < (uint64_t{1} << 31)),
        inverse_(1.0 / static_cast<double>(2 * wb_)) {}

  int64_t at(int64_t dy) const {
    if (dy > b_) return -1;
    return narrow_ ? narrow_width(dy) : wide_width(dy);
  }

 private:
  // wa * wb < 2^31: every square below fits in 64 bits, (2 wb (a+1))^2
  // included. The floating guess can be a little off only for the largest
  // n; the two loops make the answer exact whatever it is.
  int64_t narrow_width(int64_t dy) const {
    const auto d = static_cast<uint64_t>(dy);
    const uint64_t n = wa_ * wa_ * (wb_ * wb_ - 4 * d * d);
    auto w = static_cast<uint64_t>(std::sqrt(static_cast<double>(n)) * inverse_);
    const uint64_t m = 2 * wb_;
    while (w > 0 && (m * w) * (m * w) > n) --w;
    while (w < static_cast<uint64_t>(a_) && (m * (w + 1)) * (m * (w + 1)) <= n) ++w;
    return static_cast<int64_t>(w);
  }

  int64_t wide_width(int64_t dy) const {
    const Wide wa = wa_, wb = wb_;
    const auto d = static_cast<Wide>(dy);
    const Wide n = wa * wa * (wb * wb - 4 * d * d);
    return static_cast<int64_t>(isqrt(n) / (2 * wb));
  }

  int64_t a_, b_;
  uint64_t wa_, wb_;
  bool narrow_;
  double inverse_;
};

// The rows an ellipse centred on row cy with half height b shows: top to
// bottom on the screen, and the range of |y - cy| they take.
struct VisibleRows {
  int64_t top, bottom, near, far;
};

bool visible_rows(int64_t cy, int64_t b, int32_t height, VisibleRows& v) {
  v.top = std::max<int64_t>(cy - b, 0);
  v.bottom = std::min<int64_t>(cy + b, height - 1);
  if (v.top > v.bottom) return false;
  v.near = cy < v.top ? v.top - cy : cy > v.bottom ? cy - v.bottom : 0;
  v.far = std::max(std::llabs(v.top - cy), std::llabs(v.bottom - cy));
  return true;
}

// Both rows cy - dy and cy + dy that are visible (one row for dy = 0).
template <class Draw>
void mirrored_rows(int64_t cy, int64_t dy, const VisibleRows& v, const Draw& draw) {
  if (cy - dy >= v.top) draw(cy - dy);
  if (dy != 0 && cy + dy <= v.bottom) draw(cy + dy);
}

template <class Widths>
void fill_ellipse_rows(const Canvas& canvas, int64_t cx, int64_t cy, const VisibleRows& v,
                       const Widths& width, uint8_t colour) {
  for (int64_t dy = v.near; dy <= v.far; ++dy) {
    const int64_t w = width(dy);
    mirrored_rows(cy, dy, v, [&](int64_t y) { canvas.span(y, cx - w, cx + w, colour); });
  }
}

template <class Widths>
void outline_ellipse_rows(const Canvas& canvas, int64_t cx, int64_t cy, const VisibleRows& v,
                          const Widths& width, uint8_t colour) {
  int64_t w = width(v.near);
  for (int64_t dy = v.near; dy <= v.far; ++dy) {
    // The border on this row runs from just past the end of the next row
    // outward to this row's end, so the outline has no gaps.
    const int64_t outer = width(dy + 1);
    const int64_t start = std::min(outer + 1, w);
    mirrored_rows(cy, dy, v, [&](int64_t y) {
      canvas.span(y, cx - w, cx - start, colour);
      canvas.span(y, cx + start, cx + w, colour);
    });
    w = outer;
  }
}

// A stamp row: of the 16 bytes from p, those of the inside mask set to the
// inside colour, then those of the rim mask to the rim colour (an absent
// part has an empty mask), in one load and one store.
void stamp_row(uint8_t* p, Bytes16 inside_mask, uint8_t inside, Bytes16 rim_mask, uint8_t rim) {
  store16(p, blend16(blend16(load16(p), inside_mask, inside), rim_mask, rim));
}

// Bytes lo to hi (either may lie outside 0..15) of a stamp row set to 0xFF.
void set_mask_bytes(std::array<uint8_t, 16>& mask, int64_t lo, int64_t hi) {
  for (int64_t k = std::max<int64_t>(lo, 0); k <= std::min<int64_t>(hi, 15); ++k)
    mask[static_cast<std::size_t>(k)] = 0xFF;
}

}  // namespace

const Framebuffer::EllipseMemo* Framebuffer::ellipse_memo(int32_t a, int32_t b) {
  if (b >= ellipse_memo_rows - 1) return nullptr;
  EllipseMemo& e = ellipse_memo_[static_cast<std::size_t>((a & 7) | ((b & 7) << 3))];
  if (e.a == a && e.b == b) return &e;
  const RowWidths widths(a, b);
  for (int32_t dy = 0; dy <= b + 1; ++dy)
    e.width[static_cast<std::size_t>(dy)] = static_cast<int32_t>(widths.at(dy));
  e.a = a;
  e.b = b;
  e.stamped = a <= (stamp_size - 1) / 2 && b < stamp_size;  // 2a + 1 and b + 1 columns and rows
  if (!e.stamped) return &e;
  // The same spans as the row loops below, relative to column cx - a.
  for (int32_t dy = 0; dy <= b; ++dy) {
    const int64_t w = e.width[static_cast<std::size_t>(dy)];
    const int64_t start = std::min<int64_t>(e.width[static_cast<std::size_t>(dy + 1)] + 1, w);
    auto& fill = e.fill[static_cast<std::size_t>(dy)];
    auto& rim = e.rim[static_cast<std::size_t>(dy)];
    fill.fill(0);
    rim.fill(0);
    set_mask_bytes(fill, a - w, a + w);
    set_mask_bytes(rim, a - w, a - start);
    set_mask_bytes(rim, a + start, a + w);
  }
  return &e;
}

// Small ellipses wholly within the columns (16 bytes from cx - a included)
// are stamped row by row; the rest are drawn as clipped spans. The inside
// goes first, then the rim over it; a negative colour leaves that part out.
void Framebuffer::ellipse_rows(int32_t cx, int32_t cy, int32_t half_width, int32_t half_height,
                               int32_t inside, int32_t rim) {
  if (half_width < 0 || half_height < 0) return;
  if (int64_t{cx} - half_width >= mode_.width || int64_t{cx} + half_width < 0) return;
  VisibleRows v;
  if (!visible_rows(cy, half_height, mode_.height, v)) return;
  const Canvas canvas{active_pixels(), mode_.width};
  const auto inside_c = static_cast<uint8_t>(inside), rim_c = static_cast<uint8_t>(rim);
  const EllipseMemo* memo = ellipse_memo(half_width, half_height);
  const int64_t left = int64_t{cx} - half_width;
  if (memo != nullptr && memo->stamped && left >= 0 && left + stamp_size <= mode_.width) {
    uint8_t* p = canvas.row(v.top) + left;
    for (int64_t y = v.top; y <= v.bottom; ++y, p += canvas.width) {
      const auto dy = static_cast<std::size_t>(std::llabs(y - cy));
      const Bytes16 inside_mask = inside >= 0 ? load16(memo->fill[dy].data()) : Bytes16{};
      const Bytes16 rim_mask = rim >= 0 ? load16(memo->rim[dy].data()) : Bytes16{};
      stamp_row(p, inside_mask, inside_c, rim_mask, rim_c);
    }
    return;
  }
  const RowWidths widths(half_width, half_height);
  const auto rows = [memo, &widths](int64_t dy) {
    return memo != nullptr ? int64_t{memo->width[static_cast<std::size_t>(dy)]} : widths.at(dy);
  };
  if (inside >= 0) fill_ellipse_rows(canvas, cx, cy, v, rows, inside_c);
  if (rim >= 0) outline_ellipse_rows(canvas, cx, cy, v, rows, rim_c);
}

void Framebuffer::fill_ellipse(int32_t cx, int32_t cy, int32_t half_width, int32_t half_height) {
  ellipse_rows(cx, cy, half_width, half_height, colour_, -1);
}

void Framebuffer::draw_ellipse(int32_t cx, int32_t cy, int32_t half_width, int32_t half_height) {
  ellipse_rows(cx, cy, half_width, half_height, -1, colour_);
}

void Framebuffer::fill_outlined_ellipse(int32_t cx, int32_t cy, int32_t half_width,
                                        int32_t half_height, int32_t outline_colour) {
  const int32_t inside = colour_;
  set_colour(outline_colour);
  ellipse_rows(cx, cy, half_width, half_height, inside, colour_);
}

}  // namespace atomreel
