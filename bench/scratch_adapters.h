// The fast depth sort and bond search take their working storage; their
// straightforward references need none. These give both one signature, so a
// benchmark runs either through the same function pointer.
#pragma once

#include "input/frame.h"
#include "model/bond_list.h"
#include "model/bond_search_scratch.h"
#include "settings/settings.h"
#include "support/reference_depth_sort.h"
#include "support/reference_find_bonds.h"
#include "view/depth_sort_scratch.h"
#include "view/screen_geometry.h"
#include "view/view_state.h"

namespace atomreel::bench {

using SortFunction = void (*)(const Settings&, const ScreenGeometry&, const ViewValues&, Frame&,
                              DepthSortScratch&);
using BondFunction = void (*)(const Settings&, const Frame&, int, BondSearchScratch&, BondList&);

inline void reference_depth_sort(const Settings& s, const ScreenGeometry& g, const ViewValues& v,
                                 Frame& f, DepthSortScratch&) {
  reference::depth_sort(s, g, v, f);
}

inline void reference_find_bonds(const Settings& s, const Frame& f, int frame_index,
                                 BondSearchScratch&, BondList& b) {
  reference::find_bonds(s, f, frame_index, b);
}

}  // namespace atomreel::bench
