// A fixed ring of keys waiting to be handed out, first in first out. A full
// ring drops the newest key rather than an older one, so what was typed
// first still arrives first and in order; nothing is allocated.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/key_codes.h"

namespace atomreel {

template <std::size_t N>
struct KeyRing {
  std::array<int32_t, N> keys{};
  std::size_t first = 0, count = 0;
};

template <std::size_t N>
void push_key(KeyRing<N>& ring, int32_t code) {
  if (ring.count == N) return;
  ring.keys[(ring.first + ring.count) % N] = code;
  ++ring.count;
}

// The oldest key, or key::none when the ring is empty.
template <std::size_t N>
int32_t pop_key(KeyRing<N>& ring) {
  if (ring.count == 0) return key::none;
  const int32_t code = ring.keys[ring.first];
  ring.first = (ring.first + 1) % N;
  --ring.count;
  return code;
}

}  // namespace atomreel
