// View values set by the fit, the projected atom arrays, and the view history
// of rotations and translations replayed onto every newly read frame. The
// per-atom tables are sized for the atom capacity when they are made.
#pragma once

#include <cstdint>

#include "core/capacity.h"
#include "core/sized_table.h"
#include "core/table.h"
#include "core/vec.h"

namespace atomreel {

struct ViewValues {
  float screen_scale = 0;          // pixels per model unit at the front plane
  float initial_screen_scale = 0;  // as set by fit_view
  // Zoom steps since the fit: ) adds one, ( takes one away. The scale is
  // worked out from the count, so zooming back gives the fit's scale exactly.
  int32_t zoom_steps = 0;
  Vec3 view_centre;                // x mid, y at 0.38197 below the top, z front plane
  float view_mid_y = 0;
  float view_depth_min = 0;
  float depth_zoom_scale = 0;
};

// For every atom of the atom capacity; a copy is a second Projected of the
// same capacity.
struct Projected {
  explicit Projected(const Capacities& c = {})
      : atom_screen_x(c.atoms),
        atom_screen_y(c.atoms),
        atom_depth(c.atoms),
        atom_screen_radius(c.atoms),
        atom_colour(c.atoms) {}

  SizedTable<float> atom_screen_x;       // pixels from the left
  SizedTable<float> atom_screen_y;       // square units from the top
  SizedTable<float> atom_depth;          // pixels, larger is nearer (IPERSP 0, 1)
  SizedTable<float> atom_screen_radius;  // pixels
  SizedTable<int32_t> atom_colour;
};

struct ViewHistory {
  explicit ViewHistory(const Capacities& c = {})
      : step_input_x(c.atoms), step_input_y(c.atoms), step_input_z(c.atoms) {}

  Table<Mat3, history_entries> rotation_history;  // entry 1 is ROTATE
  Table<Vec3, history_entries> translation_history;  // entry 1 is TRANSLATE
  Table<Vec3, history_entries> centre_history;
  int32_t history_count = 0;
  int32_t history_active = 0;
  // Coordinates of the current frame just before a step, for every atom of
  // the atom capacity.
  SizedTable<float> step_input_x, step_input_y, step_input_z;
};

// All 512 entries become the identity with zero translation and centre.
inline void reset_history_defaults(ViewHistory& h) {
  h.rotation_history.fill(Mat3::identity());
  h.translation_history.fill(Vec3{});
  h.centre_history.fill(Vec3{});
}

}  // namespace atomreel
