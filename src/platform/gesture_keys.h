// Mouse gestures as the keys that give the same picture: a drag turns, moves
// or spins the view by making arrow keys, h j k l or + and -, one key per
// step of travel, and a wheel notch is one ( or ). Pure, so every gesture is
// tested as a table; the window and the terminal feed it their events in
// picture pixels (square pixels, y growing downward) and hand its keys out
// as keys of their own, so the rest of the program only ever sees keys.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/devices.h"
#include "platform/key_ring.h"

namespace atomreel {

enum class PointerButton { left, middle, right };

struct PointerModifiers {
  bool shift = false;
  bool ctrl = false;
};

enum class Gesture {
  none,
  turn,  // about the screen's vertical and horizontal axes: arrow keys
  move,  // in the screen's plane: h j k l
  spin,  // about the axis toward the viewer: + and -
};

// Gesture keys not yet handed out. A drag far faster than pictures can be
// drawn fills it, and the travel beyond it is dropped: the picture then
// lags the pointer by no more than this many steps.
inline constexpr std::size_t gesture_queue_size = 8;

struct GestureState {
  Gesture gesture = Gesture::none;
  PointerButton button = PointerButton::left;  // the one that began it
  float pending_x = 0, pending_y = 0;          // travel not yet made into keys
  KeyRing<gesture_queue_size> queue;
};

// The step sizes of the run (DEGREE, TRANS and the screen scale in pixels
// per angstrom) as pointer travel per key: one degree per pixel for turns,
// and a move that keeps the molecule under the pointer.
GestureSteps gesture_steps(float degree, float trans, float pixels_per_angstrom);

// A press begins a gesture unless one is under way (left: turn, with Shift
// move, with Ctrl spin; right: move; middle: spin); only the release of the
// button that began it ends it, and travel short of a key is then dropped.
void press_pointer(GestureState& g, PointerButton button, PointerModifiers modifiers);
void release_pointer(GestureState& g, PointerButton button);

// Pointer travel (dx to the right, dy downward, in picture pixels).
void move_pointer(GestureState& g, float dx, float dy, const GestureSteps& steps);

// Notches away from the user (positive) zoom in with ), toward (negative)
// zoom out with (.
void turn_wheel(GestureState& g, int32_t notches);

// The next gesture key, or 0 when none waits.
int32_t take_gesture_key(GestureState& g);

}  // namespace atomreel
