// INPUTFORMAT 32, ORCA output. Every "CARTESIAN COORDINATES (ANGSTROEM)"
// block is a frame: the heading, a rule, then "symbol x y z" rows up to a
// blank line (an optimisation's last block repeats the converged geometry,
// as ORCA prints it). The (A.U.) block beside each one, and the echo of the
// input file, whose lines begin with "|", are not taken. The step's energy,
// "FINAL SINGLE POINT ENERGY", is the frame title: a frame read looks on to
// the next block's heading for it. The pre-read lists the vibrations of the
// VIBRATIONAL FREQUENCIES list it passes; ORCA numbers its modes from 0 with
// the translations and rotations at 0.00 first, which are no vibrations.
#include <string>

#include "core/capacity.h"
#include "core/errors.h"
#include "input/coordinate_readers.h"
#include "input/element_names.h"
#include "input/program_output.h"
#include "input/vibration_modes.h"

namespace atomreel {
namespace {

constexpr std::string_view heading_text = "CARTESIAN COORDINATES (ANGSTROEM)";
constexpr std::string_view energy_text = "FINAL SINGLE POINT ENERGY";
constexpr std::string_view frequencies_text = "VIBRATIONAL FREQUENCIES";
constexpr std::string_view modes_text = "NORMAL MODES";
constexpr int max_columns = 6;  // modes side by side in NORMAL MODES

bool is_heading(std::string_view line) {
  const std::string_view t = trimmed_blanks(line);
  return !t.empty() && t[0] == 'C' && t == heading_text;
}

// Where line `index` after the heading stands: a rule, then rows up to a
// blank line.
enum class BlockLine { more, row, closed, not_a_block };

BlockLine block_line(long index, std::string_view line) {
  if (index == 1) return is_rule(line) ? BlockLine::more : BlockLine::not_a_block;
  return is_blank_line(line) ? BlockLine::closed : BlockLine::row;
}

enum class BlockEnd { closed, cut, not_a_block };

void read_row(ReadContext& c, int32_t i, std::string_view line) {
  std::size_t pos = 0;
  const std::string_view symbol = next_word(line, pos);
  const int32_t slot = element_from_symbol(c.settings, symbol);
  if (slot == 0) fail_at_line(c, "unknown element symbol " + quoted(symbol));
  Frame& f = c.frame;
  if (!take_number(line, pos, f.atom_x(i)) || !take_number(line, pos, f.atom_y(i)) ||
      !take_number(line, pos, f.atom_z(i)) || !rest_is_blank(line, pos)) {
    fail_at_line(c, "'symbol x y z' expected in the coordinates block, found " + quoted(line));
  }
  f.atom_element(i) = slot;
  set_symbol_label(c, i, slot);
}

// From the heading on: the block's atoms into the frame arrays. A line that
// breaks the block's shape may itself head the next block.
BlockEnd read_coordinates_block(ReadContext& c) {
  const int32_t limit = atom_capacity(c.frame) - cell_points_of(c.settings);
  int32_t stored = 0;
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
      if (is_heading(line)) take_heading(c, Orientation::standard);
      return BlockEnd::not_a_block;
    }
    if (!c.source.line_ended()) {  // the writer stopped in this row
      c.atom = 0;
      return BlockEnd::cut;
    }
    if (stored == limit) check_atom_capacity(c, stored + 1);
    c.atom = ++stored;
    read_row(c, stored, line);
  }
  c.atom = 0;
  c.frame.atom_count = stored;
  return BlockEnd::closed;
}

bool find_heading(ReadContext& c) {
  std::string_view line;
  while (c.source.next_line(line)) {
    if (is_heading(line)) {
      take_heading(c, Orientation::standard);
      return true;
    }
  }
  return false;
}

// "FINAL SINGLE POINT ENERGY      -76.326880996300".
void take_energy(ReadContext& c, std::string_view t) {
  std::size_t pos = energy_text.size();
  set_energy_title(c, next_word(t, pos), {});
}

// "     6:     195.69 cm**-1" in the VIBRATIONAL FREQUENCIES list.
bool frequency_entry(std::string_view line, int32_t& index, float& frequency) {
  std::size_t pos = 0;
  const std::string_view number = next_word(line, pos);
  if (number.size() < 2 || number.back() != ':') return false;
  std::size_t p = 0;
  if (!take_integer(number.substr(0, number.size() - 1), p, index)) return false;
  return take_number(line, pos, frequency) && next_word(line, pos).starts_with("cm**-1");
}

// The pre-read lists the vibrations of the frequency list it passes.
struct ModeList {
  bool in_list = false;
  int32_t vibrations = 0;
  ModeListing listing;
};

void list_modes_of(const ReadContext& c, ModeList& list, std::string_view t) {
  if (t == frequencies_text) {
    list.in_list = true;
    list.vibrations = 0;
    return;
  }
  if (!list.in_list) return;
  if (t == modes_text) {
    list.in_list = false;
    return;
  }
  int32_t index = 0;
  float frequency = 0;
  if (frequency_entry(t, index, frequency) && frequency != 0.0f) {
    list_mode(c, list.listing, ++list.vibrations, frequency);
  }
}

// After a block: the lines up to the next heading (taken) or the end of the
// input, for the energy and, in the pre-read, the modes.
void read_after_block(ReadContext& c) {
  c.frame.output_scan.heading_line = 0;
  const bool titled = c.settings.IFRAMETEXT == 1;
  const bool listing = c.preread && c.settings.IMODE == 0;
  ModeList list;
  std::string_view line;
  while (c.source.next_line(line)) {
    if (is_heading(line)) {
      take_heading(c, Orientation::standard);
      return;
    }
    const std::string_view t = trimmed_blanks(line);
    if (titled && t.starts_with(energy_text)) take_energy(c, t);
    if (listing) list_modes_of(c, list, t);
  }
}

// ---- the normal modes of --mode ----

enum class ModesPart { none, before_columns, columns };

struct ModeSearch {
  bool in_list = false;
  int32_t wanted_index = -1;  // ORCA's number of the mode asked for
  ModesPart part = ModesPart::none;
  int wanted_position = -1;  // of that mode among the columns being read
};

// "      0          1  ...": the numbers of the modes of the columns below.
bool column_heading(std::string_view line, int32_t wanted, int& position) {
  if (line.find('.') != std::string_view::npos) return false;
  std::size_t pos = 0;
  int32_t number = 0;
  int n = 0;
  position = -1;
  while (n < max_columns && take_integer(line, pos, number)) {
    if (number == wanted) position = n;
    ++n;
  }
  return n > 0 && rest_is_blank(line, pos);
}

// "     12       0.014835   0.015881 ...": coordinate 12 (atom 5, x) of each column.
bool mode_row(ReadContext& c, const ModeSearch& search, std::string_view line) {
  std::size_t pos = 0;
  int32_t coordinate = 0;
  if (line.find('.') == std::string_view::npos || !take_integer(line, pos, coordinate)) {
    return false;
  }
  float value = 0;
  for (int k = 0; k <= search.wanted_position; ++k) {
    if (!take_number(line, pos, value)) {
      fail_at_line(c, "a row of displacements expected in NORMAL MODES, found " + quoted(line));
    }
  }
  if (search.wanted_position >= 0 && coordinate >= 0) {
    set_mode_shift(c, coordinate / 3 + 1, coordinate % 3, value);
  }
  return true;
}

// True when the line belongs to NORMAL MODES; the part ends at the first
// line after the columns that is none of theirs.
bool take_modes_line(ReadContext& c, ModeSearch& search, std::string_view line) {
  int position = -1;
  if (column_heading(line, search.wanted_index, position)) {
    search.part = ModesPart::columns;
    search.wanted_position = position;
    return true;
  }
  if (search.part == ModesPart::before_columns || is_blank_line(line)) return true;
  if (mode_row(c, search, line)) return true;
  search.part = ModesPart::none;
  return false;
}

void take_list_line(ReadContext& c, ModeSearch& search, std::string_view t) {
  int32_t index = 0;
  float frequency = 0;
  if (!frequency_entry(t, index, frequency) || frequency == 0.0f) return;
  if (take_vibration(c.settings, c.frame.mode, frequency)) search.wanted_index = index;
}

void examine_for_modes(ReadContext& c, ModeSearch& search, std::string_view line) {
  if (search.part != ModesPart::none && take_modes_line(c, search, line)) return;
  if (is_heading(line)) {
    read_coordinates_block(c);
    return;
  }
  const std::string_view t = trimmed_blanks(line);
  if (t == frequencies_text) {
    start_mode_set(c.frame);
    search.in_list = true;
    search.wanted_index = -1;
  } else if (t == modes_text) {
    search.in_list = false;
    if (search.wanted_index >= 0) search.part = ModesPart::before_columns;
  } else if (search.in_list) {
    take_list_line(c, search, t);
  }
}

}  // namespace

FrameOutcome read_frame_orca(ReadContext& c) {
  if (mode_animated(c.settings)) return mode_frame(c);
  if (c.preread && c.frame_number == 1) c.frame.output_scan = OutputScanState{};
  for (;;) {
    clear_frame_title(c);
    if (!heading_taken(c) && !find_heading(c)) {
      return no_further_frame(c, "the output holds no further coordinates block for this frame");
    }
    const long heading_line = c.source.line_number();
    const BlockEnd end = read_coordinates_block(c);
    if (end == BlockEnd::not_a_block) continue;
    if (end == BlockEnd::cut) {
      return block_cut_off(c, heading_line,
                           "the coordinates block is cut off by the end of the output");
    }
    read_after_block(c);
    return FrameOutcome::read;
  }
}

void count_orca_line(std::string_view line, ScanState& state) {
  if (state.pending > 0) {
    const BlockLine step = block_line(state.pending, line);
    if (step == BlockLine::more || step == BlockLine::row) {
      if (step == BlockLine::row && state.line_unterminated) state.stop = true;
      ++state.pending;
      return;
    }
    state.pending = 0;
    if (step == BlockLine::closed) {
      ++state.count;
      return;
    }
  }
  if (is_heading(line)) state.pending = 1;
}

void load_orca_mode(ReadContext& c) {
  c.frame.output_scan = OutputScanState{};
  ModeSearch search;
  std::string_view line;
  while (c.source.next_line(line)) examine_for_modes(c, search, line);
}

}  // namespace atomreel
