// What happens to a frame between its reading and its picture: whether the
// speed setting NSHOW shows it at all, and its preparation (view history,
// depth order, bonds, projection). The main thread and the thread that
// prepares frames ahead both go through these, so their pictures agree.
#pragma once

#include <cstdint>

#include "input/frame.h"
#include "model/bond_list.h"
#include "model/bond_search_scratch.h"
#include "settings/settings.h"
#include "view/depth_sort_scratch.h"
#include "view/screen_geometry.h"
#include "view/view_state.h"

namespace atomreel {

// True when frame_index of the pass is read but not shown. When NSHOW would
// skip every frame of a pass, its last frame is shown, so the run never
// spins without a picture or a key read.
bool skipped_by_nshow(int32_t NSHOW, int32_t frame_index, int32_t pass_frame_count,
                      bool shown_in_pass);

// The frame just read, in its view: the history replayed, sorted far to near
// when NEEDTOSORT, its bonds found and its atoms projected. The sort and the
// bond search work in the scratch tables given, one set per thread.
struct PreparationScratch {
  DepthSortScratch& sort;
  BondSearchScratch& bonds;
};
void prepare_frame(Settings& s, ViewHistory& h, const ScreenGeometry& g, const ViewValues& v,
                   int32_t frame_index, PreparationScratch w, Frame& f, BondList& b, Projected& p);

}  // namespace atomreel
