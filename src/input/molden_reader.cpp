// INPUTFORMAT 33, Molden files ("[Molden Format]", as ORCA, Psi4, Molpro and
// others write them): one frame, the geometry the normal modes belong to,
// [FR-COORD] ("symbol x y z" in bohr), or else [Atoms] ("symbol index Z x y
// z", in angstrom, in bohr when the heading says AU). Section names ignore
// case; sections the program has no use for (basis sets, orbitals) are
// passed over. The pre-read lists the vibrations of [FREQ]; the modes in
// [FR-NORM-COORD] ("vibration n", one displacement row per atom) are read
// for --mode, which needs [FREQ] and the geometry before them, as every
// writer puts them.
#include <string>

#include "core/ascii_case.h"
#include "core/capacity.h"
#include "core/errors.h"
#include "input/coordinate_readers.h"
#include "input/element_names.h"
#include "input/program_output.h"
#include "input/vibration_modes.h"

namespace atomreel {
namespace {

constexpr float bohr = 0.52917721f;  // angstrom

enum class Section { none, other, atoms, frequencies, coordinates, modes };

struct SectionHeading {
  Section section = Section::none;
  bool in_bohr = false;
};

// "[Atoms] AU", "[FR-COORD]": none for a line that is no section heading.
SectionHeading section_of(std::string_view line) {
  const std::string_view t = trimmed_blanks(line);
  if (t.empty() || t[0] != '[') return {};
  const std::size_t close = t.find(']');
  if (close == std::string_view::npos) return {};
  const std::string_view name = t.substr(1, close - 1);
  const std::string_view rest = t.substr(close + 1);
  std::size_t pos = 0;
  const std::string_view unit = trimmed_blanks(next_word(rest, pos));
  if (same_ignoring_case(name, "Atoms")) {
    return {Section::atoms, same_ignoring_case(unit, "AU") || same_ignoring_case(unit, "(AU)")};
  }
  if (same_ignoring_case(name, "FREQ")) return {Section::frequencies};
  if (same_ignoring_case(name, "FR-COORD")) return {Section::coordinates, true};
  if (same_ignoring_case(name, "FR-NORM-COORD")) return {Section::modes};
  return {Section::other};
}

// The geometry as the sections give it: [FR-COORD] wins over [Atoms].
struct GeometryRead {
  Section section = Section::none;
  bool in_bohr = false;
  bool from_coordinates = false;  // [FR-COORD] has begun: [Atoms] rows are passed over
  int32_t stored = 0;
};

int32_t element_of_row(const ReadContext& c, std::string_view symbol, int32_t z) {
  if (z >= 1 && z <= 100) return z;
  const int32_t slot = element_from_symbol(c.settings, symbol);
  if (slot == 0) fail_at_line(c, "unknown element symbol " + quoted(symbol));
  return slot;
}

// One atom row of [Atoms] (with index and Z) or [FR-COORD].
void read_atom_row(ReadContext& c, GeometryRead& g, std::string_view line) {
  const bool numbered = g.section == Section::atoms;
  std::size_t pos = 0;
  const std::string_view symbol = next_word(line, pos);
  int32_t index = 0, z = 0;
  float xyz[3];
  const bool read = (!numbered || (take_integer(line, pos, index) && take_integer(line, pos, z))) &&
                    take_number(line, pos, xyz[0]) && take_number(line, pos, xyz[1]) &&
                    take_number(line, pos, xyz[2]) && rest_is_blank(line, pos);
  if (!read) {
    fail_at_line(c, std::string(numbered ? "'symbol index Z x y z'" : "'symbol x y z'") +
                        " expected, found " + quoted(line));
  }
  const int32_t slot = element_of_row(c, symbol, z);
  if (g.stored == atom_capacity(c.frame) - cell_points_of(c.settings))
    check_atom_capacity(c, g.stored + 1);
  const int32_t i = ++g.stored;
  const float factor = g.in_bohr ? bohr : 1.0f;
  Frame& f = c.frame;
  f.atom_x(i) = xyz[0] * factor;
  f.atom_y(i) = xyz[1] * factor;
  f.atom_z(i) = xyz[2] * factor;
  f.atom_element(i) = slot;
  set_symbol_label(c, i, slot);
  f.atom_count = g.stored;
}

// A section heading changes what the rows are; true when the line was one.
bool take_section(GeometryRead& g, std::string_view line) {
  const SectionHeading heading = section_of(line);
  if (heading.section == Section::none) return false;
  g.section = heading.section;
  g.in_bohr = heading.in_bohr;
  if (heading.section == Section::coordinates) {
    g.from_coordinates = true;
    g.stored = 0;
  }
  return true;
}

// A row of the geometry sections into the frame arrays; false for the rows
// of any other section.
bool take_geometry_row(ReadContext& c, GeometryRead& g, std::string_view line) {
  const bool atoms = g.section == Section::atoms && !g.from_coordinates;
  if (!atoms && g.section != Section::coordinates) return false;
  if (!is_blank_line(line)) read_atom_row(c, g, line);
  return true;
}

// One value of [FREQ]; false on a blank line.
bool frequency_row(const ReadContext& c, std::string_view line, float& frequency) {
  if (is_blank_line(line)) return false;
  std::size_t pos = 0;
  if (!take_number(line, pos, frequency)) {
    fail_at_line(c, "a frequency expected in [FREQ], found " + quoted(line));
  }
  return true;
}

// "vibration 7": the number, or 0 for any other line.
int32_t vibration_number(std::string_view line) {
  std::size_t pos = 0;
  if (!same_ignoring_case(next_word(line, pos), "vibration")) return 0;
  int32_t n = 0;
  return take_integer(line, pos, n) ? n : 0;
}

// ---- the normal modes of --mode ----

struct ModeSearch {
  GeometryRead geometry;
  bool frequencies_seen = false;
  int32_t vibrations_listed = 0;  // entries of [FREQ], zeros included
  int32_t wanted_vibration = 0;   // the entry of the mode asked for
  bool in_wanted = false;         // its rows come now
  int32_t atom = 0;
};

void start_modes(ReadContext& c, ModeSearch& search) {
  if (!search.frequencies_seen) fail_at_line(c, "[FR-NORM-COORD] comes before [FREQ]");
  if (c.frame.atom_count == 0) {
    fail_at_line(c, "[FR-NORM-COORD] comes before the geometry ([FR-COORD] or [Atoms])");
  }
  ModeAnimation& m = c.frame.mode;
  const int32_t modes = m.mode_count;
  const float frequency = m.frequency;
  start_mode_set(c.frame);
  m.mode_count = modes;
  m.frequency = frequency;
}

void take_mode_row(ReadContext& c, ModeSearch& search, std::string_view line) {
  if (const int32_t n = vibration_number(line)) {
    search.in_wanted = n == search.wanted_vibration;
    search.atom = 0;
    return;
  }
  if (!search.in_wanted || is_blank_line(line)) return;
  std::size_t pos = 0;
  float d[3];
  if (!take_number(line, pos, d[0]) || !take_number(line, pos, d[1]) ||
      !take_number(line, pos, d[2])) {
    fail_at_line(c, "a displacement 'dx dy dz' expected in [FR-NORM-COORD], found " + quoted(line));
  }
  ++search.atom;
  for (int axis = 0; axis < 3; ++axis) set_mode_shift(c, search.atom, axis, d[axis]);
}

void examine_for_modes(ReadContext& c, ModeSearch& search, std::string_view line) {
  GeometryRead& g = search.geometry;
  if (take_section(g, line)) {
    if (g.section == Section::frequencies) search.frequencies_seen = true;
    if (g.section == Section::modes) start_modes(c, search);
    return;
  }
  if (take_geometry_row(c, g, line)) return;
  float frequency = 0;
  if (g.section == Section::frequencies && frequency_row(c, line, frequency)) {
    ++search.vibrations_listed;
    if (frequency != 0.0f && take_vibration(c.settings, c.frame.mode, frequency)) {
      search.wanted_vibration = search.vibrations_listed;
    }
  } else if (g.section == Section::modes) {
    take_mode_row(c, search, line);
  }
}

}  // namespace

FrameOutcome read_frame_molden(ReadContext& c) {
  if (mode_animated(c.settings)) return mode_frame(c);
  if (c.frame_number > 1) {
    return no_further_frame(c, "a Molden file holds one frame, and frame " +
                                   std::to_string(c.frame_number) + " was asked for");
  }
  clear_frame_title(c);
  c.frame.atom_count = 0;
  const bool listing = c.preread && c.settings.IMODE == 0;
  GeometryRead g;
  ModeListing list;
  int32_t vibrations = 0;
  float frequency = 0;
  std::string_view line;
  while (c.source.next_line(line)) {
    if (take_section(g, line) || take_geometry_row(c, g, line)) continue;
    if (listing && g.section == Section::frequencies && frequency_row(c, line, frequency) &&
        frequency != 0.0f) {
      list_mode(c, list, ++vibrations, frequency);
    }
  }
  if (c.frame.atom_count == 0) {
    fail_at_line(c, "no atoms: neither [Atoms] nor [FR-COORD] holds an atom row");
  }
  return FrameOutcome::read;
}

void count_molden_line(std::string_view line, ScanState& state) {
  const Section section = section_of(line).section;
  if (section == Section::atoms || section == Section::coordinates) {
    state.count = 1;
    state.stop = true;
  }
}

void load_molden_mode(ReadContext& c) {
  c.frame.atom_count = 0;
  ModeSearch search;
  std::string_view line;
  while (c.source.next_line(line)) examine_for_modes(c, search, line);
}

}  // namespace atomreel
