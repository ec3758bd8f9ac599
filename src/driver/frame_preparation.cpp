// Frames from their reading to their picture; see frame_preparation.h.
#include "driver/frame_preparation.h"

#include "model/bonds.h"
#include "view/view_geometry.h"
#include "view/view_history.h"

namespace atomreel {

bool skipped_by_nshow(int32_t NSHOW, int32_t frame_index, int32_t pass_frame_count,
                      bool shown_in_pass) {
  if (NSHOW <= 1 || frame_index % NSHOW == 0) return false;
  return shown_in_pass || frame_index != pass_frame_count;
}

void prepare_frame(Settings& s, ViewHistory& h, const ScreenGeometry& g, const ViewValues& v,
                   int32_t frame_index, PreparationScratch w, Frame& f, BondList& b, Projected& p) {
  if (h.history_active == 1) replay_view_history(s, h, f, frame_index);
  if (s.NEEDTOSORT == 1) depth_sort(s, g, v, f, w.sort);
  find_bonds(s, f, frame_index, w.bonds, b);
  project_atoms(s, g, v, f, p);
}

}  // namespace atomreel
