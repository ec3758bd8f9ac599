// The atoms of a frame binned into cubic cells at least as wide as the longest
// bond this frame can hold (bond_reach.h), so that every possible partner of an atom lies in
// its own cell or in one of the 26 around it. The cells are at most a few per
// atom of the frame (never fewer than 4096), so the search stays linear in the
// atoms however many there are; a frame spread too wide for that budget gets
// wider cells, unless leaving a few stray atoms to the edge cells keeps them
// narrower. Sized once for the atom capacity: nothing is allocated per frame.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "core/capacity.h"
#include "input/frame.h"
#include "model/bond_reach.h"

namespace atomreel {

struct CellPlace {
  int32_t x, y, z;  // x = -1: the atom is in no cell
};
inline constexpr CellPlace no_cell{-1, -1, -1};

// An atom in the grid.
struct GridMember {
  int32_t atom;
  uint8_t slot_class;  // BondReach class of its slot
};

// A cell with members, by its place in the grid.
struct FilledCell {
  int32_t x, y, z;
};

struct BondGrid {
  // The cell budget of a frame of n atoms: cells_per_atom per atom, and at
  // least least_cells, which small frames have always had.
  static constexpr int32_t least_cells = 4096;
  static constexpr int32_t cells_per_atom = 2;
  // Member tables run this far past the last member, so that the search may
  // read them in blocks of four or eight without a test at every end. The
  // padding holds NaN coordinates, which are within reach of nothing.
  static constexpr int member_padding = 8;
  // A member's search key: its atom times key_classes plus its class.
  static constexpr int key_classes = BondReach::max_classes;

  static int64_t cell_budget(int32_t n) {
    return std::max<int64_t>(least_cells, int64_t{cells_per_atom} * n);
  }

  // For frames of up to `atoms` atoms.
  explicit BondGrid(int32_t atoms = default_atom_capacity)
      : cell_start(static_cast<std::size_t>(cell_budget(atoms) + 1)),
        member(static_cast<std::size_t>(atoms)),
        member_x(static_cast<std::size_t>(atoms) + member_padding),
        member_y(member_x.size()),
        member_z(member_x.size()),
        member_key(member_x.size()),
        filled(static_cast<std::size_t>(atoms) + 1),
        atom_cell(static_cast<std::size_t>(atoms)) {}

  int32_t cells_x = 1, cells_y = 1, cells_z = 1;
  // Cell c = x + cells_x * (y + cells_y * z) holds the members
  // cell_start[c] to cell_start[c + 1] - 1, in ascending atom order, so the
  // cells of one row are one run of members.
  std::vector<int32_t> cell_start;
  std::vector<GridMember> member;
  // What the pair search reads of member k, column by column.
  std::vector<float> member_x, member_y, member_z;
  std::vector<int32_t> member_key;
  // The cells with members, in cell order: filled[0] to filled[filled_count - 1].
  int32_t filled_count = 0;
  std::vector<FilledCell> filled;
  std::vector<CellPlace> atom_cell;  // atom i at [i - 1]

  int32_t cell_index(int32_t x, int32_t y, int32_t z) const {
    return x + cells_x * (y + cells_y * z);
  }
};

// The atom and the class of a member key (which is never negative).
inline int32_t key_atom(int32_t key) {
  return static_cast<int32_t>(static_cast<uint32_t>(key) / BondGrid::key_classes);
}
inline int32_t key_class(int32_t key) {
  return static_cast<int32_t>(static_cast<uint32_t>(key) % BondGrid::key_classes);
}

// Bins atoms 1 to n (at most the atoms g was made for) for a search up to
// r.longest (> 0). With a finite reach
// an atom with a coordinate that is not a finite number stays out of every
// cell: its distance to any atom is infinite or NaN, so it bonds with none.
// With an infinite reach every atom goes into one cell.
void build_bond_grid(const Frame& f, int n, const BondReach& r, BondGrid& g);

}  // namespace atomreel
