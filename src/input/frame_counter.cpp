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
#include "input/vibration_modes.h"

namespace atomreel {
namespace {

// The frames the pre-read stored for a file it parsed whole (mmCIF, CIF).
using StoredFrameCounter = int32_t (*)(const Frame& frame);

struct ScannedFormat {
  int32_t format;
  LineCounter counter;  // null when the frames are counted as a whole
  const char* what;     // what was not found, for the message
  FileCounter whole_file = nullptr;   // counts instead of the line counter when given
  StoredFrameCounter stored = nullptr;  // counts what the pre-read stored, when given
};

// The whole file is read however long the output between the blocks: a pass
// must show every frame the pre-read stored.
constexpr ScannedFormat scanned_formats[] = {
    {21, count_zmatrix_line, "no Z-matrix orientation block before the end mark"},
    {22, count_xyz_line, "no complete frame of standard XYZ"},
    {23, count_extxyz_line, "no complete frame of extended XYZ"},
    {24, count_pdb_line, "no complete MODEL and no ATOM or HETATM record"},
    {25, nullptr, "no atom in an _atom_site loop with Cartn_x, Cartn_y and Cartn_z", nullptr,
     count_stored_models},
    {26, nullptr, "no data block with _atom_site_fract_x sites", nullptr, count_stored_models},
    {27, count_gro_line, "no complete frame of GROMACS .gro"},
    {28, count_lammps_line, "no complete frame of a LAMMPS dump"},
    // 29, a POSCAR, is one frame: with no counter here, the count is 1.
    {30, count_xdatcar_line, "no complete configuration of an XDATCAR"},
    {31, count_gaussian_line, "no complete orientation block", count_gaussian_frames},
    {32, count_orca_line, "no complete CARTESIAN COORDINATES (ANGSTROEM) block"},
    {33, count_molden_line, "no [Atoms] or [FR-COORD] section"},
};
static_assert(std::size(scanned_formats) == 12);

const ScannedFormat* find_scanned_format(int32_t format) {
  for (const ScannedFormat& f : scanned_formats) {
    if (f.format == format) return &f;
  }
  return nullptr;
}

// The line counter over the whole file, for frames of at most atom_capacity atoms.
int32_t count_lines(const Settings& s, const ScannedFormat& scanned, int32_t atom_capacity,
                    TextSource& source) {
  ScanState state;
  state.atom_capacity = atom_capacity;
  std::string_view line;
  // A file that grows between passes (ICLOSEOPEN) may end in a line still
  // being written: it completes no frame yet.
  const bool growing = s.ICLOSEOPEN == 1;
  while (!state.stop && source.next_line(line)) {
    if (growing && !source.line_ended()) break;
    state.line_unterminated = !source.line_ended();
    scanned.counter(line, state);
  }
  return state.count;
}

int32_t count_frames_of(const Settings& s, const ScannedFormat& scanned, const Frame& frame,
                        TextSource& source) {
  if (scanned.stored != nullptr) return scanned.stored(frame);
  if (scanned.whole_file != nullptr) return scanned.whole_file(source, s.ICLOSEOPEN == 1);
  return count_lines(s, scanned, atom_capacity(frame), source);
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
  // The frames of a normal mode are computed from what the pre-read loaded.
  if (mode_animated(s)) return mode_animation_frames;
  const int32_t count = count_frames_of(s, *scanned, frame, source);
  source.rewind();
  if (count == 0) {
    constexpr std::string_view message = "No frames found";
    if (units.console_out != nullptr) *units.console_out << message << '\n' << std::flush;
    throw InputError(source.name(), 0, std::string(message) + " (" + scanned->what + ")");
  }
  return std::min(count, frame_capacity(frame));
}

bool another_frame_follows(const Settings& s, int32_t atom_capacity, TextSource& source) {
  const ScannedFormat* scanned = find_scanned_format(s.INPUTFORMAT);
  if (scanned == nullptr || scanned->counter == nullptr) return false;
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
