// Entering graphics, the screen constants every later step reads, filling the
// screen and leaving graphics. A display mode the device does not offer is a
// warning and the normal two-page mode; a display that cannot open leaves the
// run headless.
#include "render/display_setup.h"

#include <ostream>
#include <string>

#include "core/numbers.h"
#include "platform/console_line.h"
#include "platform/window_title.h"

namespace atomreel {
namespace {

constexpr int32_t normal_mode = 16;

int32_t choose_display_mode(const Settings& s, const Units& units, const Framebuffer& fb) {
  int32_t mode = fb.detect_display_mode();
  if (mode >= normal_mode) mode = normal_mode;
  const int32_t wanted = s.INMODE;
  if (wanted > 0) mode = wanted;
  if (find_display_mode(mode) == nullptr) {
    console_or_stdout(units) << "Display mode " << mode << " is not available; using mode "
                             << normal_mode << ".\n";
    mode = normal_mode;
  }
  return mode;
}

}  // namespace

bool open_graphics(const Settings& s, const Units& units, Display* display, Framebuffer& fb,
                   ScreenGeometry& g) {
  const int32_t mode = choose_display_mode(s, units, fb);
  g.display_mode = mode;
  fb.set_display_mode(mode);
  if (display == nullptr) return true;
  std::string title;
  compose_window_title(units.coordinate_file_name, 0, 0, title);
  return display->open(title, fb);
}

void setup_screen_geometry(Settings& s, const Framebuffer& fb, ScreenGeometry& g) {
  fb.get_screen_extent(s.NPIXWINX, s.NPIXWINY, g.max_colour_index);
  g.screen_max_x = static_cast<float>(s.NPIXWINX);
  g.screen_max_y = static_cast<float>(s.NPIXWINY);
  const int32_t right = trunc_to_int(g.screen_max_x);
  const int32_t bottom = trunc_to_int(g.screen_max_y);
  const int32_t xs[4] = {0, 0, right, right};
  const int32_t ys[4] = {0, bottom, bottom, 0};
  for (int c = 0; c < 4; ++c) {
    g.screen_corners_x[c] = xs[c];
    g.screen_corners_y[c] = ys[c];
  }
  g.pixel_aspect =
      static_cast<float>(fb.get_pixel_aspect(g.display_mode)) / 100.0f;
  g.screen_centre_x = g.screen_max_x / 2.0f;
  g.screen_centre_y = g.screen_max_y * g.pixel_aspect / 2.0f;
  g.screen_origin_y = g.screen_max_y * g.pixel_aspect * 0.38197f;
  g.eye_distance_pixels = g.screen_max_x * s.EYEDISTANCE / s.SCREENWIDTH;
  g.saved_clip = s.CLIP;
}

void fill_screen(Framebuffer& fb, const ScreenGeometry& g, int colour) {
  fb.fill_polygon(g.screen_corners_x, g.screen_corners_y, 4, colour, colour);
}

void close_graphics(Framebuffer& fb, Display* display) {
  fb.clear_active_page();
  fb.restore_display_mode();
  if (display != nullptr) display->close();
}

}  // namespace atomreel
