// The head every VASP structure file begins with (POSCAR, CONTCAR, XDATCAR):
// a comment, the scale, three lattice vectors, the element symbols (VASP 5;
// VASP 4 files have none) and the number of atoms of each element. The
// reader of the head keeps what it says in the frame arrays (head_*), where
// the positions after it, and an XDATCAR's later frames, find it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "input/coordinate_readers.h"

namespace atomreel {

// Reads the head whose comment line was just read (comment, a view of that
// line, is used before the next line is read): sets head_title,
// head_cell_vectors (scaled), head_scale, head_atom_count and head_slots.
// False when the input ends inside the head (or in its last line, before the
// line end); raises InputError for a line that is not what the head needs.
bool read_vasp_head(ReadContext& c, std::string_view comment);

// How the positions after the head are given.
enum class VaspCoordinates { direct, cartesian };
// The words of a whole position line: x y z.
inline constexpr int32_t vasp_position_words = 3;

// The positions of the head_atom_count atoms, one a line ("x y z", anything
// after it ignored), into the frame arrays with the head's elements; the
// cell of the head becomes the frame's cell. False when the input ends
// before the last of them (or inside a last line of fewer than three words).
bool read_vasp_positions(ReadContext& c, VaspCoordinates coordinates);

// The letter that says Direct (D, d) or Cartesian (C, c, K, k); false for
// any other first letter of the word.
bool vasp_coordinates_of(std::string_view word, VaspCoordinates& coordinates);

// A line whose first word is an integer: the counts line, where a VASP 5
// file has its symbols.
bool is_vasp_counts_line(std::string_view line);

// The lines that follow a VASP head at the start of head (the first lines of
// a file), when it has one: a comment, one or three reals, three lines of
// three reals, then the counts, or a line of symbols (words that begin with
// a letter) and as many counts. nullopt when there is no such head.
std::optional<std::string_view> after_vasp_head(std::string_view head);

}  // namespace atomreel
