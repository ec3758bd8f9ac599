// The meaning of keys as pure decisions; see key_policy.h. Doubling is done
// in 64 bits and kept within int32, so a huge pause from a control file can
// never wrap round to a negative one; the doubled step sizes stay finite.
#include "driver/key_policy.h"

#include <algorithm>
#include <cstdint>

#include "core/key_codes.h"
#include "core/numbers.h"
#include "driver/key_table.h"

namespace atomreel {

namespace {

int32_t doubled(int32_t v) { return clamp_to_int(2 * static_cast<int64_t>(v)); }

// The largest turning and moving steps the doubling keys give: a full turn,
// and far more than any molecule is wide. Past them a few more presses
// would make the step infinite and the next turn or move NaN.
constexpr float largest_degree = 360.0f;
constexpr float largest_trans = 1.0e6f;

// Twice v, or v itself when that would leave -largest..largest.
float doubled_within(float v, float largest) {
  const float d = v * 2;
  return d >= -largest && d <= largest ? d : v;
}

bool is_one_of(int32_t key, int32_t a, int32_t b) { return key == a || key == b; }
bool is_one_of(int32_t key, int32_t a, int32_t b, int32_t c) {
  return key == a || key == b || key == c;
}

// The commands of the last dispatch step, tried in their order.
Dispatch command_of(int32_t key) {
  if (is_one_of(key, 'P', 'p')) return Dispatch::postscript;
  if (is_one_of(key, 'W', 'w')) return Dispatch::dump;
  if (is_one_of(key, 'U', 'u')) return Dispatch::undo;
  if (is_one_of(key, 'V', 'v')) return Dispatch::virtual_reality;
  if (key == '<') return Dispatch::slower;
  if (key == '>') return Dispatch::faster;
  if (is_one_of(key, 'M', 'm', '?')) return Dispatch::help;
  if (key == '#') return Dispatch::number_labels;
  if (is_one_of(key, 'R', 'r')) return Dispatch::rotation_toggle;
  if (is_one_of(key, 'T', 't')) return Dispatch::label_toggle;
  if (is_one_of(key, 'E', 'e')) return Dispatch::forever_toggle;
  return Dispatch::other;
}

}  // namespace

QuarterTurnMapping map_quarter_turn(int32_t key) {
  if (is_one_of(key, 'X', 'x')) return {key::up, QuarterTurn::x};
  if (is_one_of(key, 'Y', 'y')) return {key::right, QuarterTurn::y};
  if (is_one_of(key, 'Z', 'z')) return {'-', QuarterTurn::z};
  return {key, QuarterTurn::none};
}

Speed slower(Speed s) {
  if (s.NSHOW <= 1) s.IWAIT = std::max(1, doubled(s.IWAIT));
  s.NSHOW = std::max(1, s.NSHOW / 2);
  return s;
}

Speed faster(Speed s, int32_t pass_frame_count) {
  if (s.IWAIT > 0) {
    s.IWAIT /= 2;
  } else if (2 * static_cast<int64_t>(s.NSHOW) < pass_frame_count) {
    s.NSHOW = doubled(s.NSHOW);
  }
  return s;
}

StepKeyEffect step_key_effect(int32_t key) {
  switch (key) {
    case '/':
      return StepKeyEffect::halve_degree;
    case '*':
      return StepKeyEffect::double_degree;
    case '[':
    case '{':
    case key::ctrl_keypad_slash:
      return StepKeyEffect::halve_trans;
    case ']':
    case '}':
    case key::ctrl_keypad_star:
      return StepKeyEffect::double_trans;
    case '(':
      return StepKeyEffect::shrink;
    case ')':
      return StepKeyEffect::grow;
    default:
      return StepKeyEffect::none;
  }
}

StepSizes apply_step_key(StepKeyEffect effect, StepSizes sizes) {
  switch (effect) {
    case StepKeyEffect::halve_degree:
      sizes.DEGREE = sizes.DEGREE / 2;
      break;
    case StepKeyEffect::double_degree:
      sizes.DEGREE = doubled_within(sizes.DEGREE, largest_degree);
      break;
    case StepKeyEffect::halve_trans:
      sizes.TRANS = sizes.TRANS / 2;
      break;
    case StepKeyEffect::double_trans:
      sizes.TRANS = doubled_within(sizes.TRANS, largest_trans);
      break;
    case StepKeyEffect::shrink:
      sizes.zoom_steps = sizes.zoom_steps - 1;
      break;
    case StepKeyEffect::grow:
      sizes.zoom_steps = sizes.zoom_steps + 1;
      break;
    case StepKeyEffect::none:
      break;
  }
  return sizes;
}

Dispatch decide_dispatch(int32_t key, int32_t frame_step_direction, int32_t IUSEDIRECT) {
  if (is_one_of(key, 'C', 'c')) return Dispatch::continue_now;
  if (is_one_of(key, 'Q', 'q', key::esc)) return Dispatch::exit;
  if (frame_step_direction != 0 && !continues_dispatch(key)) return Dispatch::leave_stepping;
  if (is_one_of(key, 'N', 'n', key::home)) return Dispatch::normal;
  if (IUSEDIRECT == 1 && is_one_of(key, 'F', 'f', key::page_down)) return Dispatch::step_forward;
  if (IUSEDIRECT == 1 && is_one_of(key, 'B', 'b', key::page_up)) return Dispatch::step_backward;
  if (is_one_of(key, 'S', 's')) return Dispatch::select;
  if (in_key_table(key)) return Dispatch::step_run;
  return command_of(key);
}

bool clears_key_code(Dispatch d) {
  return d == Dispatch::undo || d == Dispatch::slower || d == Dispatch::faster ||
         d == Dispatch::forever_toggle;
}

bool is_frame_step_key(int32_t key) {
  return key == 'F' || key == 'f' || key == 'B' || key == 'b' || key == key::page_down ||
         key == key::page_up;
}

}  // namespace atomreel
