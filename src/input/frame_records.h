// Where each frame stored by the pre-read lies in the scratch file: frame
// after frame, one record per atom and one title record each when
// IFRAMETEXT = 1. Record numbers are 64-bit, so a file of more than 2^31
// records (a long run of large frames) is addressed like any other.
#pragma once

#include <cstdint>

#include "input/frame.h"

namespace atomreel {

// Frame f (1 to the frame capacity) holds n atoms. The pre-read stores the
// frames in order, 1, 2, ...: the sum kept for a block of frames is taken
// when its first frame is stored.
void store_frame_atom_count(Frame& frame, int32_t f, int32_t n);

// The number of the first record of frame f (1 to preread_frame_count): one
// past the records of the frames before it.
int64_t first_scratch_record(const Frame& frame, int32_t f, int32_t title_records);

}  // namespace atomreel
