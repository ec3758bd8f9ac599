// Rotation about one model axis, composed onto a matrix from the left, and the
// start-up state of the view history. Used by the settings (starting view) and
// by the history itself.
#include "core/numbers.h"
#include "view/view_history.h"
#include "view/view_state.h"

namespace atomreel {

void compose_axis_rotation(Mat3& r, float angle, int axis) {
  const float theta = (angle / 180.0f) * pi_single;
  const float c = fcos(theta);
  const float s = fsin(theta);
  Mat3 a;
  if (axis == 1) {
    a.m[1][1] = c;
    a.m[1][2] = -s;
    a.m[2][1] = s;
    a.m[2][2] = c;
  } else if (axis == 2) {
    a.m[0][0] = c;
    a.m[0][2] = s;
    a.m[2][0] = -s;
    a.m[2][2] = c;
  } else {
    a.m[0][0] = c;
    a.m[0][1] = -s;
    a.m[1][0] = s;
    a.m[1][1] = c;
  }
  r = multiply(a, r);
}

void reset_history_defaults(ViewHistory& h) {
  h.rotation_history.fill(Mat3::identity());
  h.translation_history.fill(Vec3{});
  h.centre_history.fill(Vec3{});
}

}  // namespace atomreel
