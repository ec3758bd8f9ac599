// Frame stepping's reader: frame f fetched back from the scratch file by
// record number, its title padded to 50 characters, its labels restored from
// the copies of the last frame read (labels are not stored there). A frame the
// pre-read did not store is an error rather than a read of foreign records,
// and so is a record that cannot be what the pre-read wrote: an element slot
// outside the table, or coordinates outside the extents of every atom read
// (NaN included). Someone or something has written over the file; its
// records would index past the element table or give a picture of nothing.
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/capacity.h"
#include "core/errors.h"
#include "input/coordinates.h"
#include "input/frame_records.h"

namespace atomreel {
namespace {

[[noreturn]] void scratch_fault(const ScratchFile& scratch, const std::string& message) {
  throw InputError(scratch.path().empty() ? "atomreel.dac" : scratch.path(), 0, message);
}

bool within(float v, float low, float high) { return v >= low && v <= high; }

// The record as the pre-read could have written it; raises otherwise.
void check_atom_record(const ScratchFile& scratch, const Frame& frame, int64_t record, int i) {
  const int32_t slot = frame.atom_element(i);
  if (slot < 1 || slot > element_slots) {
    scratch_fault(scratch, "record " + std::to_string(record) + " holds element slot " +
                               std::to_string(slot) + ", outside 1 to " +
                               std::to_string(element_slots) +
                               ": the scratch file has been damaged since it was written");
  }
  const Extents& e = frame.extents;
  if (!within(frame.atom_x(i), e.xmin, e.xmax) || !within(frame.atom_y(i), e.ymin, e.ymax) ||
      !within(frame.atom_z(i), e.zmin, e.zmax)) {
    scratch_fault(scratch, "record " + std::to_string(record) +
                               " holds coordinates no atom read has: the scratch file has been "
                               "damaged since it was written");
  }
}

// The frame's numbers and its copies as read; the labels are the last read's.
void keep_direct_atoms(Frame& frame, int n) {
  for (int i = 1; i <= n; ++i) frame.atom_number(i) = i;
  copy_first(frame.atom_x, frame.as_read_x, n);
  copy_first(frame.atom_y, frame.as_read_y, n);
  copy_first(frame.atom_z, frame.as_read_z, n);
  copy_first(frame.atom_element, frame.as_read_element, n);
  copy_first(frame.atom_number, frame.as_read_number, n);
  copy_first(frame.as_read_label, frame.atom_label, n);
}

// Atoms 1 to n from the records from r on, many records to a read; the
// records are checked in order, so the first fault met is the one named.
void read_direct_atoms(Frame& frame, ScratchFile& scratch, int64_t r, int n) {
  constexpr int chunk = 4096;
  for (int first = 1; first <= n; first += chunk) {
    const int count = std::min(chunk, n - first + 1);
    const int got =
        scratch.read_atoms(r + first - 1, count, &frame.atom_x(first), &frame.atom_y(first),
                           &frame.atom_z(first), &frame.atom_element(first));
    for (int i = first; i < first + got; ++i) check_atom_record(scratch, frame, r + i - 1, i);
    if (got < count)
      scratch_fault(scratch, "record " + std::to_string(r + first - 1 + got) + " is missing");
  }
  keep_direct_atoms(frame, n);
}

}  // namespace

void read_frame_direct(const Settings& s, Frame& frame, ScratchFile& scratch, int f) {
  if (!scratch.is_open()) scratch_fault(scratch, "the scratch file is not open");
  if (f < 1 || f > frame.preread_frame_count) {
    scratch_fault(scratch, "frame " + std::to_string(f) + " is not in the scratch file (it holds " +
                               std::to_string(frame.preread_frame_count) + " frames)");
  }
  const int title_records = s.IFRAMETEXT == 1 ? 1 : 0;
  int64_t r = first_scratch_record(frame, f, title_records);
  if (title_records == 1) {
    char title[16];
    if (!scratch.read_title(r, title)) scratch_fault(scratch, "record " + std::to_string(r) + " is missing");
    frame.frame_title.assign(std::string_view(title, sizeof title));
    ++r;
  }
  const int n = frame.frame_atom_counts(f);
  read_direct_atoms(frame, scratch, r, n);
  frame.atom_count = n;
}

}  // namespace atomreel
