// The frame arrays: the current frame as read and as transformed, its
// unchanged copies, and what the pre-read learned about the whole input. The
// per-atom tables hold the atom capacity, the per-frame ones the frame
// capacity, both sized when the Frame is made.
#pragma once

#include <array>
#include <cstdint>

#include "core/capacity.h"
#include "core/fixed_text.h"
#include "core/sized_table.h"
#include "core/table.h"
#include "core/vec.h"
#include "input/output_reader_state.h"
#include "input/stored_models.h"

namespace atomreel {

struct Extents {
  float xmin = 1000, xmax = -1000, ymin = 1000, ymax = -1000, zmin = 1000, zmax = -1000;
};

// An atom of a PDB model by its name and residue (columns 13-16 and the
// residue, chain and insertion code, columns 18-27), with the first
// alternate location letter met for it.
struct AltlocKey {
  std::array<char, 14> atom{};
  char altloc = ' ';
};

// What a PDB file says once for the models that follow it: the latest TITLE
// (or, while there is none, COMPND) and CRYST1. A pass reads it anew from the
// start of the file and keeps it from frame to frame.
struct FileHeading {
  TextLine title;
  int32_t title_source = 0;  // 0 none, 1 COMPND, 2 TITLE
  int32_t cell_given = 0;
  Table<Vec3, 3> cell_vectors;
  int32_t models_seen = 0;  // MODEL records met so far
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
        frame_atoms_before(checkpoints_for(c.frames)),
        mode(c.atoms),
        altloc_keys(c.atoms),
        head_slots(c.atoms) {}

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

  // Gaussian, ORCA and Molden outputs: the reader's place between frames and
  // the normal mode an animation is computed from.
  OutputScanState output_scan;
  ModeAnimation mode;
  // PDB: the heading the models share, and the atoms of the model being
  // read that have alternate locations, with the first location met.
  FileHeading file_heading;
  SizedTable<AltlocKey> altloc_keys;
  int32_t altloc_count = 0;
  // mmCIF and CIF: every model, parsed once by the pre-read.
  StoredModels stored_models;
  // A head that the frames after it share (a VASP XDATCAR with a fixed
  // cell): each frame of a pass is read on from the one before, so what the
  // head said must outlast the frame that read it. The cell is scaled; the
  // scale stays for positions given in Cartesian coordinates.
  int32_t head_atom_count = 0;
  SizedTable<int32_t> head_slots;  // sized for the atom capacity
  Table<Vec3, 3> head_cell_vectors;
  Vec3 head_scale;
  TextLine head_title;
};

// How many atoms (cell points included) a frame of f holds, and how many
// frames the pre-read keeps: the capacities it was made with.
inline int32_t atom_capacity(const Frame& f) { return f.atom_x.size(); }
inline int32_t frame_capacity(const Frame& f) { return f.frame_atom_counts.size(); }

inline Capacities capacities_of(const Frame& f) { return {atom_capacity(f), frame_capacity(f)}; }

}  // namespace atomreel
