// Two counting sorts (partner, then owner), so that the entries of a batch
// reach each list in partner order with nothing to compare or move. With a
// slot per class, what pair_entries would look up for a pair is looked up
// once per pair of classes, and the entries are written straight into the
// list in the order and with the bits pair_entries gives them.
#include "model/pair_batch.h"

#include <algorithm>
#include <limits>

#include "model/pair_entries.h"

namespace atomreel {
namespace {

int32_t atom_of(int32_t key) { return key_atom(key); }
int32_t class_of(int32_t key) { return key_class(key); }

int32_t by_partner(const FoundPair& p) { return atom_of(p.partner); }
int32_t by_owner(const FoundPair& p) { return atom_of(p.owner); }

// Where each atom's pairs start when sorted by partner (partner_start) and
// by owner (owner_start), from one pass over the batch.
void count_pairs(const PairBatch& p, int atoms, std::vector<int32_t>& partner_start,
                 std::vector<int32_t>& owner_start) {
  std::fill_n(partner_start.begin(), atoms + 2, 0);
  std::fill_n(owner_start.begin(), atoms + 2, 0);
  for (int k = 0; k < p.count; ++k) {
    const FoundPair& q = p.pair[static_cast<std::size_t>(k)];
    ++partner_start[static_cast<std::size_t>(by_partner(q) + 1)];
    ++owner_start[static_cast<std::size_t>(by_owner(q) + 1)];
  }
  for (int a = 1; a <= atoms + 1; ++a) {
    partner_start[static_cast<std::size_t>(a)] += partner_start[static_cast<std::size_t>(a - 1)];
    owner_start[static_cast<std::size_t>(a)] += owner_start[static_cast<std::size_t>(a - 1)];
  }
}

// Stable: pairs with one key keep their order.
template <typename Key>
void sort_pairs(const FoundPair* in, int count, Key key, FoundPair* out,
                std::vector<int32_t>& start) {
  for (int k = 0; k < count; ++k) out[start[static_cast<std::size_t>(key(in[k]))]++] = in[k];
}

// The types of the slots ei and ej, in type order, at e; returns how many,
// or -1 when they are more than a plan holds.
int plan_of(const Settings& s, int32_t ei, int32_t ej, EntryPlan& e) {
  const bool excluded = s.NREMOVECOV != 0 && covalent_excluded(s, ei, ej);
  e.covalent =
      excluded ? -std::numeric_limits<float>::infinity() : s.RADCOV(ei) + s.RADCOV(ej) + s.FLEX;
  int count = 0;
  e.hydrogen = 0;
  const int types = std::clamp<int>(s.NBONDTYPES, 0, bond_types);
  for (int t = 1; t <= types; ++t) {
    const bool slots = (ei == s.BONDDONOR(t) && ej == s.BONDACCEPTOR(t)) ||
                       (ei == s.BONDACCEPTOR(t) && ej == s.BONDDONOR(t));
    if (!slots) continue;
    if (count == static_cast<int>(e.type.size())) return -1;
    if (is_hydrogen_type(s, t)) e.hydrogen |= 1u << count;
    e.type[static_cast<std::size_t>(count++)] = {s.DISTBONDMIN(t), s.DISTBONDMAX(t),
                                                  s.IBONDCOLOR(t), s.bond_type_width(t)};
  }
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  for (std::size_t k = static_cast<std::size_t>(count); k < e.type.size(); ++k)
    e.type[k] = {nan, nan, 0, 0};
  return count;
}

// Whether two atoms are joined covalently. When the batch holds every pair
// of the search, the hydrogen's own pairs (sorted by owner and by partner)
// are all its neighbours within reach, so the grid need not be searched.
class BatchJoins final : public CovalentJoins {
 public:
  BatchJoins(const Settings& s, const Frame& f, const BondGrid& g, CovalentNeighbours& c,
             const PairBatch& p, bool complete)
      : s_(s), f_(f), g_(g), c_(c), p_(p), complete_(complete) {}

  bool joined(int32_t i, int32_t j) override {
    if (!complete_) return joined_in_grid(s_, f_, g_, c_, i, j);
    if (covalent_atoms(s_, f_, c_, i, j)) return true;
    const int32_t h = hydrogen_end(f_, i, j), other = h == i ? j : i;
    const auto u = static_cast<std::size_t>(h);
    for (int32_t k = p_.owner_start[u - 1]; k < p_.owner_start[u]; ++k) {
      const FoundPair& q = p_.pair[static_cast<std::size_t>(k)];
      if (shares(h, atom_of(q.partner), other, q.d)) return true;
    }
    for (int32_t k = p_.partner_start[u - 1]; k < p_.partner_start[u]; ++k) {
      const FoundPair& q = p_.sorted[static_cast<std::size_t>(k)];
      if (shares(h, atom_of(q.owner), other, q.d)) return true;
    }
    return false;
  }

 private:
  // k, at distance d from h, is bonded to h and to other.
  bool shares(int32_t h, int32_t k, int32_t other, float d) const {
    return k != other && covalent_pair(s_, f_, h, k, d) && covalent_atoms(s_, f_, c_, other, k);
  }

  const Settings& s_;
  const Frame& f_;
  const BondGrid& g_;
  CovalentNeighbours& c_;
  const PairBatch& p_;
  bool complete_;
};

// Whether the typed entry k of the plan holds for the pair at distance d: its
// window, and for a hydrogen type the pair not joined covalently (looked up
// once per pair, in joined, only when such a window holds).
struct TypedTest {
  CovalentJoins& joins;
  int32_t i, j;
  int joined = -1;

  bool holds(const EntryPlan& e, int k, float d) {
    const PlannedType& t = e.type[static_cast<std::size_t>(k)];
    const bool window = (t.min < d) & (d < t.max);
    if (!window || (e.hydrogen & (1u << k)) == 0) return window;
    if (joined < 0) joined = joins.joined(i, j) ? 1 : 0;
    return joined == 0;
  }
};

// The entries of the pair appended to the owner's list, which holds n
// entries, all of lower partners, as far as it has room; returns the new
// count (which is for the caller to store). Every entry is written and only
// the ones that hold advance m, as in pair_entries; with room for all the
// plan's entries, the cap needs no test.
[[gnu::always_inline]] inline int append_planned(const Settings& s, CovalentJoins& joins,
                                                 const PairBatch& p, const FoundPair& q, int n,
                                                 BondList& b) {
  const int32_t i = atom_of(q.owner), j = atom_of(q.partner);
  const int room = max_bonds_per_atom - n;
  if (room == 0) return n;
  const EntryPlan& e =
      p.plan[static_cast<std::size_t>(class_of(q.owner) * PairBatch::planned_classes + class_of(q.partner))];
  const float d = q.d;
  const float split = p.split_over_d[static_cast<std::size_t>(class_of(q.owner))] / d;
  const auto put = [&b, i, j, n, split](int m, int32_t colour, float width) {
    b.bond_partner(i, n + 1 + m) = j;
    b.bond_split(i, n + 1 + m) = split;
    b.bond_colour(i, n + 1 + m) = colour;
    b.bond_width(i, n + 1 + m) = width;
  };
  const int types = p.planned_types;
  TypedTest test{joins, i, j};
  if (types <= 1 && room >= 2) {
    // At most a covalent and one typed entry (type[0] is padding if the
    // pair has none): the one that holds first is written once, and the
    // second only in the rare case that both hold.
    const PlannedType& t = e.type[0];
    const bool covalent = e.covalent > d;
    const bool typed = test.holds(e, 0, d);
    put(0, covalent ? s.ICOVCOLOR : t.colour, covalent ? s.COVBONDWIDTH : t.width);
    if (covalent & typed) put(1, t.colour, t.width);
    return n + (covalent ? 1 : 0) + (typed ? 1 : 0);
  }
  put(0, s.ICOVCOLOR, s.COVBONDWIDTH);
  int m = e.covalent > d ? 1 : 0;
  if (room > types) {
    for (int k = 0; k < types; ++k) {
      const PlannedType& t = e.type[static_cast<std::size_t>(k)];
      put(m, t.colour, t.width);
      m += test.holds(e, k, d) ? 1 : 0;
    }
  } else {
    for (int k = 0; k < types && m < room; ++k) {
      const PlannedType& t = e.type[static_cast<std::size_t>(k)];
      put(m, t.colour, t.width);
      m += test.holds(e, k, d) ? 1 : 0;
    }
  }
  return n + m;
}

void put_entries(const Settings& s, const Frame& f, CovalentJoins& joins, const FoundPair& q,
                 BondList& b) {
  std::array<BondEntry, max_bonds_per_atom> entries;
  const int32_t i = atom_of(q.owner), j = atom_of(q.partner);
  const int count = pair_entries(s, f, joins, i, j, q.d, entries.data());
  insert_entries(b, i, j, entries.data(), count);
}

}  // namespace

void prepare_batch(const Settings& s, const BondReach& r, PairBatch& p) {
  p.count = 0;
  p.fresh = 1;
  p.planned = r.one_slot_per_class == 1 && r.classes <= PairBatch::planned_classes ? 1 : 0;
  p.planned_types = 0;
  for (int a = 0; a < r.classes && p.planned == 1; ++a) {
    const int32_t ea = r.slot_of_class[static_cast<std::size_t>(a)];
    p.split_over_d[static_cast<std::size_t>(a)] = s.RADVDW(ea) * s.RADSCALE;
    for (int c = 0; c < r.classes; ++c) {
      const int types = plan_of(s, ea, r.slot_of_class[static_cast<std::size_t>(c)],
                                p.plan[static_cast<std::size_t>(a * PairBatch::planned_classes + c)]);
      if (types < 0) p.planned = 0;  // the general path handles any number
      p.planned_types = std::max(p.planned_types, types);
    }
  }
}

void put_batch(const Settings& s, const Frame& f, const BondGrid& g, CovalentNeighbours& c,
               bool last, PairBatch& p, BondList& b) {
  const int atoms = std::min<int>(f.atom_count, static_cast<int>(p.partner_start.size()) - 2);
  count_pairs(p, atoms, p.partner_start, p.owner_start);
  // Each start moves on to the end of its atom's pairs: atom a's are then
  // start[a - 1] to start[a] - 1.
  sort_pairs(p.pair.data(), p.count, by_partner, p.sorted.data(), p.partner_start);
  sort_pairs(p.sorted.data(), p.count, by_owner, p.pair.data(), p.owner_start);
  BatchJoins joins(s, f, g, c, p, p.fresh == 1 && last);
  if (p.fresh == 1 && p.planned == 1) {
    // Every list was empty before this batch: the count of the owner at
    // hand is known without looking.
    int32_t owner = 0;
    int n = 0;
    for (int k = 0; k < p.count; ++k) {
      const FoundPair& q = p.pair[static_cast<std::size_t>(k)];
      const int32_t i = atom_of(q.owner);
      n = append_planned(s, joins, p, q, i == owner ? n : 0, b);
      owner = i;
      b.bond_count(i) = n;
    }
  } else {
    for (int k = 0; k < p.count; ++k) {
      const FoundPair& q = p.pair[static_cast<std::size_t>(k)];
      const int32_t i = atom_of(q.owner);
      const int n = b.bond_count(i);
      if (p.planned == 1 && (n == 0 || b.bond_partner(i, n) < atom_of(q.partner)))
        b.bond_count(i) = append_planned(s, joins, p, q, n, b);
      else
        put_entries(s, f, joins, q, b);
    }
  }
  p.count = 0;
  p.fresh = 0;
}

}  // namespace atomreel
