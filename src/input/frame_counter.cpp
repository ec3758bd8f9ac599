// Counting the frames of a scanned layout before a pass: one loop over the
// lines of the coordinate file, to its end, fed to the line counter of the
// layout (the complete orientation blocks of quantum-chemistry output, the
// complete frames of a standard XYZ file). The count is capped at the frame
// capacity, as the pre-read is, so frame stepping never asks for a frame it
// has not stored; a growing file's last line without its line end counts for
// nothing.
#include <algorithm>
#include <ostream>
#include <string>

#include "core/capacity.h"
#include "core/errors.h"
#include "input/coordinate_readers.h"
#include "input/coordinates.h"

namespace atomreel {
namespace {

struct ScannedFormat {
  int32_t format;
  LineCounter counter;
  const char* what;  // what was not found, for the message
};

// The whole file is read however long the output between the blocks: a pass
// must show every frame the pre-read stored.
constexpr ScannedFormat scanned_formats[] = {
    {21, count_zmatrix_line, "no Z-matrix orientation block before the end mark"},
    {22, count_xyz_line, "no complete frame of standard XYZ"},
};
static_assert(std::size(scanned_formats) == 2);

const ScannedFormat* find_scanned_format(int32_t format) {
  for (const ScannedFormat& f : scanned_formats) {
    if (f.format == format) return &f;
  }
  return nullptr;
}

}  // namespace

int count_zmatrix_frames(const Settings& s, const Frame& frame, Units& units) {
  TextSource& source = coordinate_source(s, units);
  const ScannedFormat* scanned = find_scanned_format(s.INPUTFORMAT);
  if (scanned == nullptr) {
    source.rewind();
    return 1;
  }
  source.rewind();  // the count is of the whole file, wherever the last read stopped
  ScanState state;
  state.atom_capacity = atom_capacity(frame);
  std::string_view line;
  // A file that grows between passes (ICLOSEOPEN) may end in a line still
  // being written: it completes no frame yet.
  const bool growing = s.ICLOSEOPEN == 1;
  while (!state.stop && source.next_line(line)) {
    if (growing && !source.line_ended()) break;
    state.line_unterminated = !source.line_ended();
    scanned->counter(line, state);
  }
  source.rewind();
  if (state.count == 0) {
    constexpr std::string_view message = "No frames found";
    if (units.console_out != nullptr) *units.console_out << message << '\n' << std::flush;
    throw InputError(source.name(), 0, std::string(message) + " (" + scanned->what + ")");
  }
  return std::min(state.count, frame_capacity(frame));
}

bool another_frame_follows(const Settings& s, int32_t atom_capacity, TextSource& source) {
  const ScannedFormat* scanned = find_scanned_format(s.INPUTFORMAT);
  if (scanned == nullptr) return false;
  ScanState state;
  state.atom_capacity = atom_capacity;
  std::string_view line;
  while (state.count == 0 && !state.stop && source.next_line(line)) {
    state.line_unterminated = !source.line_ended();
    scanned->counter(line, state);
  }
  return state.count > 0;
}

}  // namespace atomreel
