// The frame arrays: the current frame as read and as transformed, its
// unchanged copies, and what the pre-read learned about the whole input. The
// per-atom tables hold the atom capacity, the per-frame ones the frame
// capacity, both sized when the Frame is made.
#pragma once

#include <cstdint>

#include "core/capacity.h"
#include "core/fixed_text.h"
#include "core/sized_table.h"
#include "core/table.h"
#include "core/vec.h"

namespace atomreel {

struct Extents {
  float xmin = 1000, xmax = -1000, ymin = 1000, ymax = -1000, zmin = 1000, zmax = -1000;
};

// The scratch file is addressed by summing atom counts; a sum is kept at the
// start of every block of this many frames, so finding a frame adds at most
// this many counts, whatever the number of frames.
inline constexpr int32_t frames_per_checkpoint = 1024;

inline int32_t checkpoints_for(int32_t frames) {
  return (frames + frames_per_checkpoint - 1) / frames_per_checkpoint;
}

struct Frame {
  // Sized for the capacities, every entry zero (labels blank). A copy is a
  // second Frame of the same capacities.
  explicit Frame(const Capacities& c = {})
      : atom_x(c.atoms),
        atom_y(c.atoms),
        atom_z(c.atoms),
        atom_element(c.atoms),
        atom_number(c.atoms),
        atom_label(c.atoms),
        as_read_x(c.atoms),
        as_read_y(c.atoms),
        as_read_z(c.atoms),
        as_read_element(c.atoms),
        as_read_number(c.atoms),
        as_read_label(c.atoms),
        frame_atom_counts(c.frames),
        frame_atoms_before(checkpoints_for(c.frames)) {}

  SizedTable<float> atom_x, atom_y, atom_z;
  SizedTable<int32_t> atom_element;
  SizedTable<int32_t> atom_number;
  SizedTable<Label> atom_label;
  int32_t atom_count = 0;
  TextLine frame_title;

  // Exactly as the reader stored them, before any view change or sorting.
  SizedTable<float> as_read_x, as_read_y, as_read_z;
  SizedTable<int32_t> as_read_element;
  SizedTable<int32_t> as_read_number;
  SizedTable<Label> as_read_label;

  // Filled by the pre-read, kept for the whole run.
  SizedTable<int32_t> frame_atom_counts;
  // Entry b: the atoms of all frames before frame (b - 1) * frames_per_checkpoint + 1.
  SizedTable<int64_t> frame_atoms_before;
  int32_t preread_frame_count = 0;  // frames whose counts are in frame_atom_counts
  Table<int32_t, element_slots> present_elements;
  int32_t present_element_count = 0;
  Extents extents;

  // Crystal cell of the current frame: a, b, c, alpha, beta, gamma.
  Table<float, 6> frame_cell;
  // A cell the file gives as three edge vectors in its own Cartesian frame
  // (extended XYZ, PDB, .gro, LAMMPS, VASP, CIF), in angstrom, from the
  // corner at frame_cell_origin; frame_cell_given is 1 for the frame just
  // read when its reader found one.
  int32_t frame_cell_given = 0;
  Table<Vec3, 3> frame_cell_vectors;
  Vec3 frame_cell_origin;
  Table<float, 3> largest_cell_edges;

  // Layouts 9 and 10: the atom count n of the header.
  int32_t header_atom_count = 0;
};

// How many atoms (cell points included) a frame of f holds, and how many
// frames the pre-read keeps: the capacities it was made with.
inline int32_t atom_capacity(const Frame& f) { return f.atom_x.size(); }
inline int32_t frame_capacity(const Frame& f) { return f.frame_atom_counts.size(); }

inline Capacities capacities_of(const Frame& f) { return {atom_capacity(f), frame_capacity(f)}; }

}  // namespace atomreel
