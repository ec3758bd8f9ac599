// The pair search's inner loop, in SSE2 (every x86-64 has it): four
// differences, squares and sums at a time against the widest reach of the
// member's class. Every run
// gets one block of four without a test, since most runs are that short; the
// grid's tables are padded for it, and lanes past a run's end are masked off.
#include "model/near_members.h"

#include <emmintrin.h>

#include <algorithm>

namespace atomreel {
namespace {

static_assert(BondGrid::key_classes == BondReach::max_classes);
static_assert(BondGrid::member_padding >= 4, "one block of four past any run start");

// For each 4-bit mask of passing lanes, the passing lanes first.
alignas(16) constexpr int32_t passing_lanes[16][4] = {
    {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {2, 0, 0, 0}, {0, 2, 0, 0},
    {1, 2, 0, 0}, {0, 1, 2, 0}, {3, 0, 0, 0}, {0, 3, 0, 0}, {1, 3, 0, 0}, {0, 1, 3, 0},
    {2, 3, 0, 0}, {0, 2, 3, 0}, {1, 2, 3, 0}, {0, 1, 2, 3},
};
constexpr int32_t passing_count[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
// The lanes below a run's end, by how many members of the block are left
// (never fewer than none: a run never ends before its start).
constexpr int32_t lanes_left[5] = {0, 1, 3, 7, 15};

struct Point {
  __m128 x, y, z, widest;
};

// The member columns and the scratch's lists as plain pointers, taken once
// per member: the vector stores below may alias anything, and would make
// the compiler fetch every table's place again after each of them.
struct Columns {
  const float* x;
  const float* y;
  const float* z;
  int32_t* member;
  int32_t* partner;
};

// Tests the block j to j + 3 (lanes from end on masked off) and appends the
// passing pairs (k, j + lane) to the lists at place count; returns the new
// count.
int test_block(const Columns& c, const Point& p, int32_t k, int32_t j, int32_t end, int count) {
  const auto u = static_cast<std::size_t>(j);
  // The run's coordinates minus the member's, which squares to the same bits
  // as the other way round and keeps the member's in their registers.
  const __m128 dx = _mm_sub_ps(_mm_loadu_ps(c.x + u), p.x);
  const __m128 dy = _mm_sub_ps(_mm_loadu_ps(c.y + u), p.y);
  const __m128 dz = _mm_sub_ps(_mm_loadu_ps(c.z + u), p.z);
  const __m128 sum =
      _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
  const int mask = _mm_movemask_ps(_mm_cmplt_ps(sum, p.widest)) &
                   lanes_left[std::min(end - j, 4)];
  const auto at = static_cast<std::size_t>(count);
  const __m128i lanes = _mm_load_si128(reinterpret_cast<const __m128i*>(passing_lanes[mask]));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(c.partner + at),
                   _mm_add_epi32(_mm_set1_epi32(j), lanes));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(c.member + at), _mm_set1_epi32(k));
  return count + passing_count[mask];
}

}  // namespace

void prepare_near_scratch(const BondReach& r, NearScratch& s) {
  s.widest.fill(0);
  for (int a = 0; a < r.classes; ++a)
    for (int b = 0; b < r.classes; ++b)
      s.widest[std::size_t(a)] = std::max(s.widest[std::size_t(a)],
                                          r.squared[std::size_t(a * BondReach::max_classes + b)]);
}

CellRuns runs_ahead(const BondGrid& g, int cell) {
  const FilledCell f = g.filled[static_cast<std::size_t>(cell)];
  const int32_t x0 = std::max(f.x - 1, 0), x1 = std::min(f.x + 1, g.cells_x - 1);
  const auto start_of = [&g](int32_t c) { return g.cell_start[static_cast<std::size_t>(c)]; };
  CellRuns c;
  const int32_t own = g.cell_index(f.x, f.y, f.z);
  c.own_start = start_of(own);
  c.own_end = start_of(own + 1);
  c.start[0] = c.own_start;
  c.end[0] = start_of(g.cell_index(x1, f.y, f.z) + 1);
  c.runs = 1;
  c.most_near = c.end[0] - c.start[0] + 4;
  const auto add_row = [&](int32_t y, int32_t z) {
    c.start[std::size_t(c.runs)] = start_of(g.cell_index(x0, y, z));
    c.end[std::size_t(c.runs)] = start_of(g.cell_index(x1, y, z) + 1);
    c.most_near += c.end[std::size_t(c.runs)] - c.start[std::size_t(c.runs)] + 4;
    ++c.runs;
  };
  if (f.y + 1 < g.cells_y) add_row(f.y + 1, f.z);
  if (f.z + 1 < g.cells_z) {
    const int32_t y1 = std::min(f.y + 1, g.cells_y - 1);
    for (int32_t y = std::max(f.y - 1, 0); y <= y1; ++y) add_row(y, f.z + 1);
  }
  return c;
}

void near_members(const BondGrid& g, const CellRuns& c, int32_t k, NearScratch& s) {
  const auto at = static_cast<std::size_t>(k);
  const int32_t slot_class = key_class(g.member_key[at]);
  const Point p{_mm_set1_ps(g.member_x[at]), _mm_set1_ps(g.member_y[at]),
                _mm_set1_ps(g.member_z[at]),
                _mm_set1_ps(s.widest[static_cast<std::size_t>(slot_class)])};
  const Columns columns{g.member_x.data(), g.member_y.data(), g.member_z.data(), s.member.data(),
                        s.partner.data()};
  int count = s.count;
  for (int run = 0; run < c.runs; ++run) {
    const int32_t start = run == 0 ? k + 1 : c.start[std::size_t(run)];
    const int32_t end = c.end[std::size_t(run)];
    count = test_block(columns, p, k, start, end, count);
    for (int32_t j = start + 4; j < end; j += 4) count = test_block(columns, p, k, j, end, count);
  }
  s.count = count;
}

}  // namespace atomreel
