// Telling the layout of a coordinate file from its first lines. A file that
// reads as layout 0 stays layout 0 (our own files are often called .xyz);
// otherwise the first layout of the table whose test the content passes is
// taken, unless a later one that passes too has the file's name. A new
// layout joins with one line of the table and its test.
#include "input/format_detection.h"

#include <algorithm>

#include "core/ascii_case.h"
#include "core/fortran_numbers.h"
#include "input/coordinate_readers.h"
#include "input/extxyz_comment.h"
#include "input/gro_columns.h"
#include "platform/console_line.h"
#include "settings/settings_registry.h"

namespace atomreel {
namespace {

// The lines of the head one by one, without their line ends.
class HeadLines {
 public:
  explicit HeadLines(std::string_view head) : head_(head) {}
  bool next(std::string_view& line) { return next_text_line(head_, pos_, line); }
  // The next line that is not blank.
  bool next_filled(std::string_view& line) {
    while (next(line)) {
      if (!is_blank_line(line)) return true;
    }
    return false;
  }

 private:
  std::string_view head_;
  std::size_t pos_ = 0;
};

bool is_count(std::string_view word) {
  int32_t n = 0;
  return parse_fortran_int(word, n) && n >= 0;
}

// The first word of a line is a count and nothing follows it.
bool holds_only_a_count(std::string_view line, int32_t& n) {
  std::size_t pos = 0;
  return parse_fortran_int(next_word(line, pos), n) && n > 0 && next_word(line, pos).empty();
}

// x y z and an element slot: a layout-0 atom record.
bool is_four_number_record(std::string_view line) {
  std::size_t pos = 0;
  for (int k = 0; k < 3; ++k) {
    if (!is_real_word(next_word(line, pos))) return false;
  }
  return is_count(next_word(line, pos));
}

// A frame count, then (after a title or a cell line, which some settings
// add) an atom count followed by a record of four numbers.
bool reads_as_layout0(std::string_view head) {
  HeadLines lines(head);
  std::string_view line;
  std::size_t pos = 0;
  if (!lines.next_filled(line) || !is_count(next_word(line, pos))) return false;
  constexpr int lines_before_count = 3;  // the count, or a title, or a cell line
  std::string_view previous;
  for (int k = 0; k <= lines_before_count && lines.next_filled(line); ++k) {
    pos = 0;
    if (k > 0 && is_count(next_word(previous, pos)) && is_four_number_record(line)) return true;
    previous = line;
  }
  return false;
}

// "symbol x y z" with a symbol of the element table (in any case, as the
// reader takes it).
bool is_symbol_line(std::string_view line, const Settings& s) {
  std::size_t pos = 0;
  const std::string_view symbol = next_word(line, pos);
  if (!all_letters(symbol) || find_symbol_any_case(s, symbol) == 0) return false;
  for (int k = 0; k < 3; ++k) {
    if (!is_real_word(next_word(line, pos))) return false;
  }
  return true;
}

// An atom count alone on its line, a comment line, then the atom lines of
// the first frame (as many of them as the head holds).
bool starts_as_standard_xyz(std::string_view head, const Settings& s) {
  HeadLines lines(head);
  std::string_view line;
  int32_t n = 0;
  if (!lines.next_filled(line) || !holds_only_a_count(line, n) || !lines.next(line)) return false;
  int32_t checked = 0;
  while (checked < n && lines.next(line)) {
    if (!is_symbol_line(line, s)) return false;
    ++checked;
  }
  return checked > 0;
}

// A symbol column as the extended XYZ reader takes it: an atomic number for
// Z, else a symbol in any case or an element slot.
bool is_element_column(std::string_view word, const ExtxyzColumns& columns, const Settings& s) {
  int32_t number = 0;
  if (parse_fortran_int(word, number)) {
    return number >= 1 && number <= (columns.symbol_is_number ? 100 : element_slots);
  }
  return !columns.symbol_is_number && find_symbol_any_case(s, word) != 0;
}

// The symbol (or atomic number) and the coordinates of an extended XYZ atom
// line stand where the columns say.
bool fits_columns(std::string_view line, const ExtxyzColumns& columns, const Settings& s) {
  const int32_t last = std::max(columns.symbol, columns.position + 2);
  std::size_t pos = 0;
  for (int32_t k = 0; k <= last; ++k) {
    const std::string_view word = next_word(line, pos);
    const int32_t coordinate = k - columns.position;
    if (word.empty() || (coordinate >= 0 && coordinate < 3 && !is_real_word(word))) return false;
    if (k == columns.symbol && !is_element_column(word, columns, s)) return false;
  }
  return true;
}

// An atom count alone on its line, a comment line with Lattice= or
// Properties=, then the atom lines of the first frame in the columns it gives.
bool starts_as_extended_xyz(std::string_view head, const Settings& s) {
  HeadLines lines(head);
  std::string_view line;
  int32_t n = 0;
  if (!lines.next_filled(line) || !holds_only_a_count(line, n) || !lines.next(line)) return false;
  ExtxyzColumns columns;
  std::string_view properties;
  if (!has_extended_keys(line) ||
      columns_of_comment(line, columns, properties) != ColumnsFound::read) {
    return false;
  }
  int32_t checked = 0;
  while (checked < n && lines.next(line)) {
    if (!fits_columns(line, columns, s)) return false;
    ++checked;
  }
  return checked > 0;
}

// A .gro atom line: the residue number in columns 1-5, an atom name in
// 11-15, and the coordinates from column 21 in the fields of the width the
// first atom line gives.
bool is_gro_atom_line(std::string_view line, std::size_t& width, bool first) {
  int32_t residue = 0;
  std::string_view number = columns(line, 1, 5);
  while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
  const std::string_view name = columns(line, 11, 15);
  if (!parse_fortran_int(number, residue) ||
      name.find_first_not_of(' ') == std::string_view::npos) {
    return false;
  }
  float xyz[3];
  return (!first || gro_field_width(line, width)) && read_gro_coordinates(line, width, xyz);
}

// A title line, the atom count alone on the next, the atom lines in their
// columns, then (when the head reaches it) the box line of 3 or 9 numbers.
bool starts_as_gro(std::string_view head, const Settings&) {
  HeadLines lines(head);
  std::string_view line;
  int32_t n = 0;
  if (!lines.next(line) || !lines.next(line) || !holds_only_a_count(line, n)) return false;
  std::size_t width = 0;
  int32_t checked = 0;
  while (checked < n && lines.next(line)) {
    if (!is_gro_atom_line(line, width, checked == 0)) return false;
    ++checked;
  }
  float box[9];
  const int box_count = checked == n && lines.next(line) ? gro_box_numbers(line, box) : 3;
  return checked > 0 && (box_count == 3 || box_count == 9);
}

// The orientation heading the quantum-chemistry reader looks for, in its columns.
bool has_zmatrix_heading(std::string_view head, const Settings&) {
  HeadLines lines(head);
  std::string_view line;
  while (lines.next(line)) {
    if (columns(line, 19, 30) == "Z-Matrix ori") return true;
  }
  return false;
}

// A line of the head, blanks around it left out, is exactly `text`.
bool has_line(std::string_view head, std::string_view text) {
  HeadLines lines(head);
  std::string_view line;
  while (lines.next(line)) {
    if (trimmed_blanks(line) == text) return true;
  }
  return false;
}

bool mentions(std::string_view head, std::string_view text) {
  return head.find(text) != std::string_view::npos;
}

// Gaussian's first line, or one of its orientation headings.
bool is_gaussian_output(std::string_view head, const Settings&) {
  return mentions(head, "Entering Gaussian System") || has_line(head, "Standard orientation:") ||
         has_line(head, "Input orientation:");
}

// ORCA's banner, or its coordinates heading at the start of a line (the
// echo of an input file begins its lines with "|").
bool is_orca_output(std::string_view head, const Settings&) {
  return has_line(head, "* O   R   C   A *") || has_line(head, "CARTESIAN COORDINATES (ANGSTROEM)");
}

// "[Molden Format]" as the first line that is not blank, in any case.
bool is_molden_file(std::string_view head, const Settings&) {
  HeadLines lines(head);
  std::string_view line;
  if (!lines.next_filled(line)) return false;
  return starts_ignoring_case(trimmed_blanks(line), "[molden format]");
}

// ---- PDB ----

// The record names of the PDB format, columns 1-6 without their blanks, with
// those of older files (TURN, HYDBND, SLTBRG, FTNOTE) and the USER records
// that structure tools add.
constexpr std::string_view pdb_records[] = {
    "HEADER", "OBSLTE", "TITLE",  "SPLIT",  "CAVEAT", "COMPND", "SOURCE", "KEYWDS", "EXPDTA",
    "NUMMDL", "MDLTYP", "AUTHOR", "REVDAT", "SPRSDE", "JRNL",   "REMARK", "DBREF",  "DBREF1",
    "DBREF2", "SEQADV", "SEQRES", "MODRES", "HET",    "HETNAM", "HETSYN", "FORMUL", "HELIX",
    "SHEET",  "SSBOND", "LINK",   "CISPEP", "SITE",   "CRYST1", "ORIGX1", "ORIGX2", "ORIGX3",
    "SCALE1", "SCALE2", "SCALE3", "MTRIX1", "MTRIX2", "MTRIX3", "MODEL",  "ATOM",   "ANISOU",
    "TER",    "HETATM", "ENDMDL", "CONECT", "MASTER", "END",    "SIGATM", "SIGUIJ", "TURN",
    "HYDBND", "SLTBRG", "FTNOTE", "USER"};
static_assert(std::size(pdb_records) == 58);

std::string_view without_blanks_after(std::string_view t) {
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

bool is_pdb_record(std::string_view line) {
  const std::string_view name = without_blanks_after(columns(line, 1, 6));
  return std::find(std::begin(pdb_records), std::end(pdb_records), name) != std::end(pdb_records);
}

// An ATOM or HETATM record with its three coordinates in columns 31-54.
bool is_pdb_atom_record(std::string_view line) {
  const std::string_view name = columns(line, 1, 6);
  if (name.substr(0, 4) != "ATOM" && name != "HETATM") return false;
  for (int first = 31; first <= 47; first += 8) {
    std::string_view field = columns(line, first, first + 7);
    std::size_t pos = 0;
    if (!is_real_word(next_word(field, pos)) || !next_word(field, pos).empty()) return false;
  }
  return true;
}

// PDB records from the first line on, up to an atom record with its
// coordinates; a head of nothing but records (a long heading) is PDB too.
bool starts_as_pdb(std::string_view head, const Settings&) {
  HeadLines lines(head);
  std::string_view line;
  bool any = false;
  while (lines.next_filled(line)) {
    if (is_pdb_atom_record(line)) return true;
    if (!is_pdb_record(line)) return false;
    any = true;
  }
  return any;
}

// ---- CIF ----

// The tags a CIF head holds, as far as they are looked for.
struct CifTags {
  bool data_block = false;        // the first line that is no comment opens a data block
  bool cartesian_sites = false;   // _atom_site.Cartn_x
  bool fractional_sites = false;  // _atom_site_fract_x
  bool any_atom_sites = false;    // _atom_site. or _atom_site_
  bool core_cell = false;         // _cell_length_a
  bool category_tags = false;     // tags of the form _category.item
};

void note_tag(std::string_view tag, CifTags& t) {
  t.cartesian_sites |= starts_ignoring_case(tag, "_atom_site.cartn_x");
  t.fractional_sites |= starts_ignoring_case(tag, "_atom_site_fract_x");
  t.any_atom_sites |=
      starts_ignoring_case(tag, "_atom_site.") || starts_ignoring_case(tag, "_atom_site_");
  t.core_cell |= starts_ignoring_case(tag, "_cell_length_a");
  t.category_tags |= tag.find('.') != std::string_view::npos;
}

CifTags cif_tags_of(std::string_view head) {
  CifTags tags;
  HeadLines lines(head);
  std::string_view line;
  bool first = true;
  while (lines.next_filled(line)) {
    std::size_t pos = 0;
    const std::string_view word = next_word(line, pos);
    if (word.front() == '#') continue;
    if (first && !starts_ignoring_case(word, "data_")) return tags;
    first = false;
    tags.data_block = true;
    // Tags may share a line ("loop_ _atom_site_label _atom_site_fract_x").
    for (std::string_view w = word; !w.empty(); w = next_word(line, pos)) {
      if (w.front() == '_') note_tag(w, tags);
    }
  }
  return tags;
}

// mmCIF: a data block whose atom list has Cartesian coordinates, or one of
// category.item tags whose atom list begins beyond the head.
bool starts_as_mmcif(std::string_view head, const Settings&) {
  const CifTags t = cif_tags_of(head);
  return t.data_block && (t.cartesian_sites || (!t.any_atom_sites && t.category_tags));
}

// A crystal structure: fractional sites and the cell.
bool starts_as_small_cif(std::string_view head, const Settings&) {
  const CifTags t = cif_tags_of(head);
  return t.data_block && t.fractional_sites && t.core_cell;
}

struct FormatCandidate {
  int32_t format;
  std::string_view name;  // for the console
  bool (*content)(std::string_view head, const Settings& s);
  // Words separated by blanks, compared without regard to case with the last
  // part of the file name: ".xyz" is an ending, any other word a whole name.
  std::string_view file_names;
};

// In order of preference among layouts the content allows.
constexpr FormatCandidate candidates[] = {
    {23, "extended XYZ", starts_as_extended_xyz, ".extxyz .xyz"},
    {22, "standard XYZ", starts_as_standard_xyz, ".xyz"},
    // The outputs of named programs are told by their own marks, stricter
    // than the Z-matrix heading that any output may hold, so they come first.
    {31, "Gaussian output", is_gaussian_output, ".log .out"},
    {32, "ORCA output", is_orca_output, ".out"},
    {33, "Molden file", is_molden_file, ".molden .mold .molf"},
    {21, "quantum-chemistry output", has_zmatrix_heading, ".out .log"},
    {24, "PDB", starts_as_pdb, ".pdb .ent"},
    {25, "mmCIF", starts_as_mmcif, ".cif .mmcif"},
    {26, "small-molecule CIF", starts_as_small_cif, ".cif"},
    {27, "GROMACS .gro", starts_as_gro, ".gro"},
    {28, "LAMMPS dump", starts_as_lammps_dump, ".lammpstrj .lammpsdump .dump"},
    {29, "VASP POSCAR", starts_as_poscar, "POSCAR CONTCAR .vasp .poscar"},
    {30, "VASP XDATCAR", starts_as_xdatcar, "XDATCAR"},
};

bool has_usual_name(const FormatCandidate& candidate, std::string_view file_name) {
  const std::size_t slash = file_name.rfind('/');
  const std::string_view base =
      slash == std::string_view::npos ? file_name : file_name.substr(slash + 1);
  std::size_t pos = 0;
  for (std::string_view word = next_word(candidate.file_names, pos); !word.empty();
       word = next_word(candidate.file_names, pos)) {
    const bool ending = word.front() == '.';
    if (ending && base.size() > word.size() &&
        same_ignoring_case(base.substr(base.size() - word.size()), word)) {
      return true;
    }
    if (!ending && same_ignoring_case(base, word)) return true;
  }
  return false;
}

}  // namespace

std::optional<int32_t> detect_input_format(std::string_view head, std::string_view file_name,
                                           const Settings& settings) {
  if (reads_as_layout0(head)) return std::nullopt;
  const FormatCandidate* first = nullptr;
  for (const FormatCandidate& candidate : candidates) {
    if (!candidate.content(head, settings)) continue;
    if (has_usual_name(candidate, file_name)) return candidate.format;
    if (first == nullptr) first = &candidate;
  }
  if (first == nullptr) return std::nullopt;
  return first->format;
}

std::string_view detected_format_name(int32_t format) {
  for (const FormatCandidate& candidate : candidates) {
    if (candidate.format == format) return candidate.name;
  }
  return {};
}

void choose_input_format(Settings& settings, Units& units) {
  if (settings.IREADSTDINP == 1 || setting_given(settings, "INPUTFORMAT")) return;
  if (!units.coordinate.is_open()) return;
  const std::optional<int32_t> format = detect_input_format(
      units.coordinate.peek(format_detection_bytes), units.coordinate_file_name, settings);
  if (!format || *format == settings.INPUTFORMAT) return;
  settings.INPUTFORMAT = *format;
  console_line(units, "atomreel: reading " + units.coordinate_file_name + " as " +
                          std::string(detected_format_name(*format)) + " (INPUTFORMAT " +
                          std::to_string(*format) + ")");
}

}  // namespace atomreel
