// The coordinate reader: the pre-read of the whole input at start-up, and the
// reading of the next frame for every pass. Layouts are chosen by INPUTFORMAT
// from one table of readers (free-format lists, quantum-chemistry output,
// standard XYZ).
#pragma once

#include <iosfwd>

#include "input/frame.h"
#include "platform/units.h"
#include "settings/settings.h"

namespace atomreel {

// True for the INPUTFORMAT values that have a layout (0-4, 9, 10, 11, 21-33).
bool input_format_known(int format);

// True when a frame of the format can be read from where the file stands
// alone, so a second thread may read the frames ahead of the pictures.
bool input_format_reads_ahead(int format);

// True when files of the format's layout may give their cell.
bool input_format_gives_cell(int format);

// The coordinate input: the coordinate file, or with stream input standard
// input itself. Stream input shares the console's one buffer, so a prompt read
// during the run and the coordinates never take each other's lines.
inline TextSource& coordinate_source(const Settings& s, Units& units) {
  return s.IREADSTDINP == 1 ? units.console_in : units.coordinate;
}

// Counts, atom counts, present elements, scratch file, extents (the fit to
// the screen follows, from frame.extents). Returns the frame count: the
// header's (or NFRAMEIN), or for the scanned layouts 21 and 22 the frames
// found (meaningful for stream input). Raises InputError for an INPUTFORMAT
// without a layout and for faults of the input.
int preread_coordinates(Settings& s, Frame& frame, Units& units);

// The next frame from the current position into the frame arrays;
// frame_index is the frame's number in the pass, for messages. False when a
// standard XYZ stream ends where the next frame would begin: it has finished.
bool read_frame(Settings& s, Frame& frame, Units& units, int frame_index);

// The same from a given input, its messages to console (none when null): the
// frames a second thread reads ahead, their messages kept until shown.
bool read_frame(Settings& s, Frame& frame, TextSource& source, std::ostream* console,
                int frame_index);

// Frame f from the scratch file into the frame arrays; f must be one of the
// frames the pre-read stored (1 to frame.preread_frame_count).
void read_frame_direct(const Settings& s, Frame& frame, ScratchFile& scratch, int f);

// Before a pass of a scanned layout (21 and up): counts the frames of the
// coordinate file from its start (at most the frame capacity of frame, each
// of at most its atom capacity), or for a file the pre-read parsed whole
// (25, 26) the frames it stored in frame, and rewinds the file; 20 for an
// animated normal mode, whose frames are computed. Any other layout: 1. No
// frame at all: "No frames found" on the console, then InputError.
int count_zmatrix_frames(const Settings& s, const Frame& frame, Units& units);

}  // namespace atomreel
