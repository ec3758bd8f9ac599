// The framebuffer's modes, pages, pixels and 8x8 text. The shapes are in
// framebuffer_ellipses.cpp and framebuffer_polygons.cpp.
#include "platform/framebuffer.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "core/numbers.h"

namespace atomreel {
namespace {

constexpr std::array<DisplayModeInfo, 5> display_modes = {{
    {16, 640, 350, 2, 137},
    {18, 640, 480, 1, 100},
    {258, 800, 600, 2, 100},
    {260, 1024, 768, 2, 100},
    {262, 1280, 1024, 2, 100},
}};
static_assert(display_modes.size() == 5);

constexpr std::array<std::array<uint8_t, 8>, 256> font8x8 =
#include "font8x8_table.inc"
    ;
static_assert(font8x8.size() == 256);

// One glyph row (high bit leftmost) as a mask of the 8 bytes it covers.
constexpr std::array<uint64_t, 256> glyph_row_masks = [] {
  std::array<uint64_t, 256> masks{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    std::array<uint8_t, 8> bytes{};
    for (unsigned b = 0; b < 8; ++b) bytes[b] = (bits & (0x80u >> b)) != 0 ? 0xFF : 0;
    masks[bits] = std::bit_cast<uint64_t>(bytes);
  }
  return masks;
}();

// The set bits of one glyph row (high bit leftmost) as the 8 bytes from p.
void blend_eight(uint8_t* p, uint8_t bits, uint64_t colour8) {
  const uint64_t mask = glyph_row_masks[bits];
  uint64_t eight;
  std::memcpy(&eight, p, 8);
  eight = (eight & ~mask) | (colour8 & mask);
  std::memcpy(p, &eight, 8);
}

// Page numbers wrap around the mode's page count, negative ones too.
int32_t page_index(int32_t page, int32_t pages) {
  int32_t p = page % pages;
  return p < 0 ? p + pages : p;
}

uint8_t device_colour(int32_t colour) { return static_cast<uint8_t>(colour & 15); }

}  // namespace

bool blank_glyph(char c) {
  return std::bit_cast<uint64_t>(font8x8[static_cast<unsigned char>(c)]) == 0;
}

const DisplayModeInfo* find_display_mode(int32_t mode) {
  for (const DisplayModeInfo& m : display_modes) {
    if (m.mode == mode) return &m;
  }
  return nullptr;
}

bool Framebuffer::set_display_mode(int32_t mode) {
  const DisplayModeInfo* info = find_display_mode(mode);
  if (info == nullptr) return false;
  mode_ = *info;
  in_graphics_ = true;
  const auto used = static_cast<std::size_t>(mode_.width) * static_cast<std::size_t>(mode_.height);
  for (auto& page : pages_) std::fill_n(page.begin(), used, uint8_t{0});
  for (PageText& text : texts_) clear_page_text(text);
  active_ = visual_ = 0;
  colour_ = 15;
  text_mx_ = text_my_ = 1;
  return true;
}

void Framebuffer::restore_display_mode() { in_graphics_ = false; }

void Framebuffer::get_screen_extent(int32_t& max_x, int32_t& max_y, int32_t& max_colour) const {
  max_x = mode_.width - 1;
  max_y = mode_.height - 1;
  max_colour = 15;
}

int32_t Framebuffer::get_pixel_aspect(int32_t mode) const {
  const DisplayModeInfo* info = find_display_mode(mode);
  return info != nullptr ? info->aspect : 100;
}

void Framebuffer::set_active_page(int32_t page) { active_ = page_index(page, mode_.pages); }

void Framebuffer::set_visual_page(int32_t page) {
  visual_ = page_index(page, mode_.pages);
  if (listener_ != nullptr) listener_->page_shown(*this);
}

void Framebuffer::clear_active_page() {
  const auto used = static_cast<std::size_t>(mode_.width) * static_cast<std::size_t>(mode_.height);
  std::fill_n(active_pixels(), used, uint8_t{0});
  clear_page_text(active_text());
}

void Framebuffer::set_colour(int32_t colour) { colour_ = device_colour(colour); }

uint8_t Framebuffer::pixel(int32_t page, int32_t x, int32_t y) const {
  if (page < 0 || page >= mode_.pages) return 0;
  if (x < 0 || y < 0 || x >= mode_.width || y >= mode_.height) return 0;
  return page_pixels(page)[static_cast<std::size_t>(y) * static_cast<std::size_t>(mode_.width) +
                           static_cast<std::size_t>(x)];
}

const uint8_t* Framebuffer::page_pixels(int32_t page) const {
  return pages_[static_cast<std::size_t>(page_index(page, mode_.pages))].data();
}

const PageText& Framebuffer::page_text(int32_t page) const {
  return texts_[static_cast<std::size_t>(page_index(page, mode_.pages))];
}

void Framebuffer::set_text_scale(int32_t mx, int32_t my) {
  text_mx_ = std::max(mx, 1);
  text_my_ = std::max(my, 1);
}

// Only the characters that can reach the screen are kept: none past its
// right edge, and no trailing blank. Labels and screen lines are drawn every
// frame, so the common case (a text wholly inside the columns) is a few
// compares and the append.
void Framebuffer::record_text(const char* chars, int32_t length, int32_t x, int32_t y,
                              int32_t colour) {
  const int64_t advance = int64_t{8} * text_mx_;
  if (length <= 0 || x >= mode_.width || y >= mode_.height || y + int64_t{8} * text_my_ <= 0)
    return;
  int64_t kept = length;
  if (x + advance * kept > mode_.width) kept = (mode_.width - int64_t{x} + advance - 1) / advance;
  while (kept > 0 && chars[kept - 1] == ' ') --kept;
  if (kept == 0 || x + advance * kept <= 0) return;
  add_text_run(active_text(), chars, static_cast<int32_t>(kept), x, y, text_mx_, text_my_,
               device_colour(colour));
}

// Unmagnified characters wholly inside the columns take a glyph row as one
// masked 8-byte write (a character wholly on the screen all eight rows
// without a test); otherwise each set bit is visited on its own, with the
// column test made only for a character across a side of the screen.
void Framebuffer::draw_text(const char* chars, int32_t length, int32_t x, int32_t y,
                            int32_t colour) {
  record_text(chars, length, x, y, colour);
  const uint8_t c = device_colour(colour);
  const uint64_t c8 = uint64_t{c} * 0x0101010101010101u;
  const int64_t mx = text_mx_, my = text_my_;
  uint8_t* page = active_pixels();
  const bool whole_height = my == 1 && y >= 0 && int64_t{y} + 8 <= mode_.height;
  for (int32_t i = 0; i < length; ++i) {
    const int64_t left = x + int64_t{i} * 8 * mx;
    if (left >= mode_.width) break;  // every later character lies further right
    if (left + 8 * mx <= 0) continue;
    const auto& glyph = font8x8[static_cast<unsigned char>(chars[i])];
    if (std::bit_cast<uint64_t>(glyph) == 0) continue;  // a blank
    const bool whole_width = left >= 0 && left + 7 * mx < mode_.width;
    if (whole_width && mx == 1 && whole_height) {
      uint8_t* line = page + y * mode_.width + left;
      for (std::size_t row = 0; row < 8; ++row, line += mode_.width)
        blend_eight(line, glyph[row], c8);
      continue;
    }
    for (int64_t row = 0; row < 8; ++row) {
      unsigned bits = glyph[static_cast<std::size_t>(row)];
      const int64_t py = y + row * my;
      if (bits == 0 || py < 0 || py >= mode_.height) continue;
      uint8_t* line = page + py * mode_.width;
      if (whole_width && mx == 1) {
        blend_eight(line + left, static_cast<uint8_t>(bits), c8);
        continue;
      }
      for (; bits != 0; bits &= bits - 1) {
        const int64_t px = left + (7 - std::countr_zero(bits)) * mx;
        if (whole_width || (px >= 0 && px < mode_.width)) line[px] = c;
      }
    }
  }
}

void Framebuffer::fill_text(const char* chars, int32_t length, int64_t x, int64_t y,
                            int32_t colour) {
  // Past the int range the text lies far off the screen, where nothing is
  // recorded anyway.
  record_text(chars, length, clamp_to_int(x), clamp_to_int(y), colour);
  const uint8_t c = device_colour(colour);
  const int64_t mx = text_mx_, my = text_my_;
  const int64_t width = mode_.width, height = mode_.height;
  uint8_t* page = active_pixels();
  for (int32_t i = 0; i < length; ++i) {
    const int64_t left = x + int64_t{i} * 8 * mx;
    if (left >= width) break;  // every later character lies further right
    if (left + 8 * mx <= 0) continue;
    const auto& glyph = font8x8[static_cast<unsigned char>(chars[i])];
    for (int64_t row = 0; row < 8; ++row) {
      unsigned bits = glyph[static_cast<std::size_t>(row)];
      const int64_t top = y + row * my;
      const int64_t y0 = std::max<int64_t>(top, 0), y1 = std::min(top + my, height);
      if (bits == 0 || y0 >= y1) continue;
      for (; bits != 0; bits &= bits - 1) {
        const int64_t cell = left + (7 - std::countr_zero(bits)) * mx;
        const int64_t x0 = std::max<int64_t>(cell, 0), x1 = std::min(cell + mx, width);
        if (x0 >= x1) continue;
        for (int64_t py = y0; py < y1; ++py) {
          std::memset(page + py * width + x0, c, static_cast<std::size_t>(x1 - x0));
        }
      }
    }
  }
}

}  // namespace atomreel
