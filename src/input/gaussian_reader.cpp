// INPUTFORMAT 31, Gaussian output. Every "Standard orientation:" block is a
// frame, or, in a file without one, every "Input orientation:" block (a
// "Z-Matrix orientation:" block stands in its place for Z-matrix input).
// With symmetry on, each step prints both, in different axes, and the normal
// modes are given in the standard axes; the choice is made for the whole
// file, so an optimisation plays in one frame of reference. A stream, which
// cannot be looked through first, takes its first step's choice. The step's
// energy, the last "SCF Done" before the next block, is the frame title: a
// frame read looks on to the next block's heading, which the next read then
// starts from, so a pass still reads the output once. Dummy and ghost atoms
// (atomic number 0 or below) are no atoms.
#include <string>

#include "core/capacity.h"
#include "core/errors.h"
#include "input/coordinate_readers.h"
#include "input/program_output.h"
#include "input/vibration_modes.h"

namespace atomreel {
namespace {

constexpr std::string_view standard_text = "Standard orientation:";
constexpr std::string_view input_text = "Input orientation:";
constexpr std::string_view zmatrix_text = "Z-Matrix orientation:";

Orientation heading_of(std::string_view line) {
  const std::string_view t = trimmed_blanks(line);
  if (t.empty()) return Orientation::none;
  if (t[0] == 'S') return t == standard_text ? Orientation::standard : Orientation::none;
  if (t[0] == 'I') return t == input_text ? Orientation::input : Orientation::none;
  if (t[0] == 'Z') return t == zmatrix_text ? Orientation::input : Orientation::none;
  return Orientation::none;
}

// A block of the chosen kind; any block while the choice is still open.
bool accepted(Orientation chosen, Orientation kind) {
  return kind != Orientation::none && (chosen == Orientation::none || kind == chosen);
}

// Where line `index` after the heading stands: the rule under the heading,
// two column headings, a rule, then the rows until the closing rule. A
// heading without that shape is some other text.
enum class BlockLine { more, row, closed, not_a_block };

BlockLine block_line(long index, std::string_view line) {
  if (index == 1 || index == 4) return is_rule(line) ? BlockLine::more : BlockLine::not_a_block;
  if (index < 4) return BlockLine::more;
  return is_rule(line) ? BlockLine::closed : BlockLine::row;
}

struct Row {
  int32_t atomic_number = 0;
  float x = 0, y = 0, z = 0;
};

// "centre atomic-number atomic-type x y z"; older versions print no atomic
// type.
bool parse_row(std::string_view line, Row& row) {
  std::size_t pos = 0;
  int32_t centre = 0;
  if (!take_integer(line, pos, centre) || !take_integer(line, pos, row.atomic_number)) return false;
  float v[4];
  int n = 0;
  while (n < 4 && take_number(line, pos, v[n])) ++n;
  if (n < 3 || !rest_is_blank(line, pos)) return false;
  const int first = n - 3;
  row.x = v[first];
  row.y = v[first + 1];
  row.z = v[first + 2];
  return true;
}

enum class BlockEnd { closed, cut, not_a_block };

constexpr std::string_view row_expected =
    "'centre atomic-number atomic-type x y z' expected in the orientation block, found ";

void store_row(ReadContext& c, int32_t i, const Row& row) {
  check_slot(c, row.atomic_number);
  Frame& f = c.frame;
  f.atom_x(i) = row.x;
  f.atom_y(i) = row.y;
  f.atom_z(i) = row.z;
  f.atom_element(i) = row.atomic_number;
  set_symbol_label(c, i, row.atomic_number);
}

// From the heading on: the block's atoms into the frame arrays. rows counts
// the rows, dummies included. A line that breaks the block's shape may head
// the next block: it is then taken as a heading.
BlockEnd read_orientation_block(ReadContext& c, int32_t& rows) {
  const int32_t limit = atom_capacity(c.frame) - cell_points_of(c.settings);
  int32_t stored = 0;
  rows = 0;
  std::string_view line;
  for (long index = 1;; ++index) {
    if (!c.source.next_line(line)) {
      c.atom = 0;
      return BlockEnd::cut;
    }
    const BlockLine kind = block_line(index, line);
    if (kind == BlockLine::more) continue;
    if (kind == BlockLine::closed) break;
    if (kind == BlockLine::not_a_block) {
      const Orientation next = heading_of(line);
      if (accepted(c.frame.output_scan.orientation, next)) take_heading(c, next);
      return BlockEnd::not_a_block;
    }
    if (!c.source.line_ended()) {  // the writer stopped in this row
      c.atom = 0;
      return BlockEnd::cut;
    }
    ++rows;
    c.atom = stored + 1;
    Row row;
    if (!parse_row(line, row)) {
      fail_at_line(c, std::string(row_expected) + quoted(line));
    }
    if (row.atomic_number <= 0) continue;
    if (stored == limit) check_atom_capacity(c, stored + 1);
    store_row(c, ++stored, row);
  }
  c.atom = 0;
  c.frame.atom_count = stored;
  return BlockEnd::closed;
}

// Reads on to the next heading of an accepted block and takes it; false at
// the end of the input.
bool find_heading(ReadContext& c) {
  std::string_view line;
  while (c.source.next_line(line)) {
    const Orientation kind = heading_of(line);
    if (accepted(c.frame.output_scan.orientation, kind)) {
      take_heading(c, kind);
      return true;
    }
  }
  return false;
}

// "SCF Done:  E(RB3LYP) =  -76.4089533178     A.U. after ...".
void take_scf_energy(ReadContext& c, std::string_view line) {
  std::size_t pos = 0;
  next_word(line, pos);  // SCF
  next_word(line, pos);  // Done:
  std::string_view method = next_word(line, pos);
  if (method.starts_with("E(") && method.ends_with(")")) {
    method = method.substr(2, method.size() - 3);
  } else {
    method = {};
  }
  if (next_word(line, pos) != "=") return;
  set_energy_title(c, next_word(line, pos), method);
}

// The frequencies a "Frequencies --" line gives (three, or five in the
// high-precision section of Freq=HPModes); 0 when the line is none.
int frequencies_of(const ReadContext& c, std::string_view line, float (&values)[5]) {
  const std::string_view t = trimmed_blanks(line);
  if (!t.starts_with("Frequencies --")) return 0;
  std::size_t pos = 0;
  next_word(t, pos);  // Frequencies
  next_word(t, pos);  // -- or ---
  int n = 0;
  while (n < 5 && !rest_is_blank(t, pos)) {
    if (!take_number(t, pos, values[n])) {
      fail_at_line(c, "frequencies expected after 'Frequencies --', found " + quoted(t));
    }
    ++n;
  }
  return n;
}

bool starts_section(std::string_view line) {
  return trimmed_blanks(line).starts_with("Harmonic frequencies");
}

// The modes of the frequency sections after one geometry. Freq=HPModes
// prints the section twice, precise first: a mode already met is not met
// again.
struct ModeCount {
  int32_t in_section = 0;  // since the last "Harmonic frequencies" heading
  int32_t highest = 0;     // of the geometry
};

// The number of the mode at `in_section`, or 0 when it was met before.
int32_t new_mode(ModeCount& count) {
  const int32_t n = ++count.in_section;
  if (n <= count.highest) return 0;
  count.highest = n;
  return n;
}

// The pre-read lists the modes it passes, once each.
struct ModeList {
  ModeCount count;
  ModeListing listing;
};

void list_modes_of(const ReadContext& c, ModeList& list, std::string_view line) {
  if (starts_section(line)) {
    list.count.in_section = 0;
    return;
  }
  float values[5];
  const int n = frequencies_of(c, line, values);
  for (int k = 0; k < n; ++k) {
    if (const int32_t mode = new_mode(list.count)) list_mode(c, list.listing, mode, values[k]);
  }
}

// After a block: the lines up to the next accepted heading (taken) or the end
// of the input. The last SCF Done is the frame's energy; the pre-read lists
// the modes it passes.
void read_after_block(ReadContext& c) {
  c.frame.output_scan.heading_line = 0;
  const bool titled = c.settings.IFRAMETEXT == 1;
  const bool listing = c.preread && c.settings.IMODE == 0;
  ModeList list;
  std::string_view line;
  while (c.source.next_line(line)) {
    const Orientation kind = heading_of(line);
    if (accepted(c.frame.output_scan.orientation, kind)) {
      take_heading(c, kind);
      return;
    }
    if (titled && trimmed_blanks(line).starts_with("SCF Done:")) take_scf_energy(c, trimmed_blanks(line));
    if (listing) list_modes_of(c, list, line);
  }
}

// Whether the file holds a Standard orientation block; it is read from its
// start, and rewound. False for an input that cannot be rewound.
bool holds_standard_orientation(TextSource& source) {
  if (!source.rewind()) return false;
  bool found = false;
  std::string_view line;
  while (!found && source.next_line(line)) found = heading_of(line) == Orientation::standard;
  source.rewind();
  return found;
}

void choose_orientation(ReadContext& c) {
  OutputScanState& st = c.frame.output_scan;
  st = OutputScanState{};
  if (c.settings.IREADSTDINP == 1) return;  // the first step decides
  if (!c.source.rewind()) return;           // a pipe: as a stream
  st.orientation =
      holds_standard_orientation(c.source) ? Orientation::standard : Orientation::input;
}

// A stream's first step: an Input orientation followed at once by a Standard
// one means symmetry is on, so the Standard blocks are the frames, from the
// one just met. True when that block is to be read instead.
bool settle_orientation(OutputScanState& st, Orientation kind) {
  if (kind == Orientation::input && st.heading_line != 0 &&
      st.heading_kind == Orientation::standard) {
    st.orientation = Orientation::standard;
    return true;
  }
  st.orientation = kind;
  return false;
}

// ---- counting ----

// The complete blocks whose heading `wanted` accepts, as the reader takes them.
void count_blocks(std::string_view line, ScanState& state, Orientation wanted) {
  if (state.pending > 0) {
    const BlockLine step = block_line(state.pending, line);
    if (step == BlockLine::more) {
      ++state.pending;
      return;
    }
    if (step == BlockLine::row) {
      if (state.line_unterminated) state.stop = true;  // a row still being written
      ++state.pending;
      return;
    }
    state.pending = 0;
    if (step == BlockLine::closed) {
      ++state.count;
      return;
    }
  }
  if (accepted(wanted, heading_of(line))) state.pending = 1;
}

void count_standard_line(std::string_view line, ScanState& state) {
  count_blocks(line, state, Orientation::standard);
}

void count_input_line(std::string_view line, ScanState& state) {
  count_blocks(line, state, Orientation::input);
}

// ---- the normal modes of --mode ----

struct ModeSearch {
  ModeCount count;
  bool set_started = false;  // the modes after the last geometry have begun
  int32_t block_rows = 0;    // rows of the last orientation block, dummies included
  int32_t set_rows = 0;      // of the geometry the modes belong to
  int wanted_column = -1;    // of the mode asked for in the group being read
  int row_column = 0;        // the same, while its rows are read
  long rows_left = 0;        // its displacement rows still to come
  bool precise = false;      // Freq=HPModes rows: one coordinate a row
  int32_t atom = 0;          // the atom the last row was of
};

void read_block_for_modes(ReadContext& c, ModeSearch& search) {
  c.frame.output_scan.heading_line = 0;
  int32_t rows = 0;
  BlockEnd end;
  do {
    end = read_orientation_block(c, rows);
  } while (end == BlockEnd::not_a_block && heading_taken(c));
  if (end != BlockEnd::closed) return;
  search.block_rows = rows;
  search.set_started = false;
  search.count = ModeCount{};
}

[[noreturn]] void bad_mode_row(const ReadContext& c, std::string_view line, bool precise) {
  fail_at_line(c, std::string(precise ? "'coordinate atom element' and five displacements"
                                      : "'atom atomic-number' and three displacements per mode") +
                      " expected, found " + quoted(line));
}

// One row of the group that holds the mode asked for; false (the group has
// ended) for a line that is no row, such as the next group's mode numbers.
bool take_mode_row(ReadContext& c, ModeSearch& search, std::string_view line) {
  std::size_t pos = 0;
  int32_t first = 0, second = 0, third = 0;
  const bool numbered = take_integer(line, pos, first) && take_integer(line, pos, second) &&
                        (!search.precise || take_integer(line, pos, third));
  if (!numbered || line.find('.') == std::string_view::npos ||
      (search.precise && (first < 1 || first > 3))) {
    search.rows_left = 0;
    return false;
  }
  --search.rows_left;
  const int32_t atomic_number = search.precise ? third : second;
  const int skip = search.precise ? search.row_column : 3 * search.row_column;
  const int take = search.precise ? 1 : 3;
  float v[3];
  float ignored = 0;
  for (int k = 0; k < skip; ++k) {
    if (!take_number(line, pos, ignored)) bad_mode_row(c, line, search.precise);
  }
  for (int k = 0; k < take; ++k) {
    if (!take_number(line, pos, v[k])) bad_mode_row(c, line, search.precise);
  }
  if (atomic_number <= 0) return true;  // a dummy or ghost atom: no atom of the geometry
  if (!search.precise || first == 1) ++search.atom;
  if (search.precise) {
    set_mode_shift(c, search.atom, first - 1, v[0]);
    return true;
  }
  for (int axis = 0; axis < 3; ++axis) set_mode_shift(c, search.atom, axis, v[axis]);
  return true;
}

void take_frequencies(ReadContext& c, ModeSearch& search, std::string_view line) {
  float values[5];
  const int n = frequencies_of(c, line, values);
  for (int k = 0; k < n; ++k) {
    if (new_mode(search.count) == 0) continue;
    if (take_vibration(c.settings, c.frame.mode, values[k])) search.wanted_column = k;
  }
}

// The rows of the group follow its heading: one per atom, or one per
// coordinate in the high-precision section.
void start_mode_rows(ModeSearch& search, std::string_view t) {
  if (search.wanted_column < 0) return;
  if (t == "Coord Atom Element:") {
    search.precise = true;
    search.rows_left = 3L * search.set_rows;
  } else if (t.starts_with("Atom") && t.find(" AN ") != std::string_view::npos) {
    search.precise = false;
    search.rows_left = search.set_rows;
  } else {
    return;
  }
  search.atom = 0;
  search.row_column = search.wanted_column;
  search.wanted_column = -1;
}

void examine_for_modes(ReadContext& c, ModeSearch& search, std::string_view line) {
  if (heading_of(line) != Orientation::none) {
    read_block_for_modes(c, search);
    return;
  }
  if (starts_section(line)) {
    if (!search.set_started) {
      start_mode_set(c.frame);
      search.set_rows = search.block_rows;
      search.set_started = true;
    }
    search.count.in_section = 0;
    return;
  }
  if (!search.set_started) return;
  take_frequencies(c, search, line);
  start_mode_rows(search, trimmed_blanks(line));
}

}  // namespace

FrameOutcome read_frame_gaussian(ReadContext& c) {
  if (mode_animated(c.settings)) return mode_frame(c);
  OutputScanState& st = c.frame.output_scan;
  if (c.preread && c.frame_number == 1) choose_orientation(c);
  for (;;) {
    clear_frame_title(c);
    if (!heading_taken(c) && !find_heading(c)) {
      return no_further_frame(c, "the output holds no further orientation block for this frame");
    }
    const Orientation kind = st.heading_kind;
    const long heading_line = c.source.line_number();
    int32_t rows = 0;
    const BlockEnd end = read_orientation_block(c, rows);
    if (end == BlockEnd::not_a_block) continue;
    if (end == BlockEnd::cut) {
      return block_cut_off(c, heading_line,
                           "the orientation block is cut off by the end of the output");
    }
    read_after_block(c);
    if (st.orientation == Orientation::none && settle_orientation(st, kind)) continue;
    return FrameOutcome::read;
  }
}

int32_t count_gaussian_frames(TextSource& source, bool growing) {
  ScanState standard, input;
  std::string_view line;
  while ((!standard.stop || !input.stop) && source.next_line(line)) {
    if (growing && !source.line_ended()) break;
    standard.line_unterminated = input.line_unterminated = !source.line_ended();
    if (!standard.stop) count_standard_line(line, standard);
    if (!input.stop) count_input_line(line, input);
    // Once a standard block is complete, the input blocks are not the frames.
    input.stop = input.stop || standard.count > 0;
  }
  return standard.count > 0 ? standard.count : input.count;
}

void count_gaussian_line(std::string_view line, ScanState& state) {
  count_blocks(line, state, Orientation::none);
}

void load_gaussian_mode(ReadContext& c) {
  c.frame.output_scan = OutputScanState{};  // every orientation block: the last one holds
  ModeSearch search;
  std::string_view line;
  while (c.source.next_line(line)) {
    if (search.rows_left > 0 && take_mode_row(c, search, line)) continue;
    examine_for_modes(c, search, line);
  }
}

}  // namespace atomreel
