// Bonds of the current frame, per atom, and the bonds kept by atom identity
// when KEEPBONDS = 1; 16 entries for every atom of the atom capacity, sized
// when the BondList is made.
#pragma once

#include <cstdint>

#include "core/capacity.h"
#include "core/sized_table.h"

namespace atomreel {

struct BondList {
  // A copy is a second BondList of the same capacity.
  explicit BondList(const Capacities& c = {})
      : bond_count(c.atoms),
        bond_partner(c.atoms),
        bond_split(c.atoms),
        bond_colour(c.atoms),
        bond_width(c.atoms),
        kept_count(c.atoms),
        kept_partner(c.atoms),
        kept_colour(c.atoms),
        kept_width(c.atoms) {}

  SizedTable<int32_t> bond_count;
  SizedListTable<int32_t, max_bonds_per_atom> bond_partner;
  SizedListTable<float, max_bonds_per_atom> bond_split;
  SizedListTable<int32_t, max_bonds_per_atom> bond_colour;
  SizedListTable<float, max_bonds_per_atom> bond_width;

  // Indexed by atom_number; partners stored as atom numbers.
  SizedTable<int32_t> kept_count;
  SizedListTable<int32_t, max_bonds_per_atom> kept_partner;
  SizedListTable<int32_t, max_bonds_per_atom> kept_colour;
  SizedListTable<float, max_bonds_per_atom> kept_width;
  // 1 once the kept lists hold a frame's bonds; until then every frame finds
  // its bonds afresh (the first frame shown need not be frame 1).
  int32_t kept_stored = 0;

  float bond_search_distance = 0;  // set once by prepare_bond_types
};

// The atoms the lists hold: the atom capacity they were made with.
inline int32_t bond_list_atoms(const BondList& b) { return b.bond_count.size(); }

}  // namespace atomreel
