// What one rotation or translation key does to the view: its step matrix and
// its step direction. A key has one or the other, never both.
#pragma once

#include <cstdint>

#include "core/vec.h"

namespace atomreel {

// Rotation by degree degrees for the arrow keys, + and -; the identity for
// every other key.
Mat3 step_matrix(int32_t key, float degree);

// Unit direction of a translation key (the virtual-reality column moves the
// molecule opposite to the key); zero for every other key.
Vec3 step_direction(int32_t key, bool virtual_reality);

// True for the keys that have a matrix or a direction.
bool is_view_step_key(int32_t key);

}  // namespace atomreel
