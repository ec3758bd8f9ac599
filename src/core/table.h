// 1-based fixed-capacity tables, so code reads `s.IBONDCOLOR(13)` exactly as the
// rules are written. Bounds are checked in debug builds.
#pragma once

#include <array>
#include <cassert>

namespace atomreel {

template <class T, int N>
struct Table {
  std::array<T, N> data{};

  constexpr T& operator()(int i) {
    assert(i >= 1 && i <= N);
    return data[static_cast<std::size_t>(i - 1)];
  }
  constexpr const T& operator()(int i) const {
    assert(i >= 1 && i <= N);
    return data[static_cast<std::size_t>(i - 1)];
  }
  static constexpr int size() { return N; }
  constexpr void fill(const T& v) { data.fill(v); }
  constexpr T* begin() { return data.data(); }
  constexpr T* end() { return data.data() + N; }
  constexpr const T* begin() const { return data.data(); }
  constexpr const T* end() const { return data.data() + N; }
};

// Two-index table, first index running fastest (column order), as the control
// file lists arrays.
template <class T, int R, int C>
struct Table2 {
  std::array<T, static_cast<std::size_t>(R) * C> data{};

  constexpr T& operator()(int i, int j) {
    assert(i >= 1 && i <= R && j >= 1 && j <= C);
    return data[static_cast<std::size_t>((j - 1) * R + (i - 1))];
  }
  constexpr const T& operator()(int i, int j) const {
    assert(i >= 1 && i <= R && j >= 1 && j <= C);
    return data[static_cast<std::size_t>((j - 1) * R + (i - 1))];
  }
  static constexpr int rows() { return R; }
  static constexpr int columns() { return C; }
  constexpr void fill(const T& v) { data.fill(v); }
};

}  // namespace atomreel
