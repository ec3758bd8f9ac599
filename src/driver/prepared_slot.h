// A frame read ahead of the pictures, and prepared when it is to be shown:
// its own copies of the frame tables, and what reading and preparing it did
// to the run's state. In the frame's turn the main thread takes all of it
// over into the session's tables, so that afterwards the session holds
// exactly what reading and preparing the frame there would have left. Also
// the state the frames ahead are prepared with, made with the slots.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/vec.h"
#include "driver/session.h"
#include "input/frame.h"
#include "model/bond_list.h"
#include "model/bond_search_scratch.h"
#include "platform/console_capture.h"
#include "platform/text_source.h"
#include "settings/settings.h"
#include "view/depth_sort_scratch.h"
#include "view/screen_geometry.h"
#include "view/view_state.h"

namespace atomreel {

// How the reading ahead went. Anything but a frame read on its own (a fault
// of the input, its end, or a value a null item kept from the frame before)
// is read again by the main thread in the frame's turn, from the place its
// reading began: the main thread then meets it exactly as it would have.
enum class SlotRead { frame, read_on_main_thread };

struct PreparedSlot {
  explicit PreparedSlot(const Capacities& c) : frame(c), projected(c), bonds(c) {}

  // The frame's tables.
  Frame frame;
  Projected projected;
  BondList bonds;
  Settings settings;  // as reading and preparing the frame left them

  int32_t frame_index = 0;
  SlotRead read = SlotRead::frame;
  TextMark start;          // where reading the frame began
  ConsoleCapture console;  // what reading it said
  bool shown = false;      // NSHOW shows it, so it was prepared
  // The view history after preparing (replaying may start its first entry).
  int32_t history_count = 0;
  Vec3 first_centre;
  bool kept_stored = false;  // the frame's bonds became the kept ones
};

// What the preparation of the frames ahead reads and changes, as the main
// thread would hold it when each frame's turn comes.
struct AheadState {
  explicit AheadState(const Capacities& c) : history(c), kept(c), sort_work(c), bond_work(c) {}

  Settings settings;
  ViewHistory history;
  ViewValues view;
  ScreenGeometry screen;
  BondList kept;  // the kept bonds of KEEPBONDS = 1
  DepthSortScratch sort_work;  // the preparation's own, apart from the main thread's
  BondSearchScratch bond_work;
  int32_t pass_frame_count = 0;
  bool shown_in_pass = false;
};

inline constexpr int32_t ahead_slots = 3;

// Every table the frames read ahead use: the slots and the state they are
// prepared with.
struct AheadTables {
  std::array<std::unique_ptr<PreparedSlot>, ahead_slots> slots;
  std::unique_ptr<AheadState> state;
};

// A slot whose tables start as copies of the session's: whatever a reader
// leaves as it was (the header's slots of layout 10, a title that is not
// read) is then what the session holds.
std::unique_ptr<PreparedSlot> make_prepared_slot(const Session& session);

// The one place the copies of the session's tables for reading ahead are
// made, once at start: the slots and the state.
AheadTables make_ahead_tables(const Session& session);

// The kept bonds (KEEPBONDS = 1) as find_bonds reads them: their count for
// every atom number and the entries within it.
void copy_kept_bonds(const BondList& from, BondList& to);

// The session takes over the frame of a slot read on its own: its tables,
// the settings, and for a shown frame its preparation and what that did.
void take_over_slot(const PreparedSlot& slot, Session& session);

}  // namespace atomreel
