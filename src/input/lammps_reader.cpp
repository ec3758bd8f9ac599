// INPUTFORMAT 28, the LAMMPS text dump (dump atom and dump custom): per frame
// its head (lammps_head.h), then one line per atom, in any order. The
// element is the element column, else the type through LAMMPSTYPES, else
// type n is shown as element n, with one warning. With an id column each
// atom goes to the place of its id. Lengths are taken as angstrom: real and
// metal units are, and lj units have no length to convert.
#include <algorithm>
#include <array>
#include <cstring>
#include <ostream>
#include <string>
#include <type_traits>

#include "core/digit_runs.h"
#include "core/errors.h"
#include "core/fortran_numbers.h"
#include "input/atom_id_order.h"
#include "input/coordinate_readers.h"
#include "input/element_names.h"
#include "input/lammps_head.h"
#include "input/plain_words.h"

namespace atomreel {
namespace {

using lammps::Box;
using lammps::column_names;
using lammps::Columns;
using lammps::Head;
using lammps::is_item;
using lammps::Role;
using lammps::word_count;

// ---- the atom lines ----

// Recent element names of the element column and their slots: a frame names
// a few elements again and again. A name of up to three characters is its
// own key (its characters and its length packed in one word).
struct ElementCache {
  static constexpr std::size_t size = 8;
  std::array<uint32_t, size> key{};  // 0: empty
  std::array<int32_t, size> slot{};
  std::size_t next = 0;

  static uint32_t key_of(std::string_view name) {
    if (name.empty() || name.size() > 3) return 0;
    uint32_t k = static_cast<uint32_t>(name.size()) << 24;
    for (std::size_t i = 0; i < name.size(); ++i) {
      k |= static_cast<uint32_t>(static_cast<unsigned char>(name[i])) << (8 * i);
    }
    return k;
  }
  int32_t find(uint32_t k) const {
    for (std::size_t i = 0; i < size; ++i) {
      if (key[i] == k) return slot[i];
    }
    return 0;
  }
  void add(uint32_t k, int32_t s) {
    key[next] = k;
    slot[next] = s;
    next = (next + 1) % size;
  }
};

// What one frame's atom lines need besides the frame: the columns, the
// element names seen and the slots of the types.
struct AtomReading {
  const Head& head;
  ElementCache elements;
  std::array<int32_t, lammps_types + 1> type_slots{};  // 0: not looked up yet
  IdPlacement placement;
};

// Once a run (in the pre-read), at the first atom whose type names no
// element: type, or 0 when the dump has no type column either.
void warn_unnamed_types(ReadContext& c, int32_t type) {
  if (!c.preread || c.warned) return;
  c.warned = true;
  if (c.console == nullptr) return;
  *c.console << c.source.name() << " gives ";
  if (type == 0) {
    *c.console << "neither elements nor types";
  } else {
    *c.console << "atom types without elements (type " << type << " first)";
  }
  *c.console << ": type n is shown as element n; LAMMPSTYPES = 'O', 'H', ... names the types\n"
             << std::flush;
}

int32_t slot_of_type(ReadContext& c, AtomReading& r, int32_t type) {
  if (type >= 1 && type <= lammps_types && r.type_slots[static_cast<std::size_t>(type)] != 0) {
    return r.type_slots[static_cast<std::size_t>(type)];
  }
  if (type < 1) fail_at_line(c, "atom type " + std::to_string(type) + " is no LAMMPS type (1 or more)");
  if (type > lammps_types) {
    fail_at_line(c, "atom type " + std::to_string(type) +
                " has no element: the dump has no element "
                "column and LAMMPSTYPES names types 1 to " +
                std::to_string(lammps_types) + " only");
  }
  const Symbol& named = c.settings.LAMMPSTYPES(type);
  int32_t slot = type;
  if (named.blank()) {
    warn_unnamed_types(c, type);
  } else {
    slot = element_from_symbol(c.settings, named.view());
    if (slot == 0) {
      fail_at_line(c, "LAMMPSTYPES(" + std::to_string(type) + ") = " + quoted_input(named.trimmed()) +
                  " names no element");
    }
  }
  r.type_slots[static_cast<std::size_t>(type)] = slot;
  return slot;
}

int32_t slot_of_element(const ReadContext& c, AtomReading& r, std::string_view name) {
  const uint32_t key = ElementCache::key_of(name);
  if (key != 0) {
    if (const int32_t cached = r.elements.find(key)) return cached;
  }
  const int32_t slot = element_from_symbol(c.settings, name);
  if (slot == 0) fail_at_line(c, "unknown element " + quoted_input(name) + " in the element column");
  if (key != 0) r.elements.add(key, slot);
  return slot;
}

std::string_view column_name(const Columns& cols, Role role) {
  switch (role) {
    case Role::id:
      return "id";
    case Role::type:
      return "type";
    case Role::x:
      return cols.position_names[0];
    case Role::y:
      return cols.position_names[1];
    case Role::z:
      return cols.position_names[2];
    default:
      return "element";
  }
}

// The word at pos the general way, or the message naming its column.
template <class T>
[[gnu::noinline]] T read_general_word(const ReadContext& c, std::string_view line, std::size_t& pos,
                                      const Columns& cols, Role role) {
  const std::string_view word = next_word(line, pos);
  T v = 0;
  bool read = false;
  if constexpr (std::is_same_v<T, float>) {
    read = parse_fortran_real(word, v);
  } else {
    read = parse_fortran_int(word, v);
  }
  if (!read) {
    fail_at_line(c, std::string("Bad ") + (std::is_same_v<T, float> ? "real " : "integer ") + quoted_input(word) +
                " in column " + std::string(column_name(cols, role)));
  }
  return v;
}

[[noreturn]] void fail_short_line(const ReadContext& c, std::string_view line, const Head& head) {
  if (line.substr(0, 5) == "ITEM:") {
    fail_at_line(c, "atom line expected, found " + quoted_input(line) +
                "; the frame has fewer atom lines than "
                "its ITEM: NUMBER OF ATOMS (" +
                std::to_string(head.atoms) + ")");
  }
  fail_at_line(c, std::to_string(head.columns.last + 1) + " columns expected, found " + quoted_input(line));
}

struct AtomValues {
  float xyz[3] = {0, 0, 0};
  int32_t id = 0, type = 0;
  std::string_view element;
};

AtomValues read_values(const ReadContext& c, std::string_view line, const Head& head) {
  const Columns& cols = head.columns;
  if (!line.empty() && line.front() == 'I' && line.substr(0, 5) == "ITEM:") {
    fail_short_line(c, line, head);
  }
  AtomValues v;
  std::size_t pos = 0;
  for (int32_t k = 0; k <= cols.last; ++k) {
    while (pos < line.size() && is_word_separator(line[pos])) ++pos;
    if (pos == line.size()) fail_short_line(c, line, head);
    const Role role = cols.role[static_cast<std::size_t>(k)];
    switch (role) {
      case Role::none:
        while (pos < line.size() && !is_word_separator(line[pos])) ++pos;
        break;
      case Role::element: {
        const std::size_t start = pos;
        while (pos < line.size() && !is_word_separator(line[pos])) ++pos;
        v.element = line.substr(start, pos - start);
        break;
      }
      case Role::id:
      case Role::type: {
        int32_t& n = role == Role::id ? v.id : v.type;
        const std::size_t start = pos;
        if (!read_digit_runs(line, pos, n) && !read_plain_word(line, pos, n)) {
          pos = start;
          n = read_general_word<int32_t>(c, line, pos, cols, role);
        }
        break;
      }
      default: {
        float& x = v.xyz[static_cast<int>(role) - static_cast<int>(Role::x)];
        const std::size_t start = pos;
        if (!read_digit_runs(line, pos, x) && !read_plain_word(line, pos, x)) {
          pos = start;
          x = read_general_word<float>(c, line, pos, cols, role);
        }
        break;
      }
    }
  }
  return v;
}

void store_position(Frame& f, int32_t i, const Box& box, const AtomValues& v, bool scaled) {
  if (!scaled) {
    f.atom_x(i) = v.xyz[0];
    f.atom_y(i) = v.xyz[1];
    f.atom_z(i) = v.xyz[2];
    return;
  }
  const float u = v.xyz[0], s = v.xyz[1], w = v.xyz[2];
  f.atom_x(i) = box.origin.x + u * box.a.x + s * box.b.x + w * box.c.x;
  f.atom_y(i) = box.origin.y + u * box.a.y + s * box.b.y + w * box.c.y;
  f.atom_z(i) = box.origin.z + u * box.a.z + s * box.b.z + w * box.c.z;
}

// False at the end of the input, or at a last line cut in the middle.
bool read_atom_line(ReadContext& c, AtomReading& r, int32_t i) {
  std::string_view line;
  if (!c.source.next_line(line) ||
      line_cut_short(line, c.source.line_ended(), r.head.columns.names)) {
    return false;
  }
  const Columns& cols = r.head.columns;
  const AtomValues v = read_values(c, line, r.head);
  int32_t slot = 1;
  if (cols.has_element) {
    slot = slot_of_element(c, r, v.element);
  } else if (cols.has_type) {
    slot = slot_of_type(c, r, v.type);
  } else {
    warn_unnamed_types(c, 0);
  }
  const int32_t place = cols.has_id ? place_of_id(c.frame, r.placement, v.id) : i;
  store_position(c.frame, place, r.head.box, v, cols.scaled);
  c.frame.atom_element(place) = slot;
  c.frame.atom_number(place) = v.id;
  set_symbol_label(c, place, slot);
  return true;
}

void set_cell(Frame& f, const Box& box) {
  f.frame_cell_given = 1;
  f.frame_cell_origin = box.origin;
  f.frame_cell_vectors(1) = box.a;
  f.frame_cell_vectors(2) = box.b;
  f.frame_cell_vectors(3) = box.c;
}

}  // namespace

FrameOutcome read_frame_lammps(ReadContext& c) {
  long first_line = 0;  // where the frame began, for the warning when it is cut off
  const lammps::Search search = lammps::find_timestep(c, first_line);
  if (search == lammps::Search::end) {
    return no_further_frame(c, "End of file ('ITEM: TIMESTEP' expected)");
  }
  if (search == lammps::Search::cut) {
    return cut_off_frame(c, first_line, "the input ends before ITEM: TIMESTEP");
  }
  Head head;
  if (!lammps::read_head(c, head)) {
    return cut_off_frame(c, first_line, "the input ends inside the frame's head");
  }
  AtomReading reading{head, {}, {}, {}};
  if (head.columns.has_id) start_id_placement(c.frame, reading.placement, head.atoms);
  for (int32_t i = 1; i <= head.atoms; ++i) {
    c.atom = i;
    if (!read_atom_line(c, reading, i)) {
      return cut_off_frame(c, first_line,
                           "the input ends after " + std::to_string(i - 1) + " of the " +
                               std::to_string(head.atoms) + " atoms of the frame");
    }
  }
  c.atom = 0;
  if (head.columns.has_id) finish_id_placement(c.frame, reading.placement);
  set_cell(c.frame, head.box);
  c.frame.atom_count = head.atoms;
  return FrameOutcome::read;
}

// Counts the frames whose ITEM: ATOMS block is complete: the atom count
// comes from the line after ITEM: NUMBER OF ATOMS, the words a whole atom
// line holds from the names after ITEM: ATOMS. A head line the file ends in
// before its line end completes no frame.
void count_lammps_line(std::string_view line, ScanState& state) {
  constexpr int32_t atom_count_next = 1;
  if (state.pending > 0) {
    if (line_cut_short(line, !state.line_unterminated, state.atom_words)) {
      state.stop = true;
      return;
    }
    if (--state.pending == 0) ++state.count;
    return;
  }
  if (state.line_unterminated) {
    state.stop = true;
    return;
  }
  if (state.stage == atom_count_next) {
    std::size_t pos = 0;
    int32_t n = 0;
    state.stage = 0;
    if (!parse_fortran_int(next_word(line, pos), n) || n < 0) {
      state.stop = true;
      return;
    }
    state.atoms_pending = n;
  } else if (is_item(line, "NUMBER OF ATOMS")) {
    state.stage = atom_count_next;
  } else if (is_item(line, "ATOMS")) {
    state.atom_words = static_cast<int32_t>(word_count(column_names(line)));
    state.pending = state.atoms_pending;
    if (state.pending == 0) ++state.count;
  }
}

// The first item of a dump (its units, the time or the timestep), then the
// items of the head before the atom lines.
bool starts_as_lammps_dump(std::string_view head, const Settings&) {
  std::size_t pos = 0;
  bool first = true, atoms = false, box = false;
  std::string_view line;
  while (next_text_line(head, pos, line)) {
    if (first && is_blank_line(line)) continue;
    if (first && !is_item(line, "TIMESTEP") && !is_item(line, "UNITS") && !is_item(line, "TIME")) {
      return false;
    }
    first = false;
    atoms = atoms || is_item(line, "NUMBER OF ATOMS");
    box = box || is_item(line, "BOX BOUNDS");
    if (is_item(line, "ATOMS")) return atoms && box;
  }
  return false;
}

}  // namespace atomreel
