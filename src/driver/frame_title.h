// The frame on view in the window title ("atomreel - water_md.xyz - frame
// 12 of 200"), told to the display whenever it changes; the display keeps
// the pace (at most ten titles a second).
#pragma once

#include <cstdint>

#include "driver/session.h"

namespace atomreel {

// The frame number and count the title shows (TitleFrame, run_state.h): the
// frame read, stepping included (a forward step past the end shows frame 1
// again), of the frames of the pass; with stream input the frames so far, of
// a number not known.
TitleFrame title_frame(const Session& session);

// After every picture of a frame.
void show_frame_in_title(Session& session);

// At the end of a pass: stream input counts its frames on.
void count_pass_in_title(Session& session);

}  // namespace atomreel
