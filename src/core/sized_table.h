// 1-based tables whose length is chosen at start (the atom or the frame
// capacity), read like the fixed tables: `frame.atom_x(i)`. Sized once, when
// their struct is made, and never again: nothing is allocated per frame.
// Elements start as T{} (zero for numbers), as the fixed tables' do. Bounds
// are checked in debug builds.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

namespace atomreel {

template <class T>
struct SizedTable {
  std::vector<T> data;

  SizedTable() = default;
  explicit SizedTable(int32_t n) : data(static_cast<std::size_t>(n)) {}

  T& operator()(int i) {
    assert(i >= 1 && i <= size());
    return data[static_cast<std::size_t>(i - 1)];
  }
  const T& operator()(int i) const {
    assert(i >= 1 && i <= size());
    return data[static_cast<std::size_t>(i - 1)];
  }
  int32_t size() const { return static_cast<int32_t>(data.size()); }
  void fill(const T& v) { std::fill(data.begin(), data.end(), v); }
  T* begin() { return data.data(); }
  T* end() { return data.data() + data.size(); }
  const T* begin() const { return data.data(); }
  const T* end() const { return data.data() + data.size(); }
};

// Entries 1 to n of from into to, table by table: one loop per table, where
// a loop over the atoms that copies a label among the numbers would have the
// compiler fetch every table's place again after each label.
template <class T>
void copy_first(const SizedTable<T>& from, SizedTable<T>& to, int32_t n) {
  assert(n <= from.size() && n <= to.size());
  std::copy_n(from.begin(), n, to.begin());
}

// Per-atom lists (atom i, entry k) for `rows` atoms: one atom's entries sit
// together in memory.
template <class T, int Entries>
struct SizedListTable {
  std::vector<T> data;

  SizedListTable() = default;
  explicit SizedListTable(int32_t rows)
      : data(static_cast<std::size_t>(rows) * static_cast<std::size_t>(Entries)) {}

  T& operator()(int i, int k) {
    assert(i >= 1 && i <= rows() && k >= 1 && k <= Entries);
    return data[static_cast<std::size_t>(i - 1) * Entries + static_cast<std::size_t>(k - 1)];
  }
  const T& operator()(int i, int k) const {
    assert(i >= 1 && i <= rows() && k >= 1 && k <= Entries);
    return data[static_cast<std::size_t>(i - 1) * Entries + static_cast<std::size_t>(k - 1)];
  }
  int32_t rows() const { return static_cast<int32_t>(data.size() / Entries); }
};

}  // namespace atomreel
