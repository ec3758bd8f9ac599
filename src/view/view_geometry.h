// Fit, projection and depth order of the current frame.
#pragma once

#include "input/frame.h"
#include "settings/settings.h"
#include "view/depth_sort_scratch.h"
#include "view/screen_geometry.h"
#include "view/view_state.h"

namespace atomreel {

// Once, at the end of the pre-read, with the extents of every atom read there.
void fit_view(const Settings& s, const ScreenGeometry& g, const Extents& e, ViewValues& v);

// The scale after the zoom steps: the fit's scale times the square root of 2
// once per step in, divided by it once per step out, step by step, so that
// a run of steps one way gives the scale each step would have given.
float zoomed_screen_scale(float initial_screen_scale, int32_t zoom_steps);

// Screen position, depth, radius and colour of atoms 1 to atom_count. With
// perspective, an atom at or beyond the eye plane gets the largest float as
// depth (so the depth clip hides it for any CLIP), radius 0 and the screen
// reference point: nothing infinite or NaN reaches the drawing.
void project_atoms(const Settings& s, const ScreenGeometry& g, const ViewValues& v,
                   const Frame& f, Projected& p);

// Far-to-near order of the six per-atom arrays (selection rule: the first of
// equal values wins, chosen atom swapped into place), worked out in w, made
// for at least the frame's atoms.
void depth_sort(const Settings& s, const ScreenGeometry& g, const ViewValues& v, Frame& f,
                DepthSortScratch& w);

}  // namespace atomreel
