// The coordinate reader: the pre-read of the whole input at start-up, and the
// reading of the next frame for every pass. Layouts are chosen by INPUTFORMAT
// from one table of readers (free-format lists, quantum-chemistry output,
// standard XYZ).
#pragma once

#include "core/session.h"

namespace atomreel {

// True for the INPUTFORMAT values that have a layout (0-4, 9, 10, 11, 21, 22).
bool input_format_known(int format);

// Counts, atom counts, present elements, scratch file, extents, fit_view.
// Returns the frame count: the header's (or NFRAMEIN), or for the scanned
// layouts 21 and 22 the frames found (meaningful for stream input). Raises
// InputError for an INPUTFORMAT without a layout and for faults of the input.
int preread_coordinates(Session& session);

// The next frame from the current position into the frame arrays.
void read_frame(Session& session);

// Frame f from the scratch file into the frame arrays; f must be one of the
// frames the pre-read stored (1 to frame.preread_frame_count).
void read_frame_direct(Session& session, int f);

// Before a pass of a scanned layout (21, 22): counts the frames of the
// coordinate file from its start (at most 10000) and rewinds it. Any other
// layout: 1. No frame at all: "No frames found" on the console, then
// InputError.
int count_zmatrix_frames(Session& session);

}  // namespace atomreel
