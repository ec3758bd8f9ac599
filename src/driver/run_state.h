// The driver's run state, owned by main_sequence and handed to handle_key.
#pragma once

#include <cstdint>
#include <string>

namespace atomreel {

struct RunState {
  int32_t key_code = 0;
  int32_t frame_step_direction = 0;  // 0 animating, +1/-1 stepping
  int32_t page_counter = 0;          // pictures drawn so far
  int32_t pass_frame_count = 0;
  int32_t frame_index = 1;
  int32_t current_frame = 0;
  int32_t held_key = 0;  // continuous rotation; survives between step runs
  bool exit_picture_shown = false;  // the last picture says "Exiting ..."
};

// A frame number and count as the window title shows them.
struct TitleFrame {
  int32_t frame, count;
  bool operator==(const TitleFrame&) const = default;
};

// What the window title last said (so the display is told only of a
// change), and the storage its text is made in.
struct TitleState {
  std::string text;
  TitleFrame shown{-1, -1};
  int32_t frames_before_pass = 0;  // stream input: the frames of earlier blocks
};

}  // namespace atomreel
