// The head of a LAMMPS dump frame, item by item. A tilted box is written as
// the box that bounds it, so the tilts are taken off the bounds again; a
// general triclinic box (ITEM: BOX BOUNDS abc origin) gives its vectors and
// origin as they are. The element column makes the type column unneeded;
// the positions are the first complete set of x y z, xu yu zu, xs ys zs and
// xsu ysu zsu. Units other than real and metal are named, not converted.
#include "input/lammps_head.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>

#include "core/errors.h"
#include "core/fortran_numbers.h"

namespace atomreel::lammps {
namespace {

// ---- the columns ----

// The position columns, best first: wrapped, unwrapped, scaled, scaled unwrapped.
struct PositionSet {
  std::string_view x, y, z;
  bool scaled;
};
constexpr std::array<PositionSet, 4> position_sets = {{
    {"x", "y", "z", false},
    {"xu", "yu", "zu", false},
    {"xs", "ys", "zs", true},
    {"xsu", "ysu", "zsu", true},
}};
static_assert(position_sets.size() == 4);

int32_t column_of(std::string_view names, std::string_view wanted) {
  std::size_t pos = 0;
  int32_t k = 0;
  for (std::string_view w = next_word(names, pos); !w.empty(); w = next_word(names, pos), ++k) {
    if (w == wanted) return k;
  }
  return -1;
}

void give_role(const ReadContext& c, Columns& cols, int32_t k, Role role) {
  if (k < 0) return;
  if (k >= max_read_columns) {
    fail_at_line(c, "ITEM: ATOMS: the columns read must be among the first " +
                std::to_string(max_read_columns));
  }
  cols.role[static_cast<std::size_t>(k)] = role;
  cols.last = std::max(cols.last, k);
}

bool take_positions(const ReadContext& c, Columns& cols, std::string_view names) {
  for (const PositionSet& set : position_sets) {
    const int32_t k[3] = {column_of(names, set.x), column_of(names, set.y),
                          column_of(names, set.z)};
    if (k[0] < 0 || k[1] < 0 || k[2] < 0) continue;
    give_role(c, cols, k[0], Role::x);
    give_role(c, cols, k[1], Role::y);
    give_role(c, cols, k[2], Role::z);
    cols.scaled = set.scaled;
    cols.position_names = {set.x, set.y, set.z};
    return true;
  }
  return false;
}

// The element column makes the type column unneeded; the id orders the atoms.
Columns read_columns(const ReadContext& c, std::string_view line) {
  Columns cols;
  const std::string_view names = column_names(line);
  cols.names = static_cast<int32_t>(word_count(names));
  if (!take_positions(c, cols, names)) {
    fail_at_line(c, "ITEM: ATOMS names no positions (x y z, xu yu zu, xs ys zs or xsu ysu zsu), found " +
                quoted_input(line));
  }
  const int32_t id = column_of(names, "id"), element = column_of(names, "element");
  const int32_t type = element < 0 ? column_of(names, "type") : -1;
  give_role(c, cols, id, Role::id);
  give_role(c, cols, element, Role::element);
  give_role(c, cols, type, Role::type);
  cols.has_id = id >= 0;
  cols.has_element = element >= 0;
  cols.has_type = type >= 0;
  return cols;
}

// ---- the cell ----

enum class BoxShape { orthogonal, tilted, general };

BoxShape box_shape(std::string_view line) {
  std::size_t pos = 0;
  for (std::string_view w = next_word(line, pos); !w.empty(); w = next_word(line, pos)) {
    if (w == "xy") return BoxShape::tilted;
    if (w == "abc") return BoxShape::general;
  }
  return BoxShape::orthogonal;
}

// The first n reals of a bounds line.
void read_bounds_line(const ReadContext& c, std::string_view line, float* values, int n,
                      const char* expected) {
  std::size_t pos = 0;
  for (int k = 0; k < n; ++k) {
    if (!parse_fortran_real(next_word(line, pos), values[k])) {
      fail_at_line(c, std::string("ITEM: BOX BOUNDS: '") + expected + "' expected, found " + quoted_input(line));
    }
  }
}

// The dump gives a tilted box as the box that bounds it; the box itself is
// found by taking the tilts off again.
Box tilted_box(const float (&v)[3][3]) {
  const float xy = v[0][2], xz = v[1][2], yz = v[2][2];
  const float xlo = v[0][0] - std::min({0.0f, xy, xz, xy + xz});
  const float xhi = v[0][1] - std::max({0.0f, xy, xz, xy + xz});
  const float ylo = v[1][0] - std::min(0.0f, yz);
  const float yhi = v[1][1] - std::max(0.0f, yz);
  const float zlo = v[2][0], zhi = v[2][1];
  return {{xlo, ylo, zlo}, {xhi - xlo, 0, 0}, {xy, yhi - ylo, 0}, {xz, yz, zhi - zlo}};
}

// A general triclinic box: each line is a cell vector and one coordinate of
// the origin.
Box general_box(const float (&v)[3][4]) {
  return {{v[0][3], v[1][3], v[2][3]},
          {v[0][0], v[0][1], v[0][2]},
          {v[1][0], v[1][1], v[1][2]},
          {v[2][0], v[2][1], v[2][2]}};
}

// Units other than real and metal (angstrom) are not converted; the dump
// says its units only once, before its first frame.
void note_units(const ReadContext& c, std::string_view units) {
  std::size_t pos = 0;
  const std::string_view name = next_word(units, pos);
  if (!c.preread || c.console == nullptr || name == "real" || name == "metal") return;
  *c.console << c.source.name() << " is in LAMMPS " << quoted_input(name)
             << " units: its lengths are shown as angstrom\n"
             << std::flush;
}

void set_step_title(ReadContext& c, std::string_view step) {
  constexpr std::string_view prefix = "timestep ";
  std::array<char, TextLine::length()> text{};
  std::memcpy(text.data(), prefix.data(), prefix.size());
  const std::size_t n = std::min(step.size(), text.size() - prefix.size());
  std::memcpy(text.data() + prefix.size(), step.data(), n);
  c.frame.frame_title.assign(std::string_view(text.data(), prefix.size() + n));
}

bool all_digits(std::string_view w) {
  return !w.empty() &&
         std::all_of(w.begin(), w.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// The item line a frame's head must hold next.
void expect_item(const ReadContext& c, std::string_view line, std::string_view name) {
  if (!is_item(line, name)) {
    fail_at_line(c, "'ITEM: " + std::string(name) + "' expected, found " + quoted_input(line));
  }
}

// The three bounds lines after ITEM: BOX BOUNDS; false when the input ends
// inside them.
bool read_box(ReadContext& c, BoxShape shape, Box& box) {
  float v[3][4] = {};
  const int per_line = shape == BoxShape::orthogonal ? 2 : shape == BoxShape::tilted ? 3 : 4;
  const char* expected = shape == BoxShape::orthogonal ? "lo hi"
                         : shape == BoxShape::tilted   ? "lo hi tilt"
                                                       : "ax ay az origin";
  std::string_view line;
  for (auto& row : v) {
    if (!next_ended_line(c, line)) return false;
    read_bounds_line(c, line, row, per_line, expected);
  }
  if (shape == BoxShape::general) {
    box = general_box(v);
    return true;
  }
  const float t[3][3] = {
      {v[0][0], v[0][1], v[0][2]}, {v[1][0], v[1][1], v[1][2]}, {v[2][0], v[2][1], v[2][2]}};
  box = tilted_box(t);  // no tilts: the orthogonal box
  return true;
}

}  // namespace

// "ITEM: NAME", followed by the end of the line or by a blank and more words.
bool is_item(std::string_view line, std::string_view name) {
  constexpr std::string_view item = "ITEM: ";
  if (line.substr(0, item.size()) != item) return false;
  const std::string_view rest = line.substr(item.size());
  if (rest.substr(0, name.size()) != name) return false;
  return rest.size() == name.size() || rest[name.size()] == ' ' || rest[name.size()] == '\t';
}

std::size_t word_count(std::string_view line) {
  std::size_t n = 0, pos = 0;
  while (!next_word(line, pos).empty()) ++n;
  return n;
}

// The words after "ITEM: ATOMS": the column names.
std::string_view column_names(std::string_view line) {
  return line.substr(std::min(line.size(), std::string_view("ITEM: ATOMS").size()));
}

Search find_timestep(ReadContext& c, long& first_line) {
  std::string_view line;
  for (;;) {
    if (!c.source.next_line(line)) return first_line == 0 ? Search::end : Search::cut;
    if (first_line == 0 && is_blank_line(line)) continue;
    if (first_line == 0) first_line = c.source.line_number();
    if (!c.source.line_ended()) return Search::cut;
    if (is_item(line, "TIMESTEP")) return Search::found;
    const bool units = is_item(line, "UNITS");
    if (!units && !is_item(line, "TIME")) {
      fail_at_line(c, "'ITEM: TIMESTEP' expected, found " + quoted_input(line));
    }
    if (!next_ended_line(c, line)) return Search::cut;
    if (units) note_units(c, line);
  }
}

bool read_head(ReadContext& c, Head& head) {
  std::string_view line;
  if (!next_ended_line(c, line)) return false;
  std::size_t pos = 0;
  const std::string_view step = next_word(line, pos);
  if (!all_digits(step)) fail_at_line(c, "timestep expected, found " + quoted_input(line));
  if (c.settings.IFRAMETEXT == 1) set_step_title(c, step);
  if (!next_ended_line(c, line)) return false;
  expect_item(c, line, "NUMBER OF ATOMS");
  if (!next_ended_line(c, line)) return false;
  pos = 0;
  if (!parse_fortran_int(next_word(line, pos), head.atoms)) {
    fail_at_line(c, "number of atoms expected, found " + quoted_input(line));
  }
  check_atom_count(c, head.atoms);
  check_atom_capacity(c, head.atoms);
  if (!next_ended_line(c, line)) return false;
  expect_item(c, line, "BOX BOUNDS");
  if (!read_box(c, box_shape(line), head.box)) return false;
  if (!next_ended_line(c, line)) return false;
  expect_item(c, line, "ATOMS");
  head.columns = read_columns(c, line);
  return true;
}

}  // namespace atomreel::lammps
