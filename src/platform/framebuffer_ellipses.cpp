// Ellipses on the active page, row by row, clipped to the screen once, so the
// cost never exceeds the visible rows whatever the sizes. A row's half-width
// comes from one exact integer test (64-bit for every ordinary size, 128-bit
// beyond), once per size for the small ones; the smallest are kept as stamps
// whose rows are masked 16-byte writes, the inside and rim in one.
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

// The stamp rows from row on, one per page row from p down: the inside mask
// set to the inside colour, then the rim mask to the rim colour, in one load
// and one store a row. A part left out is not blended at all.
template <bool with_inside, bool with_rim, class Row>
void stamp_rows(uint8_t* p, int32_t stride, const Row* row, int64_t count, uint8_t inside,
                uint8_t rim) {
  for (const Row* end = row + count; row != end; ++row, p += stride) {
    Bytes16 v = load16(p);
    if constexpr (with_inside) v = blend16(v, load16(row->inside.data()), inside);
    if constexpr (with_rim) v = blend16(v, load16(row->rim.data()), rim);
    store16(p, v);
  }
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
  return &e;
}

// For 0 <= a <= stamp_max_a and 0 <= b < stamp_size.
const Framebuffer::EllipseStamp& Framebuffer::ellipse_stamp(int32_t a, int32_t b) {
  EllipseStamp& stamp = ellipse_stamps_[static_cast<std::size_t>(a + (stamp_max_a + 1) * b)];
  if (!stamp.made) make_ellipse_stamp(a, b, stamp);
  return stamp;
}

// The same spans as the row loops above, relative to column cx - a; row
// cy - dy and row cy + dy alike.
void Framebuffer::make_ellipse_stamp(int32_t a, int32_t b, EllipseStamp& stamp) {
  const RowWidths widths(a, b);
  for (int64_t dy = 0; dy <= b; ++dy) {
    const int64_t w = widths.at(dy);
    const int64_t start = std::min(widths.at(dy + 1) + 1, w);
    StampRow row{};
    set_mask_bytes(row.inside, a - w, a + w);
    set_mask_bytes(row.rim, a - w, a - start);
    set_mask_bytes(row.rim, a + start, a + w);
    stamp.rows[static_cast<std::size_t>(b - dy)] = row;
    stamp.rows[static_cast<std::size_t>(b + dy)] = row;
  }
  stamp.made = true;
}

// Small ellipses wholly within the columns (16 bytes from cx - a included)
// are stamped row by row; the rest are drawn as clipped spans. The inside
// goes first, then the rim over it; a negative colour leaves that part out.
void Framebuffer::ellipse_rows(int32_t cx, int32_t cy, int32_t half_width, int32_t half_height,
                               int32_t inside, int32_t rim) {
  if (half_width < 0 || half_height < 0 || (inside < 0 && rim < 0)) return;
  const int64_t left = int64_t{cx} - half_width;
  const auto inside_c = static_cast<uint8_t>(inside), rim_c = static_cast<uint8_t>(rim);
  if (half_width <= stamp_max_a && half_height < stamp_size && left >= 0 &&
      left + stamp_size <= mode_.width) {
    const int64_t first = int64_t{cy} - half_height;  // the stamp's top row
    const int64_t top = std::max<int64_t>(first, 0);
    const int64_t bottom = std::min<int64_t>(int64_t{cy} + half_height, mode_.height - 1);
    if (top > bottom) return;
    const StampRow* row = &ellipse_stamp(half_width, half_height).rows[0] + (top - first);
    uint8_t* p = active_pixels() + top * mode_.width + left;
    const int64_t count = bottom - top + 1;
    if (inside < 0) {
      stamp_rows<false, true>(p, mode_.width, row, count, inside_c, rim_c);
    } else if (rim < 0) {
      stamp_rows<true, false>(p, mode_.width, row, count, inside_c, rim_c);
    } else {
      stamp_rows<true, true>(p, mode_.width, row, count, inside_c, rim_c);
    }
    return;
  }
  if (left >= mode_.width || int64_t{cx} + half_width < 0) return;
  VisibleRows v;
  if (!visible_rows(cy, half_height, mode_.height, v)) return;
  const Canvas canvas{active_pixels(), mode_.width};
  const EllipseMemo* memo = ellipse_memo(half_width, half_height);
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
  colour_ = spans::device_colour(outline_colour);  // as set_colour does
  ellipse_rows(cx, cy, half_width, half_height, inside, colour_);
}

}  // namespace atomreel
