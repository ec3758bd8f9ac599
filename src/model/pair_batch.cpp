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

int32_t atom_of(int16_t key) { return key_atom(key); }
int32_t class_of(int16_t key) { return key_class(key); }

int32_t by_partner(const FoundPair& p) { return atom_of(p.partner); }
int32_t by_owner(const FoundPair& p) { return atom_of(p.owner); }

// Where each atom's pairs start when sorted by partner (partner_start) and
// by owner (owner_start), from one pass over the batch.
void count_pairs(const PairBatch& p, int atoms, std::array<int32_t, max_atoms + 2>& partner_start,
                 std::array<int32_t, max_atoms + 2>& owner_start) {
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
                std::array<int32_t, max_atoms + 2>& start) {
  for (int k = 0; k < count; ++k) out[start[static_cast<std::size_t>(key(in[k]))]++] = in[k];
}

// The types of the slots ei and ej, in type order, at e; returns how many,
// or -1 when they are more than a plan holds.
int plan_of(const Settings& s, int32_t ei, int32_t ej, EntryPlan& e) {
  const bool excluded = s.NREMOVECOV != 0 && covalent_excluded(s, ei, ej);
  e.covalent =
      excluded ? -std::numeric_limits<float>::infinity() : s.RADCOV(ei) + s.RADCOV(ej) + s.FLEX;
  int count = 0;
  const int types = std::clamp<int>(s.NBONDTYPES, 0, bond_types);
  for (int t = 1; t <= types; ++t) {
    const bool slots = (ei == s.BONDDONOR(t) && ej == s.BONDACCEPTOR(t)) ||
                       (ei == s.BONDACCEPTOR(t) && ej == s.BONDDONOR(t));
    if (!slots) continue;
    if (count == static_cast<int>(e.type.size())) return -1;
    e.type[static_cast<std::size_t>(count++)] = {s.DISTBONDMIN(t), s.DISTBONDMAX(t),
                                                  s.IBONDCOLOR(t), s.bond_type_width(t)};
  }
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  for (std::size_t k = static_cast<std::size_t>(count); k < e.type.size(); ++k)
    e.type[k] = {nan, nan, 0, 0};
  return count;
}

// The entries of the pair appended to the owner's list, which holds n
// entries, all of lower partners, as far as it has room; returns the new
// count (which is for the caller to store). Every entry is written and only
// the ones that hold advance m, as in pair_entries; with room for all the
// plan's entries, the cap needs no test.
[[gnu::always_inline]] inline int append_planned(const Settings& s, const PairBatch& p,
                                                 const FoundPair& q, int n, BondList& b) {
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
  if (types <= 1 && room >= 2) {
    // At most a covalent and one typed entry (type[0] is padding if the
    // pair has none): the one that holds first is written once, and the
    // second only in the rare case that both hold.
    const PlannedType& t = e.type[0];
    const bool covalent = e.covalent > d;
    const bool typed = (t.min < d) & (d < t.max);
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
      m += (t.min < d) & (d < t.max) ? 1 : 0;
    }
  } else {
    for (int k = 0; k < types && m < room; ++k) {
      const PlannedType& t = e.type[static_cast<std::size_t>(k)];
      put(m, t.colour, t.width);
      m += (t.min < d) & (d < t.max) ? 1 : 0;
    }
  }
  return n + m;
}

void put_entries(const Settings& s, const Frame& f, const FoundPair& q, BondList& b) {
  std::array<BondEntry, max_bonds_per_atom> entries;
  const int32_t i = atom_of(q.owner), j = atom_of(q.partner);
  const int count = pair_entries(s, f, i, j, q.d, entries.data());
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

void put_batch(const Settings& s, const Frame& f, PairBatch& p, BondList& b) {
  const int atoms = std::min<int>(f.atom_count, max_atoms);
  count_pairs(p, atoms, p.partner_start, p.owner_start);
  sort_pairs(p.pair.data(), p.count, by_partner, p.sorted.data(), p.partner_start);
  sort_pairs(p.sorted.data(), p.count, by_owner, p.pair.data(), p.owner_start);
  if (p.fresh == 1 && p.planned == 1) {
    // Every list was empty before this batch: the count of the owner at
    // hand is known without looking.
    int32_t owner = 0;
    int n = 0;
    for (int k = 0; k < p.count; ++k) {
      const FoundPair& q = p.pair[static_cast<std::size_t>(k)];
      const int32_t i = atom_of(q.owner);
      n = append_planned(s, p, q, i == owner ? n : 0, b);
      owner = i;
      b.bond_count(i) = n;
    }
  } else {
    for (int k = 0; k < p.count; ++k) {
      const FoundPair& q = p.pair[static_cast<std::size_t>(k)];
      const int32_t i = atom_of(q.owner);
      const int n = b.bond_count(i);
      if (p.planned == 1 && (n == 0 || b.bond_partner(i, n) < atom_of(q.partner)))
        b.bond_count(i) = append_planned(s, p, q, n, b);
      else
        put_entries(s, f, q, b);
    }
  }
  p.count = 0;
  p.fresh = 0;
}

}  // namespace atomreel
