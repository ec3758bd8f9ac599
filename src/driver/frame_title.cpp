// The window title of the frame on view; see frame_title.h.
#include "driver/frame_title.h"

#include "driver/frame_stepping.h"
#include "platform/window_title.h"

namespace atomreel {

TitleFrame title_frame(const Session& session) {
  const RunState& run = session.run;
  if (stream_input(session)) return {session.title.frames_before_pass + run.current_frame, 0};
  const int32_t cycle = stepping_cycle(run, session.frame);
  const int32_t frame = run.current_frame >= 1 ? (run.current_frame - 1) % cycle + 1 : 0;
  return {frame, run.pass_frame_count};
}

void show_frame_in_title(Session& session) {
  if (session.display == nullptr) return;
  const TitleFrame now = title_frame(session);
  TitleState& t = session.title;
  if (now == t.shown) return;
  t.shown = now;
  compose_window_title(session.units.coordinate_file_name, now.frame, now.count, t.text);
  session.display->set_title(t.text);
}

void count_pass_in_title(Session& session) {
  if (stream_input(session)) session.title.frames_before_pass += session.run.pass_frame_count;
}

}  // namespace atomreel
