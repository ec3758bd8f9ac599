// Bond types and bond detection.
#pragma once

#include "input/frame.h"
#include "input/settings.h"
#include "model/bond_list.h"

namespace atomreel {

// Once at start-up, after the pre-read: prunes and compacts the bond-type
// table to the present elements and sets bond_search_distance.
void prepare_bond_types(Settings& s, const Frame& f, BondList& b);

// Bond lists of the current frame (covalent and typed; kept bonds when
// KEEPBONDS = 1 and frame_index > 1).
void find_bonds(const Settings& s, const Frame& f, int frame_index, BondList& b);

}  // namespace atomreel
