// Bonds of the current frame, per atom, and the bonds kept by atom identity
// when KEEPBONDS = 1.
#pragma once

#include <cstdint>

#include "core/capacity.h"
#include "core/table.h"

namespace atomreel {

struct BondList {
  Table<int32_t, max_atoms> bond_count;
  ListTable<int32_t, max_atoms, max_bonds_per_atom> bond_partner;
  ListTable<float, max_atoms, max_bonds_per_atom> bond_split;
  ListTable<int32_t, max_atoms, max_bonds_per_atom> bond_colour;
  ListTable<float, max_atoms, max_bonds_per_atom> bond_width;

  // Indexed by atom_number; partners stored as atom numbers.
  Table<int32_t, max_atoms> kept_count;
  ListTable<int32_t, max_atoms, max_bonds_per_atom> kept_partner;
  ListTable<int32_t, max_atoms, max_bonds_per_atom> kept_colour;
  ListTable<float, max_atoms, max_bonds_per_atom> kept_width;
  // 1 once the kept lists hold a frame's bonds; until then every frame finds
  // its bonds afresh (the first frame shown need not be frame 1).
  int32_t kept_stored = 0;

  float bond_search_distance = 0;  // set once by prepare_bond_types
};

}  // namespace atomreel
