// Whether two atoms of the frame are joined by the covalent rule, to each
// other or through a common third atom. A hydrogen bond between such atoms
// is only their closeness within one molecule (the hydrogen on a carbon and
// the oxygen bonded to that carbon), so none is listed for them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/capacity.h"
#include "input/frame.h"
#include "model/bond_grid.h"
#include "settings/settings.h"

namespace atomreel {

// A bond type with hydrogen (slot 1) at one end.
inline bool is_hydrogen_type(const Settings& s, int t) {
  return s.BONDDONOR(t) == 1 || s.BONDACCEPTOR(t) == 1;
}

// The covalent neighbours of the atoms of one search, each atom's looked up
// in the grid the first time a pair needs them. Sized once for the atom
// capacity, filled anew by every search; an atom with more neighbours than
// an entry holds is looked up in the grid at every pair instead.
struct CovalentNeighbours {
  static constexpr int capacity = 8;
  static constexpr int8_t unknown = -1;
  static constexpr int8_t too_many = capacity + 1;
  explicit CovalentNeighbours(int32_t atoms = default_atom_capacity)
      : count(static_cast<std::size_t>(atoms)), atom(static_cast<std::size_t>(atoms)) {}
  std::vector<int8_t> count;  // atom i at [i - 1]
  std::vector<std::array<int32_t, capacity>> atom;
  // No two atoms whose squared coordinate differences sum to this or more
  // are bonded covalently.
  float squared_reach = 0;
};

// Of a pair of a hydrogen type, the atom that is hydrogen (j when both are).
int32_t hydrogen_end(const Frame& f, int32_t i, int32_t j);

// Before the first pair of a search over atoms 1 to n.
void start_covalent_neighbours(const Settings& s, const Frame& f, int n, CovalentNeighbours& c);

// The covalent rule for atoms i and j at distance d: the radius sum with
// FLEX beyond d, no NREMOVECOV exclusion, and two atoms at one place never.
bool covalent_pair(const Settings& s, const Frame& f, int32_t i, int32_t j, float d);

// The same rule, the distance measured as the bond search measures it.
bool covalent_atoms(const Settings& s, const Frame& f, const CovalentNeighbours& c, int32_t i,
                    int32_t j);

// True when atoms i and j are covalently bonded or both bonded to some third
// atom, judged on every atom of the frame, whatever the lists keep: the
// third atoms are looked for in the cells around them, which hold every atom
// the covalent rule can join to them.
bool joined_in_grid(const Settings& s, const Frame& f, const BondGrid& g, CovalentNeighbours& c,
                    int32_t i, int32_t j);

// What the entries of a pair ask: joined_in_grid, or the same answer from
// whatever the search has at hand.
class CovalentJoins {
 public:
  virtual bool joined(int32_t i, int32_t j) = 0;

 protected:
  ~CovalentJoins() = default;
};

}  // namespace atomreel
