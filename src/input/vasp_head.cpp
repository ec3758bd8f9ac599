// The VASP head and the positions after it. The scale multiplies the lattice
// (three scales multiply the x, y and z of every vector; a negative one is
// the volume the cell is scaled to) and Cartesian positions; direct ones are
// fractions of the scaled lattice vectors. Symbols may carry a suffix
// (Fe_pv, O/1a2b3c). A VASP 4 head has no symbols line: the comment's
// leading words name the elements when there are enough of them, as the
// tools that write such files put them there; else species k is shown as
// element k, with a warning.
#include "input/vasp_head.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

#include "core/digit_runs.h"
#include "core/errors.h"
#include "core/fortran_numbers.h"
#include "input/element_names.h"
#include "input/plain_words.h"

namespace atomreel {
namespace {

constexpr int32_t max_species = 128;

// The elements of a head in their order and the atoms of each.
struct Species {
  int32_t count = 0;
  std::array<int32_t, max_species> slots{};
  std::array<int32_t, max_species> atoms{};
};

bool is_integer(std::string_view word) {
  int32_t v = 0;
  return parse_fortran_int(word, v);
}

// The elements the comment's leading words name, as far as they name one.
void comment_symbols(const Settings& s, std::string_view comment, Species& named) {
  std::size_t pos = 0;
  for (std::string_view w = next_word(comment, pos); !w.empty() && named.count < max_species;
       w = next_word(comment, pos)) {
    const int32_t slot = is_integer(w) ? 0 : element_from_symbol(s, w);
    if (slot == 0) return;
    named.slots[static_cast<std::size_t>(named.count++)] = slot;
  }
}

struct Scale {
  std::array<float, 3> factors = {1, 1, 1};
  float volume = 0;  // the cell's volume when the file gives that instead
};

Scale read_scale(const ReadContext& c, std::string_view line) {
  std::size_t pos = 0;
  const std::string_view w[3] = {next_word(line, pos), next_word(line, pos), next_word(line, pos)};
  float v[3] = {0, 0, 0};
  if (!parse_fortran_real(w[0], v[0])) fail_at_line(c, "scale factor expected, found " + quoted_input(line));
  Scale scale;
  if (parse_fortran_real(w[1], v[1]) && parse_fortran_real(w[2], v[2])) {
    if (v[0] <= 0 || v[1] <= 0 || v[2] <= 0) {
      fail_at_line(c, "three scale factors must all be positive, found " + quoted_input(line));
    }
    scale.factors = {v[0], v[1], v[2]};
    return scale;
  }
  if (v[0] == 0) fail_at_line(c, "the scale factor is 0");
  if (v[0] < 0) {
    scale.volume = -v[0];
  } else {
    scale.factors = {v[0], v[0], v[0]};
  }
  return scale;
}

Vec3 read_lattice_vector(const ReadContext& c, std::string_view line, int k) {
  std::size_t pos = 0;
  float v[3] = {0, 0, 0};
  for (float& x : v) {
    if (!parse_fortran_real(next_word(line, pos), x)) {
      fail_at_line(c,
           "lattice vector " + std::to_string(k) + ": three reals expected, found " + quoted_input(line));
    }
  }
  return {v[0], v[1], v[2]};
}

void read_symbols(const ReadContext& c, std::string_view line, Species& species) {
  std::size_t pos = 0;
  for (std::string_view w = next_word(line, pos); !w.empty(); w = next_word(line, pos)) {
    if (species.count == max_species) {
      fail_at_line(c, "more than " + std::to_string(max_species) + " element symbols");
    }
    const int32_t slot = element_from_symbol(c.settings, w);
    if (slot == 0) fail_at_line(c, "unknown element symbol " + quoted_input(w) + " in the symbols line");
    species.slots[static_cast<std::size_t>(species.count++)] = slot;
  }
}

// The counts, as far as the words are integers; with a symbols line, one
// for each symbol.
void read_counts(const ReadContext& c, std::string_view line, Species& species, bool symbols) {
  std::size_t pos = 0;
  int32_t n = 0;
  for (std::string_view w = next_word(line, pos); !w.empty(); w = next_word(line, pos)) {
    int32_t atoms = 0;
    if (!parse_fortran_int(w, atoms)) break;
    if (atoms < 0) fail_at_line(c, "atom count " + std::to_string(atoms) + " is negative");
    if (n == max_species) fail_at_line(c, "more than " + std::to_string(max_species) + " atom counts");
    species.atoms[static_cast<std::size_t>(n++)] = atoms;
  }
  if (n == 0) fail_at_line(c, "atom counts expected, found " + quoted_input(line));
  if (symbols && n != species.count) {
    fail_at_line(c, std::to_string(species.count) + " atom counts expected (one for each symbol), found " +
                quoted_input(line));
  }
  species.count = n;
}

void warn_no_symbols(ReadContext& c, int32_t count) {
  if (!c.preread || c.warned) return;
  c.warned = true;
  if (c.console == nullptr) return;
  *c.console << c.source.name() << " names no elements (a VASP 4 head, without the symbols line): "
             << "its " << count << " species are shown as elements 1 to " << count
             << "; a line of symbols after the lattice names them\n"
             << std::flush;
}

// VASP 4: the elements from the comment, else species k as element k.
void name_species(ReadContext& c, const Species& from_comment, Species& species) {
  const bool named = from_comment.count >= species.count;
  if (!named) warn_no_symbols(c, species.count);
  for (int32_t k = 0; k < species.count; ++k) {
    const auto i = static_cast<std::size_t>(k);
    species.slots[i] = named ? from_comment.slots[i] : std::min(k + 1, element_slots);
  }
}

void take_species(ReadContext& c, const Species& species) {
  int64_t total = 0;
  for (int32_t k = 0; k < species.count; ++k) total += species.atoms[static_cast<std::size_t>(k)];
  if (total == 0) fail_at_line(c, "the atom counts give no atoms");
  check_atom_capacity(c, static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)));
  int32_t i = 0;
  for (int32_t k = 0; k < species.count; ++k) {
    for (int32_t j = 0; j < species.atoms[static_cast<std::size_t>(k)]; ++j) {
      c.frame.head_slots(++i) = species.slots[static_cast<std::size_t>(k)];
    }
  }
  c.frame.head_atom_count = i;
}

double volume_of(const Vec3 (&v)[3]) {
  const double ax = v[0].x, ay = v[0].y, az = v[0].z;
  const double bx = v[1].x, by = v[1].y, bz = v[1].z;
  const double cx = v[2].x, cy = v[2].y, cz = v[2].z;
  return std::fabs(ax * (by * cz - bz * cy) - ay * (bx * cz - bz * cx) + az * (bx * cy - by * cx));
}

void take_cell(const ReadContext& c, const Scale& scale, const Vec3 (&lattice)[3]) {
  Frame& f = c.frame;
  std::array<float, 3> s = scale.factors;
  if (scale.volume > 0) {
    const double volume = volume_of(lattice);
    if (!(volume > 0)) fail_at_line(c, "the lattice vectors span no volume for the scale to give");
    const auto factor = static_cast<float>(std::cbrt(static_cast<double>(scale.volume) / volume));
    s = {factor, factor, factor};
  }
  for (int k = 1; k <= 3; ++k) {
    const Vec3& v = lattice[k - 1];
    f.head_cell_vectors(k) = {v.x * s[0], v.y * s[1], v.z * s[2]};
  }
  f.head_scale = {s[0], s[1], s[2]};
}

// "x y z" straight from the line when each is a plain number; false leaves
// the line to the general reading.
bool read_plain_position(std::string_view line, float (&p)[3]) {
  std::size_t pos = 0;
  for (float& v : p) {
    while (pos < line.size() && is_word_separator(line[pos])) ++pos;
    if (!read_digit_runs(line, pos, v) && !read_plain_word(line, pos, v)) return false;
  }
  return true;
}

void read_position(const ReadContext& c, std::string_view line, float (&p)[3]) {
  if (read_plain_position(line, p)) return;
  std::size_t pos = 0;
  for (float& v : p) {
    const std::string_view w = next_word(line, pos);
    if (!parse_fortran_real(w, v)) fail_at_line(c, "'x y z' expected, found " + quoted_input(line));
  }
}

void store_position(Frame& f, int32_t i, VaspCoordinates coordinates, const float (&p)[3]) {
  if (coordinates == VaspCoordinates::cartesian) {
    f.atom_x(i) = p[0] * f.head_scale.x;
    f.atom_y(i) = p[1] * f.head_scale.y;
    f.atom_z(i) = p[2] * f.head_scale.z;
    return;
  }
  const Vec3& a = f.head_cell_vectors(1);
  const Vec3& b = f.head_cell_vectors(2);
  const Vec3& c = f.head_cell_vectors(3);
  f.atom_x(i) = p[0] * a.x + p[1] * b.x + p[2] * c.x;
  f.atom_y(i) = p[0] * a.y + p[1] * b.y + p[2] * c.y;
  f.atom_z(i) = p[0] * a.z + p[1] * b.z + p[2] * c.z;
}

// ---- the shape of a head, for the format detection ----

bool three_reals(std::string_view line) {
  std::size_t pos = 0;
  return is_real_word(next_word(line, pos)) && is_real_word(next_word(line, pos)) &&
         is_real_word(next_word(line, pos));
}

bool scale_shape(std::string_view line) {
  std::size_t pos = 0;
  if (!is_real_word(next_word(line, pos))) return false;
  const std::string_view second = next_word(line, pos);
  return !is_real_word(second) || is_real_word(next_word(line, pos));
}

// The number of words when every word is an integer of 0 or more, else 0.
int32_t counts_shape(std::string_view line) {
  std::size_t pos = 0;
  int32_t n = 0;
  for (std::string_view w = next_word(line, pos); !w.empty(); w = next_word(line, pos)) {
    int32_t v = 0;
    if (!parse_fortran_int(w, v) || v < 0) return 0;
    ++n;
  }
  return n;
}

// The number of words when every word begins with a letter, else 0: a
// symbol that names no element still makes the line the symbols line, so
// the reader can say which symbol it is.
int32_t symbols_shape(std::string_view line) {
  std::size_t pos = 0;
  int32_t n = 0;
  for (std::string_view w = next_word(line, pos); !w.empty(); w = next_word(line, pos)) {
    const char first = w.front();
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) return 0;
    ++n;
  }
  return n;
}

}  // namespace

bool read_vasp_head(ReadContext& c, std::string_view comment) {
  c.frame.head_title.assign(trimmed_blanks(comment));
  Species from_comment;
  comment_symbols(c.settings, comment, from_comment);
  std::string_view line;
  if (!next_ended_line(c, line)) return false;
  const Scale scale = read_scale(c, line);
  Vec3 lattice[3];
  for (int k = 1; k <= 3; ++k) {
    if (!next_ended_line(c, line)) return false;
    lattice[k - 1] = read_lattice_vector(c, line, k);
  }
  if (!next_ended_line(c, line)) return false;
  Species species;
  const bool symbols = !is_vasp_counts_line(line);
  if (symbols) {
    read_symbols(c, line, species);
    if (!next_ended_line(c, line)) return false;
  }
  read_counts(c, line, species, symbols);
  if (!symbols) name_species(c, from_comment, species);
  take_species(c, species);
  take_cell(c, scale, lattice);
  return true;
}

bool read_vasp_positions(ReadContext& c, VaspCoordinates coordinates) {
  Frame& f = c.frame;
  const int32_t n = f.head_atom_count;
  std::string_view line;
  for (int32_t i = 1; i <= n; ++i) {
    c.atom = i;
    if (!c.source.next_line(line)) return false;
    if (line_cut_short(line, c.source.line_ended(), vasp_position_words)) return false;
    float p[3];
    read_position(c, line, p);
    store_position(f, i, coordinates, p);
    f.atom_element(i) = f.head_slots(i);
    set_symbol_label(c, i, f.head_slots(i));
  }
  c.atom = 0;
  f.atom_count = n;
  f.frame_cell_given = 1;
  f.frame_cell_origin = Vec3{};
  for (int k = 1; k <= 3; ++k) f.frame_cell_vectors(k) = f.head_cell_vectors(k);
  return true;
}

bool vasp_coordinates_of(std::string_view word, VaspCoordinates& coordinates) {
  if (word.empty()) return false;
  const char letter = word.front();
  if (letter == 'D' || letter == 'd') {
    coordinates = VaspCoordinates::direct;
    return true;
  }
  if (letter == 'C' || letter == 'c' || letter == 'K' || letter == 'k') {
    coordinates = VaspCoordinates::cartesian;
    return true;
  }
  return false;
}

bool is_vasp_counts_line(std::string_view line) {
  std::size_t pos = 0;
  return is_integer(next_word(line, pos));
}

std::optional<std::string_view> after_vasp_head(std::string_view head) {
  std::size_t pos = 0;
  std::string_view line;
  if (!next_text_line(head, pos, line)) return std::nullopt;  // the comment
  if (!next_text_line(head, pos, line) || !scale_shape(line)) return std::nullopt;
  for (int k = 0; k < 3; ++k) {
    if (!next_text_line(head, pos, line) || !three_reals(line)) return std::nullopt;
  }
  if (!next_text_line(head, pos, line)) return std::nullopt;
  int32_t species = counts_shape(line);
  if (species == 0) {
    species = symbols_shape(line);
    if (species == 0 || !next_text_line(head, pos, line) || counts_shape(line) != species) {
      return std::nullopt;
    }
  }
  return head.substr(std::min(pos, head.size()));
}

}  // namespace atomreel
