// The view history: recognising a starting view, the centre of mass, replaying
// the entries onto a newly read frame, opening an entry for a run of steps and
// the undo. Two choices of our own: the starting view is activated on the first
// frame prepared with an empty history (not only on frame 1, which NSHOW may
// skip), and a full history folds its two oldest entries into one instead of
// wrapping, so frames read later still match the picture.
#include <cmath>

#include "view/view_history.h"

namespace atomreel {
namespace {

Vec3 plus(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 minus(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

float square(float v) { return v * v; }

// Entries 1 and 2 become one entry with the same effect:
// T2(T1(p)) = R2 R1 (p - c1) + c1 + [R2 (c1 + t1 - c2) + c2 + t2 - c1].
void fold_oldest_entries(ViewHistory& h) {
  const Mat3 r1 = h.rotation_history(1), r2 = h.rotation_history(2);
  const Vec3 c1 = h.centre_history(1), c2 = h.centre_history(2);
  const Vec3 t1 = h.translation_history(1), t2 = h.translation_history(2);
  const Vec3 w = multiply(r2, minus(plus(c1, t1), c2));
  h.rotation_history(1) = multiply(r2, r1);
  h.translation_history(1) = minus(plus(plus(w, c2), t2), c1);
  h.centre_history(1) = c1;
  for (int k = 2; k < h.history_count; ++k) {
    h.rotation_history(k) = h.rotation_history(k + 1);
    h.translation_history(k) = h.translation_history(k + 1);
    h.centre_history(k) = h.centre_history(k + 1);
  }
  const int last = h.history_count;
  h.rotation_history(last) = Mat3::identity();
  h.translation_history(last) = Vec3{};
  h.centre_history(last) = Vec3{};
  h.history_count = last - 1;
}

void apply_entry(const Mat3& r, const Vec3& c, const Vec3& t, Frame& f) {
  for (int i = 1; i <= f.atom_count; ++i) {
    const Vec3 d{f.atom_x(i) - c.x, f.atom_y(i) - c.y, f.atom_z(i) - c.z};
    const Vec3 p = multiply(r, d);
    f.atom_x(i) = p.x + c.x + t.x;
    f.atom_y(i) = p.y + c.y + t.y;
    f.atom_z(i) = p.z + c.z + t.z;
  }
}

}  // namespace

void check_initial_view(int32_t& flag, const Mat3& r, const Vec3& t) {
  const bool diagonal = std::fabs(r(1, 1) - 1.0f) > 0.0001f ||
                        std::fabs(r(2, 2) - 1.0f) > 0.0001f ||
                        std::fabs(r(3, 3) - 1.0f) > 0.0001f;
  const float off = square(r(1, 2)) + square(r(1, 3)) + square(r(2, 1)) + square(r(2, 3)) +
                    square(r(3, 1)) + square(r(3, 2));
  const float shift = square(t.x) + square(t.y) + square(t.z);
  if (diagonal || off > 0.0001f || shift > 0.00001f) flag = 1;
}

// Without any weight (all weights 0, or an empty frame) the plain mean of the
// positions is used, and the origin for a frame without atoms.
Vec3 centre_of_mass(const Settings& s, const Frame& f) {
  float w = 0;
  Vec3 sum, plain;
  for (int i = 1; i <= f.atom_count; ++i) {
    const float wi = s.WEIGHT(f.atom_element(i));
    w += wi;
    sum = {sum.x + wi * f.atom_x(i), sum.y + wi * f.atom_y(i), sum.z + wi * f.atom_z(i)};
    plain = {plain.x + f.atom_x(i), plain.y + f.atom_y(i), plain.z + f.atom_z(i)};
  }
  if (w != 0) return {sum.x / w, sum.y / w, sum.z / w};
  if (f.atom_count <= 0) return {};
  const float n = static_cast<float>(f.atom_count);
  return {plain.x / n, plain.y / n, plain.z / n};
}

void replay_view_history(Settings& s, ViewHistory& h, Frame& f, [[maybe_unused]] int frame_number) {
  if (h.history_active != 1) return;
  if (h.history_count == 0) {
    s.NEEDTOSORT = 1;
    h.history_count = 1;
    h.centre_history(1) = centre_of_mass(s, f);
  }
  for (int k = 1; k <= h.history_count; ++k)
    apply_entry(h.rotation_history(k), h.centre_history(k), h.translation_history(k), f);
}

void open_history_entry(Settings& s, ViewHistory& h, const Frame& f) {
  s.NEEDTOSORT = 1;
  if (h.history_count >= history_entries) fold_oldest_entries(h);
  h.history_count += 1;
  const int k = h.history_count;
  h.centre_history(k) = centre_of_mass(s, f);
  for (int i = 1; i <= f.atom_count; ++i) {
    h.step_input_x(i) = f.atom_x(i);
    h.step_input_y(i) = f.atom_y(i);
    h.step_input_z(i) = f.atom_z(i);
  }
}

void reset_view_history(ViewHistory& h, Frame& f) {
  h.history_active = 0;
  for (int k = 1; k <= h.history_count; ++k) {
    h.rotation_history(k) = Mat3::identity();
    h.translation_history(k) = Vec3{};
  }
  h.history_count = 0;
  const int32_t n = f.atom_count;
  copy_first(f.as_read_x, f.atom_x, n);
  copy_first(f.as_read_y, f.atom_y, n);
  copy_first(f.as_read_z, f.atom_z, n);
  copy_first(f.as_read_element, f.atom_element, n);
  copy_first(f.as_read_number, f.atom_number, n);
  copy_first(f.as_read_label, f.atom_label, n);
}

}  // namespace atomreel
