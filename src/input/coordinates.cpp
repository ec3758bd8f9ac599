// The coordinate reader's two entry points: the pre-read of the whole input at
// start-up and the reading of the next frame in every pass, over the table of
// layouts keyed by INPUTFORMAT. The pre-read keeps only what the run needs of
// all frames (atom counts, present elements, extents, the scratch file). Input
// faults name the file, the line, the frame and the atom; more frames (or
// blocks of a scanned layout) than the frame capacity keeps the first ones
// after the message, more atoms in a frame than the atom capacity (cell
// points included) stops with an input error after the message.
// The fit of the picture to the extents found here is the view's, next.
#include "input/coordinates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>

#include "core/errors.h"
#include "input/coordinate_readers.h"
#include "input/crystal.h"
#include "input/frame_records.h"
#include "input/vibration_modes.h"
#include "platform/scratch_placement.h"

namespace atomreel {
namespace {

// By IUNIT: bohr, ångström (never multiplied), nanometre, as given, as given,
// crystal (converted through the cell first).
constexpr std::array<float, 6> length_unit_factors = {0.529177f, 1.0f, 10.0f, 1.0f, 1.0f, 1.0f};

constexpr Layout layouts[] = {
    {0, FrameCountSource::header, read_header_frame_count, read_frame_layout0},
    {1, FrameCountSource::header, read_header_frame_count, read_frame_layout1},
    {2, FrameCountSource::header, read_header_frame_count, read_frame_layout2},
    {3, FrameCountSource::header, read_header_frame_count, read_frame_layout3},
    {4, FrameCountSource::header, read_header_frame_count, read_frame_layout4},
    {9, FrameCountSource::header, read_header_with_atoms, read_frame_layout9},
    {10, FrameCountSource::header, read_header_with_slots, read_frame_layout10},
    {11, FrameCountSource::single, nullptr, read_frame_layout11},
    {21, FrameCountSource::scanned, nullptr, read_frame_zmatrix},
    {22, FrameCountSource::scanned, nullptr, read_frame_xyz},
    {23, FrameCountSource::scanned, nullptr, read_frame_extxyz, LengthUnits::angstrom, true},
    {24, FrameCountSource::scanned, nullptr, read_frame_pdb, LengthUnits::angstrom, true, true},
    {25, FrameCountSource::scanned, nullptr, read_frame_mmcif, LengthUnits::angstrom, true, true},
    {26, FrameCountSource::scanned, nullptr, read_frame_small_cif, LengthUnits::angstrom, true, true},
    {27, FrameCountSource::scanned, nullptr, read_frame_gro, LengthUnits::angstrom, true},
    {28, FrameCountSource::scanned, nullptr, read_frame_lammps, LengthUnits::angstrom, true},
    {29, FrameCountSource::scanned, nullptr, read_frame_poscar, LengthUnits::angstrom, true, true},
    {30, FrameCountSource::scanned, nullptr, read_frame_xdatcar, LengthUnits::angstrom, true, true},
    {31, FrameCountSource::scanned, nullptr, read_frame_gaussian, LengthUnits::angstrom, false, true},
    {32, FrameCountSource::scanned, nullptr, read_frame_orca, LengthUnits::angstrom, false, true},
    {33, FrameCountSource::scanned, nullptr, read_frame_molden, LengthUnits::angstrom, false, true},
};
static_assert(std::size(layouts) == 21);

// "0 to 4, 9, 10, 11, 21, 22, ...": runs of four or more in one item.
std::string known_formats() {
  std::string known;
  const std::size_t n = std::size(layouts);
  for (std::size_t i = 0; i < n;) {
    std::size_t j = i;
    while (j + 1 < n && layouts[j + 1].format == layouts[j].format + 1) ++j;
    if (!known.empty()) known += ", ";
    known += std::to_string(layouts[i].format);
    if (j >= i + 3) {
      known += " to " + std::to_string(layouts[j].format);
      i = j + 1;
    } else {
      ++i;
    }
  }
  return known;
}

const Layout& layout_or_refuse(const Settings& s, const TextSource& source) {
  const int32_t format = s.INPUTFORMAT;
  if (const Layout* layout = find_layout(format)) return *layout;
  throw InputError(source.name(), 0,
                   "INPUTFORMAT=" + std::to_string(format) +
                       " has no coordinate layout (known: " + known_formats() + ")");
}

ReadContext context_for(Settings& s, Frame& frame, Units& units, bool preread) {
  ReadContext c{s, frame, coordinate_source(s, units)};
  c.console = units.console_out;
  c.preread = preread;
  return c;
}

std::string context_of(const ReadContext& c) {
  std::string where = c.frame_number == 0 ? "header" : "frame " + std::to_string(c.frame_number);
  if (c.atom > 0) where += ", atom " + std::to_string(c.atom);
  return where + ": ";
}

std::string notes_for(const ReadContext& c, const InputError& e) {
  std::string notes;
  if (e.message == "End of file" && c.frames_announced > 0) {
    notes += c.frames_announced == 1
                 ? std::string(" (1 frame was announced)")
                 : " (" + std::to_string(c.frames_announced) + " frames were announced)";
  }
  if (c.settings.INPUTFORMAT == 0 && looks_like_standard_xyz(c.source.path(), c.settings)) {
    notes += "; the file looks like standard XYZ (atom count, comment line, then lines of "
             "'symbol x y z'): set INPUTFORMAT=22";
  }
  return notes;
}

// Runs one read, adding the frame and atom to any input error it raises.
template <class Fn>
auto with_context(const ReadContext& c, Fn&& read) -> decltype(read()) {
  try {
    return read();
  } catch (const InputError& e) {
    throw InputError(e.file, e.line, context_of(c) + e.message + notes_for(c, e));
  }
}

float unit_factor(int32_t unit) {
  if (unit < 0 || unit > 5) return 1.0f;
  return length_unit_factors[static_cast<std::size_t>(unit)];
}

// Unit factor (none at all for ångström), then y negated so that it grows
// downward on the screen.
void to_stored_point(const Settings& s, const Layout& layout, float& x, float& y, float& z) {
  if (layout.units == LengthUnits::by_iunit && s.IUNIT != 1) {
    const float factor = unit_factor(s.IUNIT);
    x *= factor;
    y *= factor;
    z *= factor;
  }
  y = -y;
}

void to_stored_coordinates(Frame& f, const Settings& s, const Layout& layout, int32_t n) {
  for (int32_t i = 1; i <= n; ++i) {
    to_stored_point(s, layout, f.atom_x(i), f.atom_y(i), f.atom_z(i));
  }
}

// Crystal coordinates are converted through the cell of the frame; only the
// free-format layouts carry them.
bool crystal(const Settings& s, const Layout& layout) {
  return layout.units == LengthUnits::by_iunit && s.IUNIT == 5;
}

void keep_as_read(Frame& f, int32_t n) {
  for (int32_t i = 1; i <= n; ++i) f.atom_number(i) = i;
  copy_first(f.atom_x, f.as_read_x, n);
  copy_first(f.atom_y, f.as_read_y, n);
  copy_first(f.atom_z, f.as_read_z, n);
  copy_first(f.atom_element, f.as_read_element, n);
  copy_first(f.atom_number, f.as_read_number, n);
  copy_first(f.atom_label, f.as_read_label, n);
}

void to_cartesian(Frame& f, int32_t n) {
  fractional_to_cartesian(n, f.atom_x, f.atom_y, f.atom_z, f.frame_cell(1), f.frame_cell(2),
                          f.frame_cell(3), f.frame_cell(4), f.frame_cell(5), f.frame_cell(6));
}

// ---- the pre-read ----

struct PrereadState {
  int64_t record = 0;  // last scratch record written
  std::array<bool, element_slots + 1> seen{};
  bool stream = false;
  bool direct = false;
  bool extents_started = false;
};

void start_preread(Frame& f) {
  f.extents = Extents{};
  f.largest_cell_edges.fill(0.0f);
  f.present_element_count = 0;
  f.preread_frame_count = 0;
}

void open_scratch_if_needed(const Settings& s, Units& units) {
  if (s.IUSEDIRECT != 1 || units.scratch.is_open()) return;
  open_run_scratch_file(units);
}

// Pre-read steps 2 and 3: the frame count F of the header, or of the layout.
int32_t announced_frames(ReadContext& c, const Layout& layout) {
  Settings& s = c.settings;
  // The setting's fault, not the file's: said before the file is read.
  if (s.NFRAMEIN < 0) {
    throw InputError("setting NFRAMEIN", 0,
                     std::to_string(s.NFRAMEIN) +
                         " is not a number of frames (0 takes the count of the coordinate file)");
  }
  int32_t frames = 1;
  if (layout.frames == FrameCountSource::header) {
    frames = with_context(c, [&] { return layout.read_header(c); });
  } else if (layout.frames == FrameCountSource::scanned) {
    frames = frame_capacity(c.frame);
  } else {
    s.IUSEDIRECT = 0;  // a single frame: no scratch file, no stepping
  }
  if (s.NFRAMEIN != 0) frames = s.NFRAMEIN;
  if (frames < 0) {
    throw InputError(c.source.name(), c.source.line_number(),
                     "header: frame count " + std::to_string(frames) + " is negative");
  }
  return frames;
}

int32_t frames_to_scan(ReadContext& c, int32_t frames) {
  int32_t scanned = c.settings.IUSEDIRECT == 2 ? std::min(frames, 1) : frames;
  const int32_t capacity = frame_capacity(c.frame);
  if (scanned > capacity) {
    if (c.console != nullptr) *c.console << too_many_frames_message(capacity) << '\n' << std::flush;
    scanned = capacity;
  }
  return scanned;
}

// The extents start from the first point stored (one with no NaN, which no
// comparison could widen from), so a molecule far from the origin is fitted
// as it lies; with no point at all they keep their start.
void widen_extents(PrereadState& state, Extents& e, float x, float y, float z) {
  if (!state.extents_started && !std::isnan(x) && !std::isnan(y) && !std::isnan(z)) {
    e = Extents{x, x, y, y, z, z};
    state.extents_started = true;
  }
  e.xmin = std::min(e.xmin, x);
  e.xmax = std::max(e.xmax, x);
  e.ymin = std::min(e.ymin, y);
  e.ymax = std::max(e.ymax, y);
  e.zmin = std::min(e.zmin, z);
  e.zmax = std::max(e.zmax, z);
}

// A frame of a layout whose files carry their cell as vectors has a cell
// only when it gave them: a molecule without a cell has no box to draw.
bool frame_has_cell(const Layout& layout, const Frame& f) {
  return !layout.gives_cell || f.frame_cell_given == 1;
}

// With the cell shown, the fit holds the cell box too: its corners, stored as
// the frame's cell points are.
void widen_to_cell(const Settings& s, const Layout& layout, Frame& f, PrereadState& state) {
  if (s.IDISPLAYCELL != 1 || !frame_has_cell(layout, f)) return;
  const std::array<CellCorner, 8> corners = f.frame_cell_given == 1
                                                ? cell_vector_corners(f)
                                                : cell_corner_points(f.frame_cell, crystal(s, layout));
  for (CellCorner p : corners) {
    to_stored_point(s, layout, p.x, p.y, p.z);
    widen_extents(state, f.extents, p.x, p.y, p.z);
  }
}

void note_cell(Frame& f, const Settings& s, const Layout& layout) {
  if (s.IDISPLAYCELL != 1) return;
  if (f.frame_cell_given == 1) {
    for (int k = 1; k <= 3; ++k) {
      f.largest_cell_edges(k) = std::max(f.largest_cell_edges(k), cell_vector_length(f, k));
    }
    return;
  }
  if (!crystal(s, layout)) return;
  for (int k = 1; k <= 3; ++k) {
    f.largest_cell_edges(k) = std::max(f.largest_cell_edges(k), f.frame_cell(k));
  }
}

// Pre-read steps 4.5 and 4.6 for the frame just read.
void take_preread_frame(const Settings& s, const Layout& layout, Frame& frame, ScratchFile& scratch,
                        PrereadState& state, int32_t f) {
  const int32_t n = frame.atom_count;
  note_cell(frame, s, layout);
  if (crystal(s, layout)) to_cartesian(frame, n);
  to_stored_coordinates(frame, s, layout, n);
  if (state.stream) keep_as_read(frame, n);
  if (state.direct && s.IFRAMETEXT == 1) scratch.write_title(++state.record, frame.frame_title.chars.data());
  for (int32_t i = 1; i <= n; ++i) {
    const float x = frame.atom_x(i), y = frame.atom_y(i), z = frame.atom_z(i);
    const int32_t slot = frame.atom_element(i);
    if (state.direct) scratch.write_atom(++state.record, x, y, z, slot);
    widen_extents(state, frame.extents, x, y, z);
    if (!state.seen[static_cast<std::size_t>(slot)]) {
      state.seen[static_cast<std::size_t>(slot)] = true;
      frame.present_elements(++frame.present_element_count) = slot;
    }
  }
  widen_to_cell(s, layout, frame, state);
  store_frame_atom_count(frame, f, n);
  frame.preread_frame_count = f;
}

// A scanned layout has no count to compare with the capacity: once the
// capacity is full, what follows is looked at for one more frame.
bool more_frames_than_stored(ReadContext& c, const Layout& layout) {
  return layout.frames == FrameCountSource::scanned && c.settings.NFRAMEIN == 0 &&
         c.frame.preread_frame_count == frame_capacity(c.frame) &&
         another_frame_follows(c.settings, atom_capacity(c.frame), c.source);
}

}  // namespace

const Layout* find_layout(int32_t format) {
  for (const Layout& layout : layouts) {
    if (layout.format == format) return &layout;
  }
  return nullptr;
}

bool input_format_known(int format) { return find_layout(format) != nullptr; }

bool input_format_reads_ahead(int format) {
  const Layout* layout = find_layout(format);
  return layout != nullptr && !layout->reads_on_from_frame_before;
}

bool input_format_gives_cell(int format) {
  const Layout* layout = find_layout(format);
  return layout != nullptr && layout->gives_cell;
}

int preread_coordinates(Settings& s, Frame& frame, Units& units) {
  const Layout& layout = layout_or_refuse(s, coordinate_source(s, units));
  start_preread(frame);
  ReadContext c = context_for(s, frame, units, true);
  const int32_t frames = announced_frames(c, layout);
  const int32_t scanned = frames_to_scan(c, frames);
  if (layout.frames == FrameCountSource::header || s.NFRAMEIN != 0) c.frames_announced = frames;
  open_scratch_if_needed(s, units);
  prepare_mode_animation(c);
  PrereadState state;
  state.stream = s.IREADSTDINP == 1;
  state.direct = s.IUSEDIRECT == 1;
  for (int32_t f = 1; f <= scanned; ++f) {
    c.frame_number = f;
    c.atom = 0;
    frame.frame_cell_given = 0;
    if (with_context(c, [&] { return layout.read_frame(c); }) == FrameOutcome::no_more_frames) break;
    take_preread_frame(s, layout, frame, units.scratch, state, f);
  }
  if (more_frames_than_stored(c, layout) && c.console != nullptr) {
    *c.console << too_many_frames_message(frame_capacity(frame)) << '\n' << std::flush;
  }
  if (s.IDISPLAYCELL == 1) preread_cell_step(frame, s);
  if (state.direct) units.scratch.flush();
  return layout.frames == FrameCountSource::scanned ? frame.preread_frame_count : frames;
}

bool read_frame(Settings& s, Frame& frame, Units& units, int frame_index) {
  return read_frame(s, frame, coordinate_source(s, units), units.console_out, frame_index);
}

bool read_frame(Settings& s, Frame& frame, TextSource& source, std::ostream* console,
                int frame_index) {
  const Layout& layout = layout_or_refuse(s, source);
  ReadContext c{s, frame, source};
  c.console = console;
  c.frame_number = frame_index;
  frame.frame_cell_given = 0;
  if (with_context(c, [&] { return layout.read_frame(c); }) == FrameOutcome::no_more_frames) {
    return false;
  }
  if (s.IDISPLAYCELL == 1 && frame.frame_cell_given == 1) {
    add_cell_edges_along_vectors(frame, s);
  } else if (s.IDISPLAYCELL == 1 && frame_has_cell(layout, frame)) {
    add_cell_edges(frame, s, frame.frame_cell(1), frame.frame_cell(2), frame.frame_cell(3));
  }
  if (crystal(s, layout)) to_cartesian(frame, frame.atom_count);
  to_stored_coordinates(frame, s, layout, frame.atom_count);
  keep_as_read(frame, frame.atom_count);
  return true;
}

}  // namespace atomreel
