// Reads a PNG file back for tests: size, colour type, palette, pHYs and the
// pixels (colour indices for palette files, else red-green-blue triples).
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace atomreel::testing {

struct PngPicture {
  bool ok = false;
  uint32_t width = 0, height = 0;
  int bit_depth = 0, colour_type = 0;
  std::vector<png_color> palette;
  bool has_phys = false;
  uint32_t phys_x = 0, phys_y = 0;
  int phys_unit = -1;
  std::vector<uint8_t> pixels;  // width * height indices, or width * height * 3

  // The colour index (palette files) or packed 0xRRGGBB (RGB files) at x, y.
  uint32_t at(uint32_t x, uint32_t y) const {
    const size_t i = static_cast<size_t>(y) * width + x;
    if (colour_type == PNG_COLOR_TYPE_PALETTE) return pixels[i];
    return (uint32_t{pixels[3 * i]} << 16) | (uint32_t{pixels[3 * i + 1]} << 8) | pixels[3 * i + 2];
  }
};

namespace png_read_detail {
inline bool read_into(std::FILE* f, PngPicture& p) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  p.width = png_get_image_width(png, info);
  p.height = png_get_image_height(png, info);
  p.bit_depth = png_get_bit_depth(png, info);
  p.colour_type = png_get_color_type(png, info);
  png_colorp pal = nullptr;
  int n = 0;
  if (png_get_PLTE(png, info, &pal, &n) != 0) p.palette.assign(pal, pal + n);
  png_uint_32 px = 0, py = 0;
  int unit = 0;
  if (png_get_pHYs(png, info, &px, &py, &unit) != 0) {
    p.has_phys = true, p.phys_x = px, p.phys_y = py, p.phys_unit = unit;
  }
  if (p.bit_depth < 8) png_set_packing(png);
  png_read_update_info(png, info);
  const size_t row_bytes = png_get_rowbytes(png, info);
  p.pixels.resize(row_bytes * p.height);
  for (uint32_t y = 0; y < p.height; ++y)
    png_read_row(png, p.pixels.data() + y * row_bytes, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}
}  // namespace png_read_detail

inline PngPicture read_png(const std::string& path) {
  PngPicture p;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return p;
  p.ok = png_read_detail::read_into(f, p);
  std::fclose(f);
  return p;
}

}  // namespace atomreel::testing
