// A snapshot shows the picture on the screen: the frame is drawn into the
// framebuffer and written as a snapshot, Ghostscript renders the snapshot, and
// the two pictures are compared point by point, allowing for the page's
// quarter turn (screen x runs up the page, screen y to the right).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "output/output_fixture.h"
#include "output/postscript.h"
#include "render/frame_drawing.h"
#include "support/png_read.h"

namespace atomreel {
namespace {

struct Rgb8 {
  int r, g, b;
};

// PostScript's sethsbcolor.
Rgb8 hsb_to_rgb(float h, float s, float v) {
  const float h6 = h * 6.0f;
  const int sector = static_cast<int>(std::floor(h6)) % 6;
  const float f = h6 - std::floor(h6);
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  float r = v, g = t, b = p;
  switch (sector) {
    case 1:
      r = q, g = v, b = p;
      break;
    case 2:
      r = p, g = v, b = t;
      break;
    case 3:
      r = p, g = q, b = v;
      break;
    case 4:
      r = t, g = p, b = v;
      break;
    case 5:
      r = v, g = p, b = q;
      break;
    default:
      break;
  }
  const auto byte = [](float c) { return static_cast<int>(std::lround(c * 255.0f)); };
  return {byte(r), byte(g), byte(b)};
}

Rgb8 unpack(uint32_t rgb) {
  return {static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xff),
          static_cast<int>(rgb & 0xff)};
}

bool near(Rgb8 a, Rgb8 b, int tolerance = 4) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

class SnapshotPicture : public OutputTest {
 protected:
  // Colour-name table position of colour indices 0 to 15 (first name).
  Rgb8 ps_colour(int index) const {
    const int n = index + 1;
    return hsb_to_rgb(s->settings.HUE(n), s->settings.SAT(n), s->settings.BRI(n));
  }
};

TEST_F(SnapshotPicture, AtomsAppearWhereTheScreenShowsThem) {
  if (!have_ghostscript()) GTEST_SKIP() << "Ghostscript is not installed";
  Settings& st = s->settings;
  st.IPERSP = 0;
  st.IFRAMETEXT = 0;
  st.IWAIT = 0;
  st.ICOLORONOFF = 1;
  const float a = s->screen.pixel_aspect;
  // Atoms well inside the part of the screen the page margins keep.
  struct Atom {
    float x, row, radius;
    int colour;
  };
  const Atom atoms[] = {{180, 80, 25, 4},   {300, 120, 30, 9},  {420, 90, 20, 2},
                        {250, 220, 35, 14}, {450, 230, 28, 13}, {360, 180, 15, 1}};
  int n = 0;
  for (const Atom& at : atoms) place(++n, at.x, at.row * a, at.radius, at.colour, 0);
  bond(1, 2, 0);
  bond(2, 6, 15);
  bond(4, 5, 11);

  draw_frame(s->scene(), s->drawing, s->framebuffer);
  snapshot();
  const GhostscriptRun run = render_snapshot(dir.file("atomreel.ps1"), dir.file("picture.png"));
  ASSERT_TRUE(run.ok) << run.log;
  const testing::PngPicture page = testing::read_png(dir.file("picture.png"));
  ASSERT_TRUE(page.ok);
  // Cropped to the bounding box 59 84 535 757 at one pixel per point.
  ASSERT_EQ(page.width, 535u - 59u);
  ASSERT_EQ(page.height, 757u - 84u);

  const float points_per_pixel = 297.0f / 639.0f * 2.83465f;
  const auto page_at = [&](float x, float y_square) {
    const long column = std::lround(y_square * points_per_pixel - 59.0f);
    const long row = std::lround(757.0f - x * points_per_pixel);
    if (column < 0 || row < 0 || column >= long{page.width} || row >= long{page.height})
      return Rgb8{-100, -100, -100};  // off the page: agrees with nothing
    return unpack(page.at(static_cast<uint32_t>(column), static_cast<uint32_t>(row)));
  };
  const Framebuffer& fb = s->framebuffer;
  const int shown = fb.active_page();

  // Every disc centre: the screen and the page show the atom's colour.
  for (const Atom& at : atoms) {
    SCOPED_TRACE(::testing::Message() << at.x << ", " << at.row);
    EXPECT_EQ(fb.pixel(shown, static_cast<int>(at.x), static_cast<int>(at.row)), at.colour);
    EXPECT_TRUE(near(page_at(at.x, at.row * a), ps_colour(at.colour)));
  }

  // Over the whole picture, wherever the screen is uniform around a point,
  // the page agrees on whether something is drawn there.
  const Rgb8 background = ps_colour(st.IBACKCOLOR);
  int compared = 0, agreed = 0, drawn = 0;
  // Rows 36 to 292 and columns 70 to 570 lie inside the page margins.
  for (int row = 36; row <= 292; row += 3) {
    for (int x = 70; x <= 570; x += 3) {
      const auto ink = [&](int cx, int cy) { return fb.pixel(shown, cx, cy) != st.IBACKCOLOR; };
      bool uniform = true;
      for (int dy = -3; dy <= 3 && uniform; ++dy)
        for (int dx = -3; dx <= 3 && uniform; ++dx) uniform = ink(x + dx, row + dy) == ink(x, row);
      if (!uniform) continue;
      const bool screen_ink = ink(x, row);
      const bool page_ink =
          !near(page_at(static_cast<float>(x), static_cast<float>(row) * a), background, 6);
      ++compared;
      agreed += screen_ink == page_ink;
      drawn += screen_ink;
    }
  }
  EXPECT_GT(compared, 10000);
  EXPECT_GT(drawn, 500);
  EXPECT_GE(agreed, compared * 98 / 100) << agreed << " of " << compared;
}

}  // namespace
}  // namespace atomreel
