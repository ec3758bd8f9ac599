// What the readers of program outputs (Gaussian, ORCA, Molden) keep in the
// frame tables from one frame to the next: where the last read stopped, which
// orientation blocks of a Gaussian output are its frames, and the normal mode
// an animation is computed from. Sized once with the atom capacity, so the
// frames of a mode are computed, never read again.
#pragma once

#include <cstdint>

#include "core/capacity.h"
#include "core/fixed_text.h"
#include "core/sized_table.h"

namespace atomreel {

// Which orientation blocks of a Gaussian output are frames. Input covers the
// Z-matrix orientation too, printed in its place for Z-matrix input.
enum class Orientation : int32_t { none, standard, input };

struct OutputScanState {
  // Chosen for the whole file by the pre-read: standard when the file has
  // any Standard orientation block, input otherwise; none (from a stream,
  // which cannot be looked through first) takes the first step's choice.
  Orientation orientation = Orientation::none;
  // A frame read looks on to the next block's heading for the energy that
  // follows its own block; the heading is then already taken. It is the line
  // of that number (0: none), and the kind of block it heads.
  long heading_line = 0;
  Orientation heading_kind = Orientation::none;
};

// Mode N of the file, animated as displacements of its geometry.
struct ModeAnimation {
  explicit ModeAnimation(int32_t atoms = default_atom_capacity)
      : base_x(atoms),
        base_y(atoms),
        base_z(atoms),
        base_element(atoms),
        shift_x(atoms),
        shift_y(atoms),
        shift_z(atoms) {}

  bool loaded = false;
  int32_t number = 0;                              // the mode animated, counted from 1
  float frequency = 0;                             // cm-1; negative for an imaginary mode
  int32_t mode_count = 0;                          // vibrations the file holds
  int32_t atom_count = 0;                          // of the geometry the modes belong to
  SizedTable<float> base_x, base_y, base_z;        // angstrom, as read
  SizedTable<int32_t> base_element;
  // The mode's displacement of each atom, scaled so that the atom that
  // moves most moves MODEAMPLITUDE.
  SizedTable<float> shift_x, shift_y, shift_z;
  int32_t shift_rows = 0;  // displacement rows met, to check against atom_count
  TextLine title;          // "mode 7: 1650.3 cm-1", made once
};

}  // namespace atomreel
