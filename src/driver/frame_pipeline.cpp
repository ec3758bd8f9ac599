// Reading and preparing frames ahead on a second thread; see frame_pipeline.h.
// The thread reads frame after frame in order while a slot is free; a frame
// whose reading it cannot vouch for (a fault, or a value kept from the frame
// before) ends its reading, and the main thread reads that frame itself.
#include "driver/frame_pipeline.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "core/errors.h"
#include "driver/frame_preparation.h"
#include "input/coordinates.h"
#include "input/free_format.h"
#include "model/bonds.h"
#include "platform/signal_cleanup.h"
#include "platform/usable_cores.h"

namespace atomreel {

namespace {

void take_state(const Session& session, bool shown_in_pass, AheadState& a) {
  a.settings = session.settings;
  a.history = session.history;
  a.view = session.view;
  a.screen = session.screen;
  if (session.settings.KEEPBONDS == 1) copy_kept_bonds(session.bonds, a.kept);
  a.pass_frame_count = session.run.pass_frame_count;
  a.shown_in_pass = shown_in_pass;
}

// The kept bonds go through the slot's lists, as find_bonds keeps them there.
void prepare_ahead(AheadState& a, PreparedSlot& slot) {
  if (a.settings.KEEPBONDS == 1) copy_kept_bonds(a.kept, slot.bonds);
  slot.kept_stored = stores_kept_bonds(a.settings, slot.frame_index, slot.bonds);
  prepare_frame(a.settings, a.history, a.screen, a.view, slot.frame_index,
                {a.sort_work, a.bond_work}, slot.frame, slot.bonds, slot.projected);
  if (slot.kept_stored) copy_kept_bonds(slot.bonds, a.kept);
  slot.history_count = a.history.history_count;
  slot.first_centre = a.history.centre_history(1);
}

// True when the frame was read, and read on its own: no item kept a value
// from the frame before, which this slot does not hold.
bool read_on_its_own(AheadState& a, PreparedSlot& slot, TextSource& source, bool console) {
  const uint64_t kept_before = items_left_unchanged();
  try {
    std::ostream* out = console ? &slot.console.out() : nullptr;
    if (!read_frame(a.settings, slot.frame, source, out, slot.frame_index)) return false;
  } catch (...) {
    return false;  // read again on the main thread, which meets the fault itself
  }
  return items_left_unchanged() == kept_before;
}

void read_ahead(AheadState& a, PreparedSlot& slot, TextSource& source, bool console,
                int32_t frame_index) {
  slot.frame_index = frame_index;
  slot.start = source.mark();
  slot.console.clear();
  slot.shown = false;
  slot.kept_stored = false;
  slot.read = SlotRead::read_on_main_thread;
  if (!read_on_its_own(a, slot, source, console)) return;
  slot.read = SlotRead::frame;
  slot.shown = !skipped_by_nshow(a.settings.NSHOW, frame_index, a.pass_frame_count,
                                 a.shown_in_pass);
  if (slot.shown) {
    prepare_ahead(a, slot);
    a.shown_in_pass = true;
  }
  slot.settings = a.settings;
}

}  // namespace

FramePipeline::FramePipeline(const Session& session, TextSource& source)
    : source_(source),
      console_(session.units.console_out != nullptr),
      tables_(make_ahead_tables(session)),
      state_(*tables_.state) {
  thread_ = std::thread([this] { work(); });
}

FramePipeline::~FramePipeline() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  work_cv_.notify_all();
  thread_.join();
}

PreparedSlot& FramePipeline::slot_for(int32_t frame_index) {
  return *tables_.slots[static_cast<std::size_t>((frame_index - 1) % ahead_slots)];
}

bool FramePipeline::may_read_on() const {
  return reading_ && next_read_ <= last_frame_ && next_read_ - next_taken_ < ahead_slots;
}

void FramePipeline::work() {
  leave_signals_to_main_thread();
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_cv_.wait(lock, [this] { return stop_ || may_read_on(); });
    if (stop_) return;
    const int32_t frame_index = next_read_;
    PreparedSlot& slot = slot_for(frame_index);
    busy_ = true;
    lock.unlock();
    try {
      read_ahead(state_, slot, source_, console_, frame_index);
    } catch (...) {
      slot.read = SlotRead::read_on_main_thread;  // which then meets the fault itself
    }
    lock.lock();
    busy_ = false;
    next_read_ = frame_index + 1;
    // After a frame the main thread reads again, the place of the next one
    // is not known.
    if (slot.read != SlotRead::frame) reading_ = false;
    main_cv_.notify_all();
  }
}

// Until reading is allowed again the thread neither reads nor writes.
void FramePipeline::rest(std::unique_lock<std::mutex>& lock) {
  reading_ = false;
  main_cv_.wait(lock, [this] { return !busy_; });
}

void FramePipeline::start_reading(const Session& session, int32_t frame_index,
                                  bool shown_in_pass) {
  take_state(session, shown_in_pass, state_);
  next_read_ = next_taken_ = frame_index;
  last_frame_ = session.run.pass_frame_count;
  reading_ = true;
  work_cv_.notify_all();
}

// With the thread at rest: the input back at the start of a frame read ahead.
void FramePipeline::return_to(int32_t frame_index) {
  if (next_read_ <= frame_index) return;  // not read yet: the input stands there
  if (!source_.return_to(slot_for(frame_index).start)) {
    throw InputError(source_.name(), 0,
                     "the coordinate input cannot be read again from frame " +
                         std::to_string(frame_index));
  }
}

void FramePipeline::begin_pass(const Session& session) {
  std::unique_lock<std::mutex> lock(mutex_);
  rest(lock);
  start_reading(session, 1, false);
}

PreparedSlot& FramePipeline::take(int32_t frame_index) {
  std::unique_lock<std::mutex> lock(mutex_);
  main_cv_.wait(lock, [&] { return next_read_ > frame_index || (!reading_ && !busy_); });
  if (frame_index != next_taken_ || next_read_ <= frame_index) {
    throw std::logic_error("frame " + std::to_string(frame_index) + " was not read ahead");
  }
  return slot_for(frame_index);
}

void FramePipeline::release() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ++next_taken_;
  }
  work_cv_.notify_all();
}

void FramePipeline::restart(const Session& session, int32_t frame_index) {
  std::unique_lock<std::mutex> lock(mutex_);
  rest(lock);
  return_to(frame_index);
  start_reading(session, frame_index, true);
}

void FramePipeline::end_pass() {
  std::unique_lock<std::mutex> lock(mutex_);
  rest(lock);
}

void FramePipeline::return_to_taken_frame() {
  std::unique_lock<std::mutex> lock(mutex_);
  rest(lock);
  return_to(next_taken_);
}

std::unique_ptr<FramePipeline> make_frame_pipeline(Session& session) {
  const Settings& s = session.settings;
  if (session.threads == 1 || !session.keys_unattended) return nullptr;
  if (stream_input(session) || s.ICLOSEOPEN == 1) return nullptr;
  if (!input_format_reads_ahead(s.INPUTFORMAT)) return nullptr;
  if (session.threads != 2) {
    if (session.capacities.atoms > unasked_ahead_atom_capacity) return nullptr;
    if (usable_cores() < 2) return nullptr;
  }
  TextSource& source = coordinate_source(s, session.units);
  if (!source.can_return()) return nullptr;
  try {
    return std::make_unique<FramePipeline>(session, source);
  } catch (const std::exception&) {
    return nullptr;  // no thread or no room for the slots: read every frame here
  }
}

}  // namespace atomreel
