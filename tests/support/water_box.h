// A water box in layout 0 for the tests of large frames: molecules on a
// cubic grid 3.1 apart, each with its hydrogens in a plane turned by its
// place, the whole box moved a little in every frame, so covalent and
// hydrogen bonds occur throughout and every frame gives another picture.
// Atoms not filling a molecule are sodium ions.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

namespace atomreel::testing {

inline std::string water_box(int atoms, int frames) {
  const int molecules = atoms / 3;
  const int side = static_cast<int>(std::ceil(std::cbrt(static_cast<double>(molecules))));
  std::string text = std::to_string(frames) + "\n";
  char line[64];
  for (int f = 0; f < frames; ++f) {
    text += std::to_string(atoms) + "\n";
    const double shift = 0.4 * f;
    for (int m = 0; m < molecules; ++m) {
      const double x = 3.1 * (m % side) + shift, y = 3.1 * (m / side % side),
                   z = 3.1 * (m / (side * side)) - shift;
      const double turn = 0.7 * m;
      std::snprintf(line, sizeof line, "%.4f %.4f %.4f 8\n", x, y, z);
      text += line;
      std::snprintf(line, sizeof line, "%.4f %.4f %.4f 1\n", x + 0.96, y, z);
      text += line;
      std::snprintf(line, sizeof line, "%.4f %.4f %.4f 1\n", x - 0.24 * std::cos(turn), y + 0.93,
                    z + 0.24 * std::sin(turn));
      text += line;
    }
    for (int k = 0; k < atoms % 3; ++k) {
      std::snprintf(line, sizeof line, "%.4f %.4f %.4f 11\n", -4.0 - 3.0 * k, -4.0, shift);
      text += line;
    }
  }
  return text;
}

}  // namespace atomreel::testing
