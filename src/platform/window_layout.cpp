// Window sizes and the letterboxed place of the picture in a window.
#include "platform/window_layout.h"

#include <algorithm>

namespace atomreel {
namespace {

int32_t rounded_ratio(int64_t num, int64_t den) {
  return static_cast<int32_t>((2 * num + den) / (2 * den));
}

// The window as wanted, or the largest of its shape on the usable area when
// it would not fit there; a window larger than the screen cannot be seen whole
// nor easily moved. An unknown area (0) limits nothing.
PixelSize within_screen(PixelSize wanted, PixelSize usable) {
  if (usable.w <= 0 || usable.h <= 0 || (wanted.w <= usable.w && wanted.h <= usable.h)) {
    return wanted;
  }
  const PixelRect r = fit_picture(usable, wanted);
  return {r.w, r.h};
}

}  // namespace

PixelSize square_pixel_size(int32_t width, int32_t height, int32_t aspect) {
  return {width, std::max(1, rounded_ratio(int64_t{height} * aspect, 100))};
}

PixelSize initial_window_size(PixelSize picture, int32_t scale, PixelSize usable) {
  int32_t n = std::min(scale, 16);
  if (n <= 0) n = 2 * picture.w <= usable.w && 2 * picture.h <= usable.h ? 2 : 1;
  return within_screen({picture.w * n, picture.h * n}, usable);
}

PixelRect fit_picture(PixelSize window, PixelSize picture) {
  if (window.w <= 0 || window.h <= 0 || picture.w <= 0 || picture.h <= 0) return {0, 0, 0, 0};
  int32_t w = window.w, h = window.h;
  if (int64_t{window.w} * picture.h <= int64_t{window.h} * picture.w) {
    h = std::max(1, rounded_ratio(int64_t{window.w} * picture.h, picture.w));
  } else {
    w = std::max(1, rounded_ratio(int64_t{window.h} * picture.w, picture.h));
  }
  return {(window.w - w) / 2, (window.h - h) / 2, w, h};
}

PictureScale picture_pixels_per_window_pixel(PixelSize window, PixelSize picture) {
  const PixelRect r = fit_picture(window, picture);
  if (r.w <= 0 || r.h <= 0) return {0, 0};
  return {static_cast<float>(picture.w) / static_cast<float>(r.w),
          static_cast<float>(picture.h) / static_cast<float>(r.h)};
}

}  // namespace atomreel
