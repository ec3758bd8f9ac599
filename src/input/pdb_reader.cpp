// INPUTFORMAT 24, PDB files: the ATOM and HETATM records in their fixed
// columns. Each MODEL ... ENDMDL block is a frame; a file without MODEL is one
// frame, to END or the end of the file. CRYST1 gives the cell and TITLE (or
// COMPND while there is no TITLE) the frame title; both hold for the models
// after them, so files that repeat them before every model get a title and a
// cell per frame. Of the alternate locations of an atom only the first met is
// kept. Everything else (TER, CONECT, REMARK, ...) is passed over: bonds come
// from the distances here.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "core/capacity.h"
#include "core/errors.h"
#include "core/fortran_numbers.h"
#include "input/coordinate_readers.h"
#include "input/crystal.h"
#include "input/element_names.h"
#include "input/plain_words.h"

namespace atomreel {
namespace {


enum class Record { other, atom, model, endmdl, end, cryst1, title, compnd };

bool starts_with(std::string_view line, std::string_view word) {
  return line.size() >= word.size() && std::memcmp(line.data(), word.data(), word.size()) == 0;
}

// The record name of columns 1-6 (blank-padded in the file, or cut short:
// "END" is often the whole line). ATOM is matched on columns 1-4 alone, as
// writers put serial numbers beyond 99999 into columns 5-6.
Record record_of(std::string_view line) {
  if (line.empty()) return Record::other;
  const std::string_view name = trimmed_blanks(columns(line, 1, 6));
  switch (line[0]) {
    case 'A':
      return starts_with(line, "ATOM") ? Record::atom : Record::other;
    case 'H':
      return name == "HETATM" ? Record::atom : Record::other;
    case 'M':
      return name == "MODEL" ? Record::model : Record::other;
    case 'E':
      if (name == "ENDMDL") return Record::endmdl;
      return name == "END" ? Record::end : Record::other;
    case 'C':
      if (name == "CRYST1") return Record::cryst1;
      return name == "COMPND" ? Record::compnd : Record::other;
    case 'T':
      return name == "TITLE" ? Record::title : Record::other;
    default:
      return Record::other;
  }
}

// ---- the heading: title and cell ----

// TITLE and COMPND text is in columns 11-80, a continuation number in 9-10;
// the lines of one record are joined by a blank, as far as the title holds.
void take_title_line(FileHeading& h, std::string_view line, int32_t source) {
  if (source < h.title_source) return;  // a COMPND after a TITLE
  const bool continued = !trimmed_blanks(columns(line, 9, 10)).empty();
  if (!continued || source != h.title_source) h.title = TextLine{};
  h.title_source = source;
  const std::string_view text = trimmed_blanks(columns(line, 11, 80));
  std::size_t used = h.title.trimmed().size();
  if (text.empty() || used >= static_cast<std::size_t>(TextLine::length())) return;
  if (used > 0) ++used;  // the blank between two lines
  for (std::size_t k = 0; k < text.size() && used + k < h.title.chars.size(); ++k) {
    h.title.chars[used + k] = text[k];
  }
}

float cell_value(const ReadContext& c, std::string_view line, int first, int last) {
  float v = 0;
  if (!parse_fortran_real(trimmed_blanks(columns(line, first, last)), v)) {
    fail_at_line(c, "CRYST1 a b c alpha beta gamma expected in columns 7-54, found " + quoted_input(line, 50));
  }
  return v;
}

// A cell of 1 x 1 x 1 angstrom with right angles is how PDB files say that the
// structure has no crystal cell (NMR, models); a length of 0 or less is none.
void take_cell(const ReadContext& c, FileHeading& h, std::string_view line) {
  const float a = cell_value(c, line, 7, 15), b = cell_value(c, line, 16, 24);
  const float l = cell_value(c, line, 25, 33), alpha = cell_value(c, line, 34, 40);
  const float beta = cell_value(c, line, 41, 47), gamma = cell_value(c, line, 48, 54);
  const bool unit_cube = a == 1 && b == 1 && l == 1 && alpha == 90 && beta == 90 && gamma == 90;
  h.cell_given = a > 0 && b > 0 && l > 0 && !unit_cube ? 1 : 0;
  if (h.cell_given == 0) return;
  const std::array<Vec3, 3> v = cell_edge_vectors(a, b, l, alpha, beta, gamma);
  for (int k = 1; k <= 3; ++k) h.cell_vectors(k) = v[static_cast<std::size_t>(k - 1)];
}

// ---- alternate locations ----

std::array<char, 14> atom_key(std::string_view line) {
  std::array<char, 14> key;
  key.fill(' ');
  const std::string_view name = columns(line, 13, 16), residue = columns(line, 18, 27);
  std::copy(name.begin(), name.end(), key.begin());
  std::copy(residue.begin(), residue.end(), key.begin() + 4);
  return key;
}

// True when the record is to be kept: no alternate location, or the first
// location met for its atom.
bool first_location(Frame& f, std::string_view line) {
  const char altloc = line.size() >= 17 ? line[16] : ' ';
  if (altloc == ' ') return true;
  const std::array<char, 14> key = atom_key(line);
  for (int32_t k = f.altloc_count; k >= 1; --k) {
    const AltlocKey& known = f.altloc_keys(k);
    if (known.atom == key) return known.altloc == altloc;
  }
  if (f.altloc_count < f.altloc_keys.size()) f.altloc_keys(++f.altloc_count) = {key, altloc};
  return true;
}

// ---- atom records ----

void read_position(ReadContext& c, std::string_view line, int32_t i) {
  static constexpr const char* names[3] = {"x", "y", "z"};
  float* targets[3] = {&c.frame.atom_x(i), &c.frame.atom_y(i), &c.frame.atom_z(i)};
  for (int k = 0; k < 3; ++k) {
    const int first = 31 + 8 * k;
    const std::string_view field = columns(line, first, first + 7);
    if (read_real_field(trimmed_blanks(field), *targets[k])) continue;
    fail_at_line(c,
         std::string(names[k]) + " in columns " + std::to_string(first) + "-" +
             std::to_string(first + 7) + " expected, found " + quoted_input(field, 50) +
             (line.size() < 54 ? " (the record ends at column " + std::to_string(line.size()) + ")"
                               : ""));
  }
}

// The element columns 77-78 when they name one, else the atom name of columns
// 13-16 by the PDB rule.
int32_t element_of(const ReadContext& c, std::string_view line) {
  const std::string_view field = columns(line, 77, 78);
  if (!trimmed_blanks(field).empty()) {
    if (const int32_t slot = element_from_symbol(c.settings, field)) return slot;
  }
  const std::string_view name = columns(line, 13, 16);
  if (const int32_t slot = element_from_pdb_name(c.settings, name, columns(line, 18, 20))) {
    return slot;
  }
  fail_at_line(c, "no element in the element columns 77-78 (" + quoted_input(field, 50) + ") or the atom name " +
              quoted_input(name, 50) + " of the record");
}

void read_atom(ReadContext& c, std::string_view line, int32_t i) {
  read_position(c, line, i);
  const int32_t slot = element_of(c, line);
  c.frame.atom_element(i) = slot;
  set_symbol_label(c, i, slot);
}

// ---- frames ----

enum class Place { before, in_model, bare };

// A frame ended: it gets the heading's title and cell.
FrameOutcome finish_frame(ReadContext& c, int32_t n) {
  c.atom = 0;
  c.frame.atom_count = n;
  const FileHeading& h = c.frame.file_heading;
  if (c.settings.IFRAMETEXT == 1) c.frame.frame_title = h.title;
  if (h.cell_given == 1) {
    c.frame.frame_cell_given = 1;
    for (int k = 1; k <= 3; ++k) c.frame.frame_cell_vectors(k) = h.cell_vectors(k);
  }
  return FrameOutcome::read;
}

// The input ends (or END comes) inside a MODEL: a trajectory still being
// written or cut short. The pre-read drops that model after complete ones;
// a first model cut short, or a pass or a stream that meets it, is a fault.
FrameOutcome cut_off(ReadContext& c, long model_line) {
  if (c.preread && c.settings.IREADSTDINP != 1 && c.frame_number > 1) {
    warn_incomplete_last_frame(c, model_line);
    return FrameOutcome::no_more_frames;
  }
  throw InputError(c.source.name(), model_line,
                   "the MODEL that begins here has no ENDMDL before the end of the input");
}

FrameOutcome end_of_input(ReadContext& c, Place place, int32_t n, long model_line) {
  if (place == Place::in_model) return cut_off(c, model_line);
  if (place == Place::bare) return finish_frame(c, n);
  return no_further_frame(c, "End of file (MODEL or ATOM record expected)");
}

}  // namespace

FrameOutcome read_frame_pdb(ReadContext& c) {
  FileHeading& h = c.frame.file_heading;
  // A pass of a file starts again at its top; a stream goes on where it was.
  if (c.frame_number <= 1 && (c.preread || c.settings.IREADSTDINP != 1)) h = FileHeading{};
  // A file without MODEL records is one frame.
  if (c.frame_number > 1 && h.models_seen == 0) return FrameOutcome::no_more_frames;
  const int32_t limit = atom_capacity(c.frame) - cell_points_of(c.settings);
  c.frame.altloc_count = 0;
  Place place = Place::before;
  int32_t n = 0;
  long model_line = 0;
  std::string_view line;
  while (c.source.next_line(line)) {
    switch (record_of(line)) {
      case Record::atom:
        if (place == Place::before) {
          if (h.models_seen > 0) break;  // after the last model: belongs to none
          place = Place::bare;
        }
        if (!first_location(c.frame, line)) break;
        if (n >= limit) check_atom_capacity(c, n + 1);
        c.atom = ++n;
        read_atom(c, line, n);
        c.atom = 0;  // a fault in a later record is no fault of this atom
        break;
      case Record::model:
        if (place == Place::in_model) fail_at_line(c, "MODEL inside a model (ENDMDL expected before it)");
        if (place == Place::bare) fail_at_line(c, "MODEL after atom records that belong to no model");
        place = Place::in_model;
        model_line = c.source.line_number();
        ++h.models_seen;
        break;
      case Record::endmdl:
        if (place != Place::in_model) fail_at_line(c, "ENDMDL without a MODEL before it");
        return finish_frame(c, n);
      case Record::end:
        return end_of_input(c, place, n, model_line);
      case Record::cryst1:
        take_cell(c, h, line);
        break;
      case Record::title:
        take_title_line(h, line, 2);
        break;
      case Record::compnd:
        take_title_line(h, line, 1);
        break;
      case Record::other:
        break;
    }
  }
  return end_of_input(c, place, n, model_line);
}

// Counts what the reader takes as frames: the models closed by ENDMDL, or
// one frame when atom records come before any MODEL. END ends the counting.
// pending is 1 inside a model.
void count_pdb_line(std::string_view line, ScanState& state) {
  switch (record_of(line)) {
    case Record::model:
      state.pending = 1;
      break;
    case Record::endmdl:
      if (state.pending == 1) ++state.count;
      state.pending = 0;
      break;
    case Record::atom:
      if (state.pending == 0 && state.count == 0) {
        state.count = 1;
        state.stop = true;
      }
      break;
    case Record::end:
      state.stop = true;
      break;
    default:
      break;
  }
}

}  // namespace atomreel
