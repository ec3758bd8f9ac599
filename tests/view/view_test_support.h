// A small frame for the view tests: atoms placed by hand, with the as-read
// copies filled the way the reader leaves them.
#pragma once

#include <string>
#include <vector>

#include "core/vec.h"
#include "input/frame.h"

namespace atomreel::testing {

struct PlacedAtom {
  float x, y, z;
  int32_t element = 6;
};

inline void load_frame(Frame& f, const std::vector<PlacedAtom>& atoms) {
  f.atom_count = static_cast<int32_t>(atoms.size());
  for (int i = 1; i <= f.atom_count; ++i) {
    const PlacedAtom& a = atoms[static_cast<std::size_t>(i - 1)];
    f.atom_x(i) = f.as_read_x(i) = a.x;
    f.atom_y(i) = f.as_read_y(i) = a.y;
    f.atom_z(i) = f.as_read_z(i) = a.z;
    f.atom_element(i) = f.as_read_element(i) = a.element;
    f.atom_number(i) = f.as_read_number(i) = i;
    f.atom_label(i) = f.as_read_label(i) = Label(std::string(1, static_cast<char>('A' + i - 1)));
  }
}

inline Vec3 position(const Frame& f, int i) { return {f.atom_x(i), f.atom_y(i), f.atom_z(i)}; }

}  // namespace atomreel::testing
