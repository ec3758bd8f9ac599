// Bond types and bond detection.
#pragma once

#include "input/frame.h"
#include "model/bond_list.h"
#include "model/bond_search_scratch.h"
#include "settings/settings.h"

namespace atomreel {

// Once at start-up, after the pre-read: prunes and compacts the bond-type
// table to the present elements and sets bond_search_distance.
void prepare_bond_types(Settings& s, const Frame& f, BondList& b);

// Bond lists of the current frame (covalent and typed; kept bonds when
// KEEPBONDS = 1, frame_index > 1 and a frame has been stored before, so the
// first frame shown finds them even when it is not frame 1). Two atoms at one
// place get no entry; a kept partner missing from the frame drops its entry.
// The search works in w, made for at least the frame's atoms; b holds as
// many atoms.
void find_bonds(const Settings& s, const Frame& f, int frame_index, BondSearchScratch& w,
                BondList& b);

// True when find_bonds with these arguments stores the frame's bonds as the
// kept ones (KEEPBONDS = 1 and a frame that finds its bonds afresh).
bool stores_kept_bonds(const Settings& s, int frame_index, const BondList& b);

}  // namespace atomreel
