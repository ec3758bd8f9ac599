// The free-format frame lists, INPUTFORMAT 0 to 4, 9, 10 and 11: their
// headers and their atom records. Records are read in place into the frame
// arrays, so a null value leaves that array position as it was. Layouts 9 and
// 10 insist that the whole header stands on one line: every later pass skips
// exactly one line for it, and a header spread over two would be misread.
#include <string>

#include "core/capacity.h"
#include "core/errors.h"
#include "input/coordinate_readers.h"
#include "settings/element_table.h"
#include "input/free_format.h"
#include "core/plain_numbers.h"

namespace atomreel {
namespace {

using RecordReader = void (*)(ReadContext&, int32_t);

[[noreturn]] void end_of_file(const ReadContext& c) {
  throw InputError(c.source.name(), c.source.line_number(), "End of file");
}

bool complete(ReadStatus status) { return status == ReadStatus::ok || status == ReadStatus::ended; }

void read_title_and_cell(ReadContext& c) {
  if (!read_title_line(c)) end_of_file(c);
  if (!read_cell_line(c)) end_of_file(c);
}

int32_t read_atom_count(ReadContext& c) {
  int32_t n = c.frame.atom_count;
  ListRead read(c.source);
  read.read_or_throw(n);
  check_atom_count(c, n);
  return n;
}

template <RecordReader record>
void read_records(ReadContext& c, int32_t n) {
  check_atom_capacity(c, n);
  for (int32_t i = 1; i <= n; ++i) {
    c.atom = i;
    record(c, i);
  }
  c.atom = 0;
  c.frame.atom_count = n;
}

template <RecordReader record>
FrameOutcome counted_frame(ReadContext& c) {
  read_title_and_cell(c);
  read_records<record>(c, read_atom_count(c));
  return FrameOutcome::read;
}

template <RecordReader record>
FrameOutcome header_count_frame(ReadContext& c) {
  read_title_and_cell(c);
  read_records<record>(c, c.frame.header_atom_count);
  return FrameOutcome::read;
}

void read_slot(ReadContext& c, ListRead& read, int32_t i) {
  int32_t slot = c.frame.atom_element(i);
  read.read_or_throw(slot);
  check_slot(c, slot);
  c.frame.atom_element(i) = slot;
}

void read_position(ReadContext& c, ListRead& read, int32_t i) {
  read.read_or_throw(c.frame.atom_x(i));
  read.read_or_throw(c.frame.atom_y(i));
  read.read_or_throw(c.frame.atom_z(i));
}

// ---- fixed columns: the numeric part is a free-format read of its columns ----

// One internal record, reused so that no record costs an allocation.
TextSource& internal_record(std::string_view text) {
  static TextSource record;
  record.open_text(text, "record");
  return record;
}

std::string_view next_record_line(ReadContext& c) {
  std::string_view line;
  if (!c.source.next_line(line)) end_of_file(c);
  return line;
}

template <class Fn>
void read_columns(ReadContext& c, std::string_view text, const char* where, Fn&& fn) {
  try {
    ListRead read(internal_record(text));
    fn(read);
  } catch (const InputError& e) {
    std::string message = e.message == "End of file" ? std::string("too few values") : e.message;
    throw InputError(c.source.name(), c.source.line_number(), message + " in columns " + where);
  }
}

// ---- the records of each layout ----

// The usual records, plain numbers on one line, are read in one pass over the
// line; any other shape is read by the list-directed reader from the same line.
void store_position(ReadContext& c, int32_t i, float x, float y, float z) {
  c.frame.atom_x(i) = x;
  c.frame.atom_y(i) = y;
  c.frame.atom_z(i) = z;
}

void store_slot(ReadContext& c, int32_t i, int32_t slot) {
  check_slot(c, slot);
  c.frame.atom_element(i) = slot;
}

void record_layout0(ReadContext& c, int32_t i) {
  const std::string_view line = next_record_line(c);
  float x, y, z;
  int32_t slot;
  if (read_plain_values(line, x, y, z, slot)) {
    store_position(c, i, x, y, z);
    store_slot(c, i, slot);
  } else {
    ListRead read(c.source, line);
    read_position(c, read, i);
    read_slot(c, read, i);
  }
  set_symbol_label(c, i, c.frame.atom_element(i));
}

void record_layout1(ReadContext& c, int32_t i) {
  ListRead read(c.source);
  read.read_or_throw(c.frame.atom_label(i));
  read_position(c, read, i);
  read_slot(c, read, i);
}

// The symbol columns: a tab after a one-letter symbol is a blank, as the
// space it stands for would be, so that "O<Tab>..." stays oxygen.
Symbol symbol_of_columns(std::string_view line) {
  Symbol symbol(columns(line, 1, 2));
  for (char& ch : symbol.chars) {
    if (ch == '\t') ch = ' ';
  }
  return symbol;
}

void record_layout2(ReadContext& c, int32_t i) {
  const std::string_view line = next_record_line(c);
  const Symbol symbol = symbol_of_columns(line);
  read_columns(c, columns(line, 3, 80), "3-80 (x, y, z)",
               [&](ListRead& read) { read_position(c, read, i); });
  c.frame.atom_element(i) = find_element_slot(c.settings, symbol);
  c.frame.atom_label(i).assign(symbol.view());
}

void record_layout3(ReadContext& c, int32_t i) {
  const std::string_view line = next_record_line(c);
  float x, y, z;
  int32_t slot;
  if (read_plain_values(line, slot, x, y, z)) {
    store_slot(c, i, slot);
    store_position(c, i, x, y, z);
  } else {
    ListRead read(c.source, line);
    read_slot(c, read, i);
    read_position(c, read, i);
  }
  set_symbol_label(c, i, c.frame.atom_element(i));
}

void record_layout4(ReadContext& c, int32_t i) {
  const std::string_view line = next_record_line(c);
  const Label label(columns(line, 1, 4));
  read_columns(c, columns(line, 5, 80), "5-80 (slot, x, y, z)", [&](ListRead& read) {
    read_slot(c, read, i);
    read_position(c, read, i);
  });
  c.frame.atom_label(i) = label;
}

void record_layout10(ReadContext& c, int32_t i) {
  const std::string_view line = next_record_line(c);
  float x, y, z;
  if (read_plain_values(line, x, y, z)) {
    store_position(c, i, x, y, z);
  } else {
    ListRead read(c.source, line);
    read_position(c, read, i);
  }
  const int32_t slot = c.frame.as_read_element(i);
  c.frame.atom_element(i) = slot;
  set_symbol_label(c, i, slot);
}

enum class Record11 { atom, dummy, unreadable };

// Serial number (ignored), slot, x, y, z; anything that cannot be read ends
// the frame instead of the program.
Record11 record_layout11(ReadContext& c, int32_t i) {
  Frame& f = c.frame;
  int32_t serial = 0;
  int32_t slot = f.atom_element(i);
  float x = f.atom_x(i), y = f.atom_y(i), z = f.atom_z(i);
  {
    ListRead read(c.source);
    if (!complete(read.read(serial)) || !complete(read.read(slot)) || !complete(read.read(x)) ||
        !complete(read.read(y)) || !complete(read.read(z))) {
      return Record11::unreadable;
    }
  }
  if (slot == -1) return Record11::dummy;
  check_slot(c, slot);
  f.atom_x(i) = x;
  f.atom_y(i) = y;
  f.atom_z(i) = z;
  f.atom_element(i) = slot;
  set_symbol_label(c, i, slot);
  return Record11::atom;
}

// Raises InputError when the values of the header did not all stand on the
// line where it began.
void check_one_line_header(const ReadContext& c, long first_line) {
  if (c.source.line_number() == first_line) return;
  throw InputError(c.source.name(), c.source.line_number(),
                   "the header of INPUTFORMAT=" + std::to_string(c.settings.INPUTFORMAT) +
                       " must stand on one line (it began on line " + std::to_string(first_line) +
                       ")");
}

}  // namespace

int32_t read_header_frame_count(ReadContext& c) {
  int32_t frames = 0;
  ListRead read(c.source);
  read.read_or_throw(frames);
  return frames;
}

int32_t read_header_with_atoms(ReadContext& c) {
  int32_t frames = 0, n = 0;
  ListRead read(c.source);
  read.read_or_throw(frames);
  const long first_line = c.source.line_number();
  read.read_or_throw(n);
  check_one_line_header(c, first_line);
  check_atom_count(c, n);
  check_atom_capacity(c, n);
  c.frame.header_atom_count = n;
  return frames;
}

int32_t read_header_with_slots(ReadContext& c) {
  int32_t frames = 0, n = 0;
  ListRead read(c.source);
  read.read_or_throw(frames);
  const long first_line = c.source.line_number();
  read.read_or_throw(n);
  check_atom_count(c, n);
  check_atom_capacity(c, n);
  for (int32_t i = 1; i <= n; ++i) {
    c.atom = i;
    read_slot(c, read, i);
    c.frame.as_read_element(i) = c.frame.atom_element(i);
  }
  c.atom = 0;
  check_one_line_header(c, first_line);
  c.frame.header_atom_count = n;
  return frames;
}

FrameOutcome read_frame_layout0(ReadContext& c) { return counted_frame<record_layout0>(c); }
FrameOutcome read_frame_layout1(ReadContext& c) { return counted_frame<record_layout1>(c); }
FrameOutcome read_frame_layout2(ReadContext& c) { return counted_frame<record_layout2>(c); }
FrameOutcome read_frame_layout3(ReadContext& c) { return counted_frame<record_layout3>(c); }
FrameOutcome read_frame_layout4(ReadContext& c) { return counted_frame<record_layout4>(c); }
FrameOutcome read_frame_layout9(ReadContext& c) { return header_count_frame<record_layout3>(c); }
FrameOutcome read_frame_layout10(ReadContext& c) { return header_count_frame<record_layout10>(c); }

// Records to the end of the input, at most the atom capacity of them,
// dummies included; the atom count is the number stored.
FrameOutcome read_frame_layout11(ReadContext& c) {
  read_title_and_cell(c);
  int32_t stored = 0;
  const int32_t capacity = atom_capacity(c.frame);
  for (int32_t records = 0; records < capacity; ++records) {
    c.atom = stored + 1;
    const Record11 kind = record_layout11(c, stored + 1);
    if (kind == Record11::unreadable) break;
    if (kind == Record11::atom) ++stored;
  }
  c.atom = 0;
  check_atom_capacity(c, stored);
  c.frame.atom_count = stored;
  return FrameOutcome::read;
}

}  // namespace atomreel
