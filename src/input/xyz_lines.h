// What standard and extended XYZ frames have in common: the atom count line
// that opens a frame, the symbol column of an atom, the end of the input
// after some of the atom lines, and the shape of a whole frame. Both readers
// use these, so the two formats judge a file alike.
#pragma once

#include <cstdint>
#include <string_view>

#include "input/coordinate_readers.h"

namespace atomreel {

// The atom count line of the next frame (blank lines before it are passed
// over), checked against the capacity; count_line is its line number. False
// when the input ends before it in the pre-read or in a stream: no frame
// follows. Raises InputError when it is no count, or when a pass meets the end.
bool start_xyz_frame(ReadContext& c, int32_t& n, long& count_line);

// The element slot of a symbol column: an integer is the slot itself, a
// symbol is matched in any case; raises InputError for an unknown symbol.
int32_t xyz_slot_of(const ReadContext& c, std::string_view symbol);

// The end of the input after read of the n atoms of the frame opened at
// count_line.
FrameOutcome xyz_atoms_cut_off(const ReadContext& c, long count_line, int32_t read, int32_t n);

// Stores atom i: its coordinates, its slot and the slot's symbol as label.
void store_xyz_atom(ReadContext& c, int32_t i, const float (&xyz)[3], int32_t slot);

// One frame of the XYZ shape: the count line, the comment line handed to
// take_comment, then the atom lines, each read by read_atom(i, n), which is
// false when the input ends before the line is whole.
template <class TakeComment, class ReadAtom>
FrameOutcome read_xyz_shaped_frame(ReadContext& c, TakeComment&& take_comment,
                                   ReadAtom&& read_atom) {
  int32_t n = 0;
  long count_line = 0;
  if (!start_xyz_frame(c, n, count_line)) return FrameOutcome::no_more_frames;
  std::string_view comment;
  if (!c.source.next_line(comment)) {
    return cut_off_frame(c, count_line, "End of file (comment line expected)");
  }
  take_comment(comment);
  for (int32_t i = 1; i <= n; ++i) {
    c.atom = i;
    if (!read_atom(i, n)) return xyz_atoms_cut_off(c, count_line, i - 1, n);
  }
  c.atom = 0;
  c.frame.atom_count = n;
  return FrameOutcome::read;
}

}  // namespace atomreel
