// Slots of frames read ahead; see prepared_slot.h. Only the places a frame
// fills are copied (its atoms, their projection, their bond entries), so a
// frame costs what it holds, not the capacity of the tables.
#include "driver/prepared_slot.h"

#include <algorithm>

namespace atomreel {

namespace {

// Places 1 to n of a table, in one block.
template <class Table>
void copy_places(const Table& from, Table& to, int32_t n) {
  if (n > 0) std::copy_n(&from(1), n, &to(1));
}

// Atoms 1 to n of every per-atom array a frame read fills.
void copy_frame_atoms(const Frame& from, Frame& to, int32_t n) {
  copy_places(from.atom_x, to.atom_x, n);
  copy_places(from.atom_y, to.atom_y, n);
  copy_places(from.atom_z, to.atom_z, n);
  copy_places(from.atom_element, to.atom_element, n);
  copy_places(from.atom_number, to.atom_number, n);
  copy_places(from.atom_label, to.atom_label, n);
  copy_places(from.as_read_x, to.as_read_x, n);
  copy_places(from.as_read_y, to.as_read_y, n);
  copy_places(from.as_read_z, to.as_read_z, n);
  copy_places(from.as_read_element, to.as_read_element, n);
  copy_places(from.as_read_number, to.as_read_number, n);
  copy_places(from.as_read_label, to.as_read_label, n);
}

// The values of the frame besides its atoms that a frame read may set.
void copy_frame_values(const Frame& from, Frame& to) {
  to.atom_count = from.atom_count;
  to.frame_title = from.frame_title;
  to.frame_cell = from.frame_cell;
  to.frame_cell_given = from.frame_cell_given;
  to.frame_cell_vectors = from.frame_cell_vectors;
  to.frame_cell_origin = from.frame_cell_origin;
  to.header_atom_count = from.header_atom_count;
}

void copy_projection(const Projected& from, Projected& to, int32_t n) {
  copy_places(from.atom_screen_x, to.atom_screen_x, n);
  copy_places(from.atom_screen_y, to.atom_screen_y, n);
  copy_places(from.atom_depth, to.atom_depth, n);
  copy_places(from.atom_screen_radius, to.atom_screen_radius, n);
  copy_places(from.atom_colour, to.atom_colour, n);
}

// The bond lists of atoms 1 to n, each as far as its count.
void copy_frame_bonds(const BondList& from, BondList& to, int32_t n) {
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t count = from.bond_count(i);
    to.bond_count(i) = count;
    for (int32_t k = 1; k <= count; ++k) {
      to.bond_partner(i, k) = from.bond_partner(i, k);
      to.bond_split(i, k) = from.bond_split(i, k);
      to.bond_colour(i, k) = from.bond_colour(i, k);
      to.bond_width(i, k) = from.bond_width(i, k);
    }
  }
}

void take_over_preparation(const PreparedSlot& slot, Session& session) {
  const int32_t n = slot.frame.atom_count;
  copy_projection(slot.projected, session.projected, n);
  copy_frame_bonds(slot.bonds, session.bonds, n);
  if (slot.kept_stored) copy_kept_bonds(slot.bonds, session.bonds);
  session.history.history_count = slot.history_count;
  session.history.centre_history(1) = slot.first_centre;
}

}  // namespace

std::unique_ptr<PreparedSlot> make_prepared_slot(const Session& session) {
  auto slot = std::make_unique<PreparedSlot>(session.capacities);
  slot->frame = session.frame;
  slot->projected = session.projected;
  slot->bonds = session.bonds;
  slot->settings = session.settings;
  return slot;
}

AheadTables make_ahead_tables(const Session& session) {
  AheadTables tables;
  for (auto& slot : tables.slots) slot = make_prepared_slot(session);
  tables.state = std::make_unique<AheadState>(session.capacities);
  tables.state->kept = session.bonds;
  return tables;
}

void copy_kept_bonds(const BondList& from, BondList& to) {
  to.kept_stored = from.kept_stored;
  for (int32_t n = 1; n <= bond_list_atoms(from); ++n) {
    const int32_t count = from.kept_count(n);
    to.kept_count(n) = count;
    for (int32_t k = 1; k <= count; ++k) {
      to.kept_partner(n, k) = from.kept_partner(n, k);
      to.kept_colour(n, k) = from.kept_colour(n, k);
      to.kept_width(n, k) = from.kept_width(n, k);
    }
  }
}

void take_over_slot(const PreparedSlot& slot, Session& session) {
  copy_frame_atoms(slot.frame, session.frame, slot.frame.atom_count);
  copy_frame_values(slot.frame, session.frame);
  session.settings = slot.settings;
  if (slot.shown) take_over_preparation(slot, session);
}

}  // namespace atomreel
