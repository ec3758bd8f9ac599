// Capacities of the tables of the program. The atom and frame capacities
// are chosen at start (--max-atoms, --max-frames) and size their tables once;
// everything else is fixed. Nothing grows past these.
#pragma once

#include <cstdint>

namespace atomreel {

inline constexpr int32_t default_atom_capacity = 1600;
inline constexpr int32_t default_frame_capacity = 10000;
// The most the command line allows.
inline constexpr int32_t largest_atom_capacity = 1'000'000;
inline constexpr int32_t largest_frame_capacity = 100'000'000;

inline constexpr int element_slots = 508;
inline constexpr int bond_types = 32;
inline constexpr int max_bonds_per_atom = 16;
inline constexpr int history_entries = 512;
inline constexpr int exclusion_pairs = 40;
inline constexpr int title_lines = 10;
inline constexpr int colour_name_slots = 24;  // 21 names and three spare places
inline constexpr int lammps_types = 100;      // atom types LAMMPSTYPES can name

// The atoms a frame holds (cell points included) and the frames the pre-read
// keeps, as the command line set them; every table sized by them is sized
// once, when the Session is made.
struct Capacities {
  int32_t atoms = default_atom_capacity;
  int32_t frames = default_frame_capacity;
};

}  // namespace atomreel
