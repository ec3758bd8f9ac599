// The atoms of a frame binned into cubic cells at least as wide as the longest
// bond this frame can hold, so that every possible partner of an atom lies in
// its own cell or in one of the 26 around it. Fixed size: nothing is allocated
// per frame; a frame spread too wide for the cell budget gets wider cells.
#pragma once

#include <array>
#include <cstdint>

#include "core/capacity.h"
#include "input/frame.h"
#include "input/settings.h"

namespace atomreel {

struct CellPlace {
  int32_t x, y, z;  // x = -1: the atom is in no cell
};
inline constexpr CellPlace no_cell{-1, -1, -1};

struct BondGrid {
  static constexpr int max_cells = 4096;
  int32_t cells_x = 1, cells_y = 1, cells_z = 1;
  // Cell c = x + cells_x * (y + cells_y * z) holds the members
  // cell_start[c] to cell_start[c + 1] - 1, in ascending atom order, so the
  // cells of one row are one run of members.
  std::array<int32_t, max_cells + 1> cell_start;
  std::array<int32_t, max_atoms> member_atom;
  std::array<float, max_atoms> member_x, member_y, member_z;
  std::array<CellPlace, max_atoms> atom_cell;  // atom i at [i - 1]

  int32_t cell_index(int32_t x, int32_t y, int32_t z) const {
    return x + cells_x * (y + cells_y * z);
  }
};

// The longest distance at which any two atoms of this frame (atoms 1 to n)
// could get a bond entry: from the covalent radii of the element slots in the
// frame, which a stream frame may hold although the pre-read never saw them,
// and the upper limits of the bond types whose two slots are both in the
// frame. Every entry needs a distance strictly below it; 0 when no pair can
// bond; infinite when a radius, FLEX or a limit is infinite or a slot is out
// of range, and then only the search of every pair is safe.
float frame_bond_reach(const Settings& s, const Frame& f, int n);

// Bins atoms 1 to n for a search up to reach (> 0). With a finite reach an
// atom with a coordinate that is not a finite number stays out of every cell:
// its distance to any atom is infinite or NaN, so it bonds with none. With an
// infinite reach every atom goes into one cell.
void build_bond_grid(const Frame& f, int n, float reach, BondGrid& g);

}  // namespace atomreel
