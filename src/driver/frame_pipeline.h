// Frames read and prepared ahead of the pictures. While the main thread
// draws a frame, shows it and looks at the keys, a second thread reads the
// next frames of the pass from the coordinate file into a few slots and
// prepares the ones that will be shown, with its own copy of the state the
// preparation reads (settings, view history, view, kept bonds). The main
// thread takes the frames in order and copies each into the session's
// tables. A key the main thread handles can change any of that state, so
// after one everything read ahead is dropped and the second thread reads on
// from the next frame, with the state as the key left it. The input is the
// second thread's alone while it reads; the main thread touches it only when
// the thread is at rest (between passes, and when a frame is read again).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "driver/prepared_slot.h"
#include "driver/session.h"
#include "platform/text_source.h"

namespace atomreel {

class FramePipeline {
 public:
  // source is the coordinate input, standing where the first pass begins.
  FramePipeline(const Session& session, TextSource& source);
  ~FramePipeline();
  FramePipeline(const FramePipeline&) = delete;
  FramePipeline& operator=(const FramePipeline&) = delete;

  // A pass of session.run.pass_frame_count frames begins; the input stands
  // at its first frame.
  void begin_pass(const Session& session);
  // Frame frame_index of the pass (taken in order): waits until it is read.
  PreparedSlot& take(int32_t frame_index);
  // The frame taken is in the session's tables.
  void release();
  // Keys were handled at the frame before frame_index: reading goes on from
  // frame_index with the session's state as it is now.
  void restart(const Session& session, int32_t frame_index);
  // The pass has ended: the input is left alone until the next one begins.
  void end_pass();
  // The frame taken is to be read on the main thread: the thread rests for
  // good and the input stands where that frame begins.
  void return_to_taken_frame();

 private:
  PreparedSlot& slot_for(int32_t frame_index);
  bool may_read_on() const;
  void rest(std::unique_lock<std::mutex>& lock);
  void start_reading(const Session& session, int32_t frame_index, bool shown_in_pass);
  void return_to(int32_t frame_index);
  void work();

  TextSource& source_;
  bool console_;  // the run has a console: reading ahead keeps what it says
  AheadTables tables_;
  AheadState& state_;

  std::mutex mutex_;
  std::condition_variable work_cv_;  // the thread waits for room and leave to read
  std::condition_variable main_cv_;  // the main thread waits for a frame, or for rest
  bool stop_ = false;
  bool reading_ = false;  // the thread may read on
  bool busy_ = false;     // it is reading a frame now
  int32_t next_read_ = 1;
  int32_t next_taken_ = 1;
  int32_t last_frame_ = 0;
  std::thread thread_;  // last: started once everything above exists
};

// The frames ahead need copies of the frame, projection and bond tables and
// their own scratch, about 2.4 KiB per atom of the capacity: unasked, a run
// reads ahead only up to this atom capacity (at most about 47 MiB more), so
// that a large system's memory stays what --max-atoms promises.
inline constexpr int32_t unasked_ahead_atom_capacity = 20000;

// A pipeline for a run that reads ahead: a coordinate file read again from a
// place (not stream input, not ICLOSEOPEN), keys that come from a script or
// from nobody, and more than one usable core with an atom capacity of at
// most unasked_ahead_atom_capacity (or --threads 2, at any). Null for a run
// that reads every frame on the main thread, as --threads 1 asks.
std::unique_ptr<FramePipeline> make_frame_pipeline(Session& session);

}  // namespace atomreel
