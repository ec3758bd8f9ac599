// Crystal (fractional) coordinates and the construction points of the cell.
#pragma once

#include <array>

#include "core/capacity.h"
#include "core/sized_table.h"
#include "core/table.h"
#include "input/frame.h"
#include "settings/settings.h"

namespace atomreel {

void fractional_to_cartesian(int n, SizedTable<float>& x, SizedTable<float>& y,
                             SizedTable<float>& z, float a, float b, float c, float alpha,
                             float beta, float gamma);

// The three edge vectors of the cell a, b, c, alpha, beta, gamma (lengths in
// angstrom, angles in degrees) in the frame fractional_to_cartesian converts
// to: a along x, b in the x-y plane. u a + v b + w c of them is, to the bit,
// the point that conversion gives for (u, v, w).
std::array<Vec3, 3> cell_edge_vectors(float a, float b, float c, float alpha, float beta,
                                      float gamma);

struct CellCorner {
  float x, y, z;
};

// The eight corners of the unit cell, in the order of the cell display:
// fractional 0 and 1, converted to Cartesian with the cell (a, b, c, alpha,
// beta, gamma) to the bit as fractional_to_cartesian converts an atom when
// convert is true.
std::array<CellCorner, 8> cell_corner_points(const Table<float, 6>& cell, bool convert);

// The eight corners of the cell the file gave as vectors (frame_cell_given),
// in the order of the cell display, in the file's frame.
std::array<CellCorner, 8> cell_vector_corners(const Frame& frame);

// Length of each of the three cell vectors of the frame.
float cell_vector_length(const Frame& frame, int k);

// Number of points add_cell_edges appends: 24 + 12 (NAXESDIV - 1), NAXESDIV
// taken as at least 1.
int cell_point_count(const Settings& settings);

// Appends the 24 + 12 (NAXESDIV - 1) cell points after the atoms (fractional
// coordinates) and sets the distance windows of the last three bond types
// (those that exist when NBONDTYPES < 3). Raises InputError when the points
// do not fit; callers check the capacity first with cell_point_count.
void add_cell_edges(Frame& frame, Settings& settings, float a, float b, float c);

// add_cell_edges for the cell the file gave as vectors: the points go along
// the vectors' own edges, from the cell's origin, so the box is drawn where
// the cell lies among the atoms; the bond windows follow the vectors' lengths.
void add_cell_edges_along_vectors(Frame& frame, Settings& settings);

// After the pre-read, with the cell display on: slots 501-503 join the
// present elements and DISTBONDMAX(13..15) bound the cell-axis bonds from the
// largest cell edges.
void preread_cell_step(Frame& frame, Settings& settings);

}  // namespace atomreel
