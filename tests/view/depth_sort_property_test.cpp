// The fast far-to-near order against the plain selection sort it replaces, on
// thousands of frames: random clouds, lattices full of equal depths and equal
// eye distances, duplicated atoms, values at and past the thresholds, cell
// points, in all three projections. Every array must come out bit for bit the
// same.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include "input/frame.h"
#include "settings/settings.h"
#include "support/reference_depth_sort.h"
#include "view/view_geometry.h"

namespace atomreel {
namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

enum class Shape { cloud, lattice, flat, duplicates, thresholds, cell };
constexpr Shape shapes[] = {Shape::cloud,      Shape::lattice,    Shape::flat,
                            Shape::duplicates, Shape::thresholds, Shape::cell};

template <class T>
bool same_bits(const SizedTable<T>& a, const SizedTable<T>& b, int n) {
  return std::memcmp(a.begin(), b.begin(), sizeof(T) * static_cast<std::size_t>(n)) == 0;
}

class DepthSortPropertyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g.eye_distance_pixels = 1150.2f;
    v.screen_scale = 20;  // eye 57.5 units in front of the front plane
    v.view_centre = {0.0f, -2.0f, 5.0f};
  }

  int random_count() {
    const int kind = pick(0, 19);
    if (kind < 15) return pick(0, 48);
    if (kind < 19) return pick(49, 400);
    return pick(401, atom_capacity(*f));
  }
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }
  float real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }

  // A value that ties often: a few lattice steps, zero with either sign.
  float step() { return static_cast<float>(pick(-3, 3)) * (pick(0, 1) == 0 ? 0.5f : -0.5f); }

  void place(int i, Shape shape) {
    float x = real(-10, 10), y = real(-10, 10), z = real(-10, 10);
    int32_t element = pick(1, 8);
    switch (shape) {
      case Shape::cloud:
        break;
      case Shape::lattice:
        x = step();  // about the eye's axis, so mirror images tie in distance
        y = step() - 2.0f;
        z = step();
        break;
      case Shape::flat:
        z = pick(0, 3) == 0 ? 1.0f : 0.0f;
        if (pick(0, 1) == 0) y = x;
        break;
      case Shape::duplicates:
        if (i > 1 && pick(0, 2) != 0) {
          const int from = pick(1, i - 1);
          x = f->atom_x(from), y = f->atom_y(from), z = f->atom_z(from);
        }
        break;
      case Shape::thresholds: {
        const float ez = v.view_centre.z + g.eye_distance_pixels / v.screen_scale;
        const float special[] = {1e7f, 9999999.0f, 2e7f, -1e7f, nan, inf, -inf, ez, ez, -0.0f};
        const int k = pick(0, 12);
        if (k < 10) z = special[k];
        // At the eye (0), or just off it, at and below the 1e-16 that counts.
        const float near_eye[] = {0.0f, 0.5e-8f, std::sqrt(1e-16f), 1.5e-8f};  // x^2 = 1e-16
        if (k == 7 || k == 8) x = near_eye[pick(0, 3)], y = v.view_centre.y;
        if (k == 11) x = nan;
        if (k == 12) y = inf;
        break;
      }
      case Shape::cell:
        z = step();
        element = pick(0, 1) == 0 ? pick(501, 508) : pick(1, 8);
        break;
    }
    f->atom_x(i) = x;
    f->atom_y(i) = y;
    f->atom_z(i) = z;
    f->atom_element(i) = element;
    f->atom_number(i) = i;
    f->atom_label(i) = Label(std::to_string(i));
  }

  void make_frame(Shape shape) {
    f->atom_count = random_count();
    for (int i = 1; i <= f->atom_count; ++i) place(i, shape);
  }

  void copy_atoms(const Frame& from, Frame& to) {
    to.atom_count = from.atom_count;
    for (int i = 1; i <= from.atom_count; ++i) {
      to.atom_x(i) = from.atom_x(i);
      to.atom_y(i) = from.atom_y(i);
      to.atom_z(i) = from.atom_z(i);
      to.atom_element(i) = from.atom_element(i);
      to.atom_number(i) = from.atom_number(i);
      to.atom_label(i) = from.atom_label(i);
    }
  }

  // Sorts a copy both ways and compares all six arrays.
  void expect_same_order(const std::string& what) {
    copy_atoms(*f, *expected);
    copy_atoms(*f, *actual);
    reference::depth_sort(*s, g, v, *expected);
    depth_sort(*s, g, v, *actual, *work);
    const int n = f->atom_count;
    const bool same = same_bits(expected->atom_x, actual->atom_x, n) &&
                      same_bits(expected->atom_y, actual->atom_y, n) &&
                      same_bits(expected->atom_z, actual->atom_z, n) &&
                      same_bits(expected->atom_element, actual->atom_element, n) &&
                      same_bits(expected->atom_number, actual->atom_number, n) &&
                      same_bits(expected->atom_label, actual->atom_label, n);
    ASSERT_TRUE(same) << what << ", " << n << " atoms";
  }

  std::mt19937 random{20240611u};
  std::unique_ptr<Settings> s = std::make_unique<Settings>();
  std::unique_ptr<Frame> f = std::make_unique<Frame>();
  std::unique_ptr<Frame> expected = std::make_unique<Frame>();
  std::unique_ptr<Frame> actual = std::make_unique<Frame>();
  std::unique_ptr<DepthSortScratch> work = std::make_unique<DepthSortScratch>();
  ScreenGeometry g;
  ViewValues v;
};

TEST_F(DepthSortPropertyTest, EveryProjectionGivesTheSelectionOrderOnRandomFrames) {
  for (int round = 0; round < 500; ++round) {
    for (Shape shape : shapes) {
      make_frame(shape);
      for (int ipersp : {0, 1, 2}) {
        for (int cell : {0, 1}) {
          s->IPERSP = ipersp;
          s->IDISPLAYCELL = cell;
          expect_same_order("round " + std::to_string(round) + ", shape " +
                            std::to_string(static_cast<int>(shape)) + ", IPERSP " +
                            std::to_string(ipersp) + ", IDISPLAYCELL " + std::to_string(cell));
        }
      }
    }
  }
}

TEST_F(DepthSortPropertyTest, SortingASortedFrameAgainKeepsTheSelectionOrder) {
  // The step runs sort the frame left by the previous step.
  for (int round = 0; round < 300; ++round) {
    make_frame(round % 2 == 0 ? Shape::lattice : Shape::cell);
    s->IPERSP = round % 3;
    s->IDISPLAYCELL = 1;
    reference::depth_sort(*s, g, v, *f);
    expect_same_order("round " + std::to_string(round));
  }
}

TEST_F(DepthSortPropertyTest, FullFramesOfEqualValuesKeepTheSelectionOrder) {
  // All 1600 atoms at one depth, or at one distance from the eye: every place
  // is a tie, so only the swaps decide the order.
  for (int ipersp : {0, 1}) {
    SCOPED_TRACE(ipersp);
    s->IPERSP = ipersp;
    f->atom_count = default_atom_capacity;
    for (int i = 1; i <= default_atom_capacity; ++i) {
      const float a = static_cast<float>(i % 7) * 0.9f;
      place(i, Shape::cloud);
      f->atom_x(i) = ipersp == 1 ? std::cos(a) : real(-5, 5);
      f->atom_y(i) = ipersp == 1 ? v.view_centre.y + std::sin(a) : real(-5, 5);
      f->atom_z(i) = 2.0f;
    }
    expect_same_order("equal values");
  }
}

TEST_F(DepthSortPropertyTest, FramesBeyondTheDefaultCapacityGiveTheSelectionOrder) {
  // Tables and working storage made for a larger capacity (as --max-atoms
  // makes them), and full frames of a few random sizes in the low thousands:
  // the selection sort they are checked against is quadratic.
  for (int round = 0; round < 4; ++round) {
    const int32_t atoms = pick(default_atom_capacity + 1, 4000);
    const Capacities larger{atoms, 1};
    f = std::make_unique<Frame>(larger);
    expected = std::make_unique<Frame>(larger);
    actual = std::make_unique<Frame>(larger);
    work = std::make_unique<DepthSortScratch>(larger);
    for (Shape shape : shapes) {
      f->atom_count = atoms;
      for (int i = 1; i <= atoms; ++i) place(i, shape);
      for (int ipersp : {0, 1, 2}) {
        s->IPERSP = ipersp;
        s->IDISPLAYCELL = shape == Shape::cell ? 1 : 0;
        expect_same_order("round " + std::to_string(round) + ", " + std::to_string(atoms) +
                          " atoms, shape " + std::to_string(static_cast<int>(shape)) + ", IPERSP " +
                          std::to_string(ipersp));
      }
    }
  }
}

}  // namespace
}  // namespace atomreel
