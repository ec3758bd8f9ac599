// Crystal (fractional) coordinates and the construction points of the cell.
#pragma once

#include "core/capacity.h"
#include "core/table.h"
#include "input/frame.h"
#include "input/settings.h"

namespace atomreel {

void fractional_to_cartesian(int n, Table<float, max_atoms>& x, Table<float, max_atoms>& y,
                             Table<float, max_atoms>& z, float a, float b, float c, float alpha,
                             float beta, float gamma);

// Appends the 24 + 12 (NAXESDIV - 1) cell points after the atoms (fractional
// coordinates) and sets the distance windows of the last three bond types.
void add_cell_edges(Frame& frame, Settings& settings, float a, float b, float c);

}  // namespace atomreel
