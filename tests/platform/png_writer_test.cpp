// PNG pictures read back with libpng: size, palette, pixels and the pixel
// aspect in pHYs; write failures name the file and the reason.
#include "platform/png_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/errors.h"
#include "platform/framebuffer.h"
#include "support/png_read.h"
#include "support/temp_dir.h"

namespace atomreel {
namespace {

// Every colour in a band, and a disc, so rows and columns differ.
void draw_pattern(Framebuffer& fb) {
  for (int c = 0; c < 16; ++c) {
    const int32_t x0 = c * 8, x1 = x0 + 7;
    const int32_t xs[] = {x0, x1, x1, x0}, ys[] = {0, 0, 9, 9};
    fb.fill_polygon(xs, ys, 4, c, c);
  }
  fb.set_colour(12);
  fb.fill_ellipse(300, 200, 40, 30);
}

class PngWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { fb = std::make_unique<Framebuffer>(); }
  std::unique_ptr<Framebuffer> fb;
  testing::TempDir dir;
};

TEST_F(PngWriterTest, IndexedPageComesBackPixelForPixel) {
  ASSERT_TRUE(fb->set_display_mode(16));
  fb->set_active_page(1);
  draw_pattern(*fb);
  const std::string path = dir.file("page.png");
  write_page_png(path, *fb, 1);

  const testing::PngPicture p = testing::read_png(path);
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.width, 640u);
  EXPECT_EQ(p.height, 350u);
  EXPECT_EQ(p.colour_type, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(p.bit_depth, 4);
  ASSERT_EQ(p.palette.size(), 16u);
  for (size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(p.palette[i].red, standard_palette[i].r) << i;
    EXPECT_EQ(p.palette[i].green, standard_palette[i].g) << i;
    EXPECT_EQ(p.palette[i].blue, standard_palette[i].b) << i;
  }
  int differences = 0;
  for (uint32_t y = 0; y < p.height; ++y)
    for (uint32_t x = 0; x < p.width; ++x)
      differences += p.at(x, y) != fb->pixel(1, static_cast<int>(x), static_cast<int>(y));
  EXPECT_EQ(differences, 0);
  EXPECT_EQ(p.at(300, 200), 12u);
  EXPECT_EQ(p.at(15 * 8, 5), 15u);
}

TEST_F(PngWriterTest, PixelAspectIsInThePhysChunk) {
  struct Case {
    int mode;
    uint32_t x, y;
  };
  for (const Case& c : {Case{16, 137, 100}, Case{18, 1, 1}, Case{260, 1, 1}}) {
    SCOPED_TRACE(c.mode);
    ASSERT_TRUE(fb->set_display_mode(c.mode));
    const std::string path = dir.file("aspect.png");
    write_page_png(path, *fb, 0);
    const testing::PngPicture p = testing::read_png(path);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.width, static_cast<uint32_t>(fb->width()));
    EXPECT_EQ(p.height, static_cast<uint32_t>(fb->height()));
    ASSERT_TRUE(p.has_phys);
    EXPECT_EQ(p.phys_x, c.x);
    EXPECT_EQ(p.phys_y, c.y);
    EXPECT_EQ(p.phys_unit, PNG_RESOLUTION_UNKNOWN);
  }
}

TEST_F(PngWriterTest, RgbPictureShowsTheStandardPalette) {
  ASSERT_TRUE(fb->set_display_mode(18));
  draw_pattern(*fb);
  const std::string path = dir.file("rgb.png");
  write_page_png(path, *fb, 0, PngColour::rgb);
  const testing::PngPicture p = testing::read_png(path);
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.colour_type, PNG_COLOR_TYPE_RGB);
  EXPECT_EQ(p.height, 480u);
  for (int c = 0; c < 16; ++c) {
    const Rgb& want = standard_palette[static_cast<size_t>(c)];
    EXPECT_EQ(p.at(static_cast<uint32_t>(c * 8 + 3), 4),
              (uint32_t{want.r} << 16) | (uint32_t{want.g} << 8) | want.b)
        << c;
  }
  EXPECT_EQ(p.at(300, 200), 0xFF5555u);
}

TEST_F(PngWriterTest, MissingFolderIsAnOutputErrorNamingTheFile) {
  const std::string path = dir.file("no-such-folder/page.png");
  try {
    write_page_png(path, *fb, 0);
    FAIL() << "no error";
  } catch (const OutputError& e) {
    EXPECT_EQ(std::string(e.what()),
              "atomreel: cannot write " + path + ": No such file or directory");
  }
}

TEST_F(PngWriterTest, FullDiskIsAnOutputError) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ASSERT_TRUE(fb->set_display_mode(16));
  try {
    write_page_png("/dev/full", *fb, 0);
    FAIL() << "no error";
  } catch (const OutputError& e) {
    EXPECT_EQ(std::string(e.what()), "atomreel: cannot write /dev/full: No space left on device");
  }
}

}  // namespace
}  // namespace atomreel
