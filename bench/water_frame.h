// A water-like frame for the view and bond benchmarks: n/3 randomly turned
// molecules at liquid density, the same every run (fixed seed), in tables
// made for the frame's atoms (the default capacity at least).
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "input/frame.h"
#include "model/bonds.h"
#include "settings/settings.h"
#include "view/screen_geometry.h"
#include "view/view_geometry.h"
#include "view/view_history.h"

namespace atomreel::bench {

struct WaterScene {
  explicit WaterScene(const Capacities& c)
      : frame(std::make_unique<Frame>(c)),
        projected(std::make_unique<Projected>(c)),
        history(std::make_unique<ViewHistory>(c)),
        bonds(std::make_unique<BondList>(c)),
        sort_work(std::make_unique<DepthSortScratch>(c)),
        bond_work(std::make_unique<BondSearchScratch>(c)) {}

  std::unique_ptr<Settings> settings = std::make_unique<Settings>();
  std::unique_ptr<Frame> frame;
  std::unique_ptr<Projected> projected;
  std::unique_ptr<ViewHistory> history;
  std::unique_ptr<BondList> bonds;
  std::unique_ptr<DepthSortScratch> sort_work;
  std::unique_ptr<BondSearchScratch> bond_work;
  ScreenGeometry screen;
  ViewValues view;

  // Puts the as-read atoms back into the current arrays.
  void restore() {
    for (int i = 1; i <= frame->atom_count; ++i) {
      frame->atom_x(i) = frame->as_read_x(i);
      frame->atom_y(i) = frame->as_read_y(i);
      frame->atom_z(i) = frame->as_read_z(i);
      frame->atom_element(i) = frame->as_read_element(i);
      frame->atom_number(i) = frame->as_read_number(i);
    }
  }
};

inline void place_atom(Frame& f, int i, float x, float y, float z, int32_t element) {
  f.as_read_x(i) = x;
  f.as_read_y(i) = y;
  f.as_read_z(i) = z;
  f.as_read_element(i) = element;
  f.as_read_number(i) = i;
  f.extents.xmin = std::fmin(f.extents.xmin, x);
  f.extents.xmax = std::fmax(f.extents.xmax, x);
  f.extents.ymin = std::fmin(f.extents.ymin, y);
  f.extents.ymax = std::fmax(f.extents.ymax, y);
  f.extents.zmin = std::fmin(f.extents.zmin, z);
  f.extents.zmax = std::fmax(f.extents.zmax, z);
}

inline std::unique_ptr<WaterScene> water_scene(int atoms) {
  auto w = std::make_unique<WaterScene>(
      Capacities{std::max(atoms, default_atom_capacity), default_frame_capacity});
  set_default_settings(*w->settings);
  Frame& f = *w->frame;
  const int molecules = atoms / 3;
  const float side = std::cbrt(static_cast<float>(molecules) / 0.0334f);  // 1 g/cm3
  std::mt19937 random(20240601u);
  std::uniform_real_distribution<float> along(0.0f, side), unit(-1.0f, 1.0f);
  for (int m = 0; m < molecules; ++m) {
    const float ox = along(random), oy = along(random), oz = along(random);
    const int i = 3 * m + 1;
    place_atom(f, i, ox, oy, oz, 8);
    for (int h = 1; h <= 2; ++h) {
      float dx = unit(random), dy = unit(random), dz = unit(random);
      const float len = std::sqrt(dx * dx + dy * dy + dz * dz) + 1e-6f;
      place_atom(f, i + h, ox + 0.96f * dx / len, oy + 0.96f * dy / len, oz + 0.96f * dz / len, 1);
    }
  }
  f.atom_count = 3 * molecules;
  f.present_element_count = 2;
  f.present_elements(1) = 8;
  f.present_elements(2) = 1;
  w->screen.eye_distance_pixels = 1150.2f;
  w->screen.screen_centre_x = 319.5f;
  w->screen.screen_centre_y = 239.0f;
  w->screen.screen_origin_y = 182.6f;
  fit_view(*w->settings, w->screen, f.extents, w->view);
  prepare_bond_types(*w->settings, f, *w->bonds);
  reset_history_defaults(*w->history);
  w->restore();
  return w;
}

}  // namespace atomreel::bench
