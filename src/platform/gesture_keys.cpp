// Gestures to keys. Which key goes with which way of travel follows what the
// key does to the picture: Right turns the near side of the molecule to the
// right, Down turns it down (screen y grows downward), l and k move it right
// and down, - turns it clockwise as seen. A drag to the right thus turns,
// moves or spins the molecule along with the pointer, as if it were held at
// its front (for a spin, at its top).
#include "platform/gesture_keys.h"

#include <algorithm>
#include <cmath>

#include "core/key_codes.h"

namespace atomreel {
namespace {

constexpr float degrees_per_pixel = 1.0f;
// The travel per key when the run's step is 0 (or no number): the first
// key then asks for the step sizes, as the first arrow key would.
constexpr float fallback_pixels = 5.0f;

struct KeyPair {
  int32_t forward;   // travel to the right or downward
  int32_t backward;  // to the left or upward
};

struct GestureKeys {
  KeyPair x, y;
};

GestureKeys keys_of(Gesture gesture) {
  switch (gesture) {
    case Gesture::turn:
      return {{key::right, key::left}, {key::down, key::up}};
    case Gesture::move:
      return {{'l', 'h'}, {'k', 'j'}};
    case Gesture::spin:
      return {{'-', '+'}, {0, 0}};  // only sideways travel spins
    case Gesture::none:
      break;
  }
  return {{0, 0}, {0, 0}};
}

float usable_step(float pixels) {
  return std::isfinite(pixels) && pixels != 0.0f ? pixels : fallback_pixels;
}

void push(GestureState& g, int32_t code) {
  if (code != key::none) push_key(g.queue, code);  // a full queue drops it
}

// The keys the travel in pending makes along one axis: how many (at most a
// queue's worth; the rest is dropped) and which one. The travel short of a
// key stays in pending for the next motion.
struct AxisSteps {
  std::size_t count = 0;
  int32_t code = 0;
};

AxisSteps take_steps(float& pending, float per_key, KeyPair keys) {
  const float step = std::fabs(usable_step(per_key));
  const float whole = std::trunc(std::fabs(pending) / step);
  AxisSteps a;
  if (whole >= 1.0f) {
    const bool forward = (pending > 0) == (per_key > 0);
    a.code = forward ? keys.forward : keys.backward;
    a.count = static_cast<std::size_t>(std::min(whole, static_cast<float>(gesture_queue_size)));
  }
  pending = std::fmod(pending, step);
  return a;
}

// Left: turn, with Shift move, with Ctrl spin; right: move; middle: spin.
Gesture gesture_of(PointerButton button, PointerModifiers modifiers) {
  switch (button) {
    case PointerButton::left:
      if (modifiers.ctrl) return Gesture::spin;
      return modifiers.shift ? Gesture::move : Gesture::turn;
    case PointerButton::middle:
      return Gesture::spin;
    case PointerButton::right:
      return Gesture::move;
  }
  return Gesture::none;
}

}  // namespace

GestureSteps gesture_steps(float degree, float trans, float pixels_per_angstrom) {
  return {usable_step(degree / degrees_per_pixel), usable_step(trans * pixels_per_angstrom)};
}

void press_pointer(GestureState& g, PointerButton button, PointerModifiers modifiers) {
  if (g.gesture != Gesture::none) return;
  g.gesture = gesture_of(button, modifiers);
  g.button = button;
  g.pending_x = g.pending_y = 0;
}

void release_pointer(GestureState& g, PointerButton button) {
  if (g.gesture == Gesture::none || button != g.button) return;
  g.gesture = Gesture::none;
  g.pending_x = g.pending_y = 0;
}

void move_pointer(GestureState& g, float dx, float dy, const GestureSteps& steps) {
  if (g.gesture == Gesture::none || !std::isfinite(dx) || !std::isfinite(dy)) return;
  const GestureKeys keys = keys_of(g.gesture);
  const float per_key = g.gesture == Gesture::move ? steps.move_pixels : steps.turn_pixels;
  g.pending_x += dx;
  g.pending_y += keys.y.forward != 0 ? dy : 0.0f;
  AxisSteps x = take_steps(g.pending_x, per_key, keys.x);
  AxisSteps y = take_steps(g.pending_y, per_key, keys.y);
  // Alternating, so a diagonal drag that fills the queue still goes both ways.
  while (x.count > 0 || y.count > 0) {
    if (x.count > 0) {
      push(g, x.code);
      --x.count;
    }
    if (y.count > 0) {
      push(g, y.code);
      --y.count;
    }
  }
}

void turn_wheel(GestureState& g, int32_t notches) {
  const int32_t code = notches > 0 ? ')' : '(';
  const auto n = std::min<int64_t>(std::abs(int64_t{notches}), int64_t{gesture_queue_size});
  for (int64_t i = 0; i < n; ++i) push(g, code);
}

int32_t take_gesture_key(GestureState& g) { return pop_key(g.queue); }

}  // namespace atomreel
