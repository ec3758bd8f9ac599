// The framebuffer's modes, pages, pixels and 8x8 text. The shapes (ellipses,
// polygons, lines) are in framebuffer_shapes.cpp.
#include "platform/framebuffer.h"

#include <algorithm>
#include <cstddef>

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

// Page numbers wrap around the mode's page count, negative ones too.
int32_t page_index(int32_t page, int32_t pages) {
  int32_t p = page % pages;
  return p < 0 ? p + pages : p;
}

uint8_t device_colour(int32_t colour) { return static_cast<uint8_t>(colour & 15); }

}  // namespace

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

uint8_t* Framebuffer::active_pixels() { return pages_[static_cast<std::size_t>(active_)].data(); }

void Framebuffer::put_pixel(int32_t x, int32_t y, uint8_t colour) {
  if (x < 0 || y < 0 || x >= mode_.width || y >= mode_.height) return;
  active_pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(mode_.width) +
                  static_cast<std::size_t>(x)] = colour;
}

void Framebuffer::fill_span(int64_t y, int64_t x0, int64_t x1, uint8_t colour) {
  if (y < 0 || y >= mode_.height) return;
  x0 = std::max<int64_t>(x0, 0);
  x1 = std::min<int64_t>(x1, mode_.width - 1);
  if (x0 > x1) return;
  uint8_t* row = active_pixels() + y * mode_.width;
  std::fill(row + x0, row + x1 + 1, colour);
}

void Framebuffer::set_text_scale(int32_t mx, int32_t my) {
  text_mx_ = std::max(mx, 1);
  text_my_ = std::max(my, 1);
}

void Framebuffer::draw_text(const char* chars, int32_t length, int32_t x, int32_t y,
                            int32_t colour) {
  const uint8_t c = device_colour(colour);
  const int64_t mx = text_mx_, my = text_my_;
  for (int32_t i = 0; i < length; ++i) {
    const int64_t left = x + int64_t{i} * 8 * mx;
    if (left >= mode_.width) break;  // every later character lies further right
    if (left + 8 * mx <= 0) continue;
    const auto& glyph = font8x8[static_cast<unsigned char>(chars[i])];
    for (int64_t row = 0; row < 8; ++row) {
      const int64_t py = y + row * my;
      if (py < 0 || py >= mode_.height || glyph[static_cast<std::size_t>(row)] == 0) continue;
      for (int64_t bit = 0; bit < 8; ++bit) {
        if ((glyph[static_cast<std::size_t>(row)] & (0x80 >> bit)) == 0) continue;
        const int64_t px = left + bit * mx;
        if (px >= 0 && px < mode_.width) {
          put_pixel(static_cast<int32_t>(px), static_cast<int32_t>(py), c);
        }
      }
    }
  }
}

}  // namespace atomreel
