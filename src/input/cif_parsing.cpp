// The CIF files, parsed with gemmi into the models the readers copy frames
// from. gemmi is included here only: its headers take many seconds to
// compile. mmCIF: the _atom_site loop read column by column (so a file with
// only the columns it needs is read too), one model per model number, the
// first alternate location of each atom. Small-molecule CIF: the sites of the
// asymmetric unit through the symmetry operations the file lists (else those
// of its space-group name), wrapped into the cell, with the copies that land
// on one another dropped.
#include "input/cif_parsing.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string_view>
#include <unordered_map>
#include <vector>

// smcif.hpp brings in gemmi's number formatting, which we never call; the
// standard snprintf behind it needs no further library.
#define USE_STD_SNPRINTF 1
#include <gemmi/cif.hpp>
#include <gemmi/smcif.hpp>
#include <gemmi/symmetry.hpp>
#include <gemmi/unitcell.hpp>

#include "core/capacity.h"
#include "core/errors.h"
#include "input/crystal.h"
#include "input/element_names.h"

namespace atomreel {
namespace {

namespace cif = gemmi::cif;

// Two sites of the cell closer than this (angstrom) are one atom that the
// symmetry operations, or a list that already holds the whole cell, gave twice.
constexpr double same_site_distance = 0.1;

[[noreturn]] void fail(const ReadContext& c, const std::string& message) {
  throw InputError(c.source.name(), 0, message);
}

// ---- values of a block ----

// The first value of a tag, as text; empty when absent or null (? or .).
std::string text_of(cif::Block& block, const std::string& tag) {
  const cif::Column column = block.find_values(tag);
  if (!column || column.length() == 0 || cif::is_null(column.at(0))) return {};
  std::string text = cif::as_string(column.at(0));
  for (char& ch : text) {
    if (ch == '\n' || ch == '\r' || ch == '\t') ch = ' ';
  }
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string{} : text.substr(first);
}

double number_of(cif::Block& block, const std::string& tag, double absent) {
  const cif::Column column = block.find_values(tag);
  if (!column || column.length() == 0 || cif::is_null(column.at(0))) return absent;
  return cif::as_number(column.at(0));
}

struct CellParameters {
  double a = 0, b = 0, c = 0, alpha = 90, beta = 90, gamma = 90;
};

// "_cell." (mmCIF) or "_cell_" (core CIF); absent angles are right angles.
CellParameters cell_of(cif::Block& block, const std::string& prefix) {
  CellParameters p;
  p.a = number_of(block, prefix + "length_a", 0);
  p.b = number_of(block, prefix + "length_b", 0);
  p.c = number_of(block, prefix + "length_c", 0);
  p.alpha = number_of(block, prefix + "angle_alpha", 90);
  p.beta = number_of(block, prefix + "angle_beta", 90);
  p.gamma = number_of(block, prefix + "angle_gamma", 90);
  return p;
}

// A real cell: lengths above 0, angles between 0 and 180, and not the
// 1 x 1 x 1 cube that structures without a crystal cell are given.
bool real_cell(const CellParameters& p) {
  const double values[] = {p.a, p.b, p.c, p.alpha, p.beta, p.gamma};
  if (!std::all_of(std::begin(values), std::end(values), [](double v) { return std::isfinite(v); }))
    return false;
  const bool unit_cube =
      p.a == 1 && p.b == 1 && p.c == 1 && p.alpha == 90 && p.beta == 90 && p.gamma == 90;
  const auto angle = [](double v) { return v > 0 && v < 180; };
  return p.a > 0 && p.b > 0 && p.c > 0 && angle(p.alpha) && angle(p.beta) && angle(p.gamma) &&
         !unit_cube;
}

std::array<Vec3, 3> vectors_of(const CellParameters& p) {
  return cell_edge_vectors(static_cast<float>(p.a), static_cast<float>(p.b),
                           static_cast<float>(p.c), static_cast<float>(p.alpha),
                           static_cast<float>(p.beta), static_cast<float>(p.gamma));
}

void set_cell(StoredModel& model, const CellParameters& p) {
  model.cell_given = real_cell(p) ? 1 : 0;
  if (model.cell_given == 1) model.cell_vectors = vectors_of(p);
}

void add_atom(StoredModels& out, const Vec3& p, int32_t slot) {
  out.x.push_back(p.x);
  out.y.push_back(p.y);
  out.z.push_back(p.z);
  out.slot.push_back(slot);
}

// More models than frames can be stored: the first ones are kept.
bool room_for_model(const ReadContext& c, const StoredModels& out) {
  if (out.model_count() < frame_capacity(c.frame)) return true;
  if (c.console != nullptr)
    *c.console << too_many_frames_message(frame_capacity(c.frame)) << '\n' << std::flush;
  return false;
}

// ---- mmCIF ----

enum AtomColumn {
  kX,
  kY,
  kZ,
  kId,
  kSymbol,
  kAuthAtom,
  kLabelAtom,
  kAuthComp,
  kLabelComp,
  kAlt,
  kModel,
  kAuthAsym,
  kLabelAsym,
  kAuthSeq,
  kLabelSeq,
  kInsCode
};

cif::Table atom_site_table(cif::Block& block) {
  return block.find(
      "_atom_site.",
      {"Cartn_x", "Cartn_y", "Cartn_z", "?id", "?type_symbol", "?auth_atom_id", "?label_atom_id",
       "?auth_comp_id", "?label_comp_id", "?label_alt_id", "?pdbx_PDB_model_num", "?auth_asym_id",
       "?label_asym_id", "?auth_seq_id", "?label_seq_id", "?pdbx_PDB_ins_code"});
}

bool present(const cif::Table::Row& row, int column) {
  return row.has2(static_cast<std::size_t>(column));
}

std::string value_of(const cif::Table::Row& row, int column) {
  return present(row, column) ? row.str(column) : std::string{};
}

std::string value_or(const cif::Table::Row& row, int first, int second) {
  return present(row, first) ? row.str(first) : value_of(row, second);
}

// Names the atom in a message by its _atom_site.id, or its row.
std::string atom_for_message(const cif::Table::Row& row, std::size_t index) {
  const std::string id = value_of(row, kId);
  return id.empty() ? "atom site row " + std::to_string(index + 1)
                    : "atom site " + quoted_input(id);
}

float coordinate_of(const ReadContext& c, const cif::Table::Row& row, int column,
                    std::size_t index) {
  static constexpr const char* names[3] = {"Cartn_x", "Cartn_y", "Cartn_z"};
  const std::string& raw = row[static_cast<std::size_t>(column)];
  const double v = cif::is_null(raw) ? std::nan("") : cif::as_number(raw);
  if (!std::isfinite(v)) {
    fail(c, atom_for_message(row, index) + ": " + names[column] + " expected, found " +
                quoted_input(raw));
  }
  return static_cast<float>(v);
}

// type_symbol when it names an element (CA is calcium there), else the atom
// name the way MD names are read.
int32_t mmcif_element(const ReadContext& c, const cif::Table::Row& row, std::size_t index) {
  const std::string symbol = value_of(row, kSymbol);
  if (const int32_t slot = element_from_symbol(c.settings, symbol)) return slot;
  const std::string name = value_or(row, kAuthAtom, kLabelAtom);
  const std::string residue = value_or(row, kAuthComp, kLabelComp);
  if (const int32_t slot = element_from_atom_name(c.settings, name, residue)) return slot;
  fail(c, atom_for_message(row, index) + ": no element in type_symbol " + quoted_input(symbol) +
              " or the atom name " + quoted_input(name));
}

// The atom an alternate location belongs to: model, chain, residue, name.
std::string atom_identity(const cif::Table::Row& row, int32_t model) {
  const char sep = '\x1f';
  return std::to_string(model) + sep + value_or(row, kAuthAsym, kLabelAsym) + sep +
         value_or(row, kAuthSeq, kLabelSeq) + sep + value_of(row, kInsCode) + sep +
         value_or(row, kAuthComp, kLabelComp) + sep + value_or(row, kAuthAtom, kLabelAtom);
}

struct AtomRows {
  std::vector<int32_t> model;        // per row: its model (0-based), -1 when skipped
  std::vector<int32_t> atom_counts;  // per model
};

// Rows go to the model of their model number, in the order the numbers first
// appear; of an atom's alternate locations only the first letter met is kept.
AtomRows sort_rows(cif::Table& table) {
  AtomRows rows;
  std::unordered_map<std::string, int32_t> model_of_number;
  std::unordered_map<std::string, char> first_altloc;
  rows.model.reserve(table.length());
  for (auto row : table) {
    const std::string number = row.has(kModel) ? row[kModel] : std::string("1");
    const auto found =
        model_of_number.try_emplace(number, static_cast<int32_t>(rows.atom_counts.size()));
    if (found.second) rows.atom_counts.push_back(0);
    const int32_t model = found.first->second;
    const std::string alt = value_of(row, kAlt);
    bool keep = true;
    if (!alt.empty()) {
      const auto known = first_altloc.try_emplace(atom_identity(row, model), alt[0]);
      keep = known.first->second == alt[0];
    }
    rows.model.push_back(keep ? model : -1);
    if (keep) ++rows.atom_counts[static_cast<std::size_t>(model)];
  }
  return rows;
}

// The models of the block after those already stored, each with its atoms
// together, filled in one pass over the rows.
void store_models_of_block(const ReadContext& c, cif::Block& block, StoredModels& out) {
  cif::Table table = atom_site_table(block);
  if (!table.ok() || table.length() == 0) return;
  const AtomRows rows = sort_rows(table);
  const CellParameters cell = cell_of(block, "_cell.");
  std::string title = text_of(block, "_struct.title");
  if (title.empty()) title = block.name;
  std::vector<int32_t> next_atom;  // per model of the block
  for (const int32_t count : rows.atom_counts) {
    if (!room_for_model(c, out)) break;
    StoredModel model;
    model.first_atom = static_cast<int32_t>(out.x.size());
    model.atom_count = count;
    model.title.assign(title);
    set_cell(model, cell);
    out.models.push_back(model);
    next_atom.push_back(model.first_atom);
    const std::size_t size = out.x.size() + static_cast<std::size_t>(count);
    out.x.resize(size);
    out.y.resize(size);
    out.z.resize(size);
    out.slot.resize(size);
  }
  std::size_t index = 0;
  for (auto row : table) {
    const int32_t m = rows.model[index];
    if (m >= 0 && static_cast<std::size_t>(m) < next_atom.size()) {
      const auto k = static_cast<std::size_t>(next_atom[static_cast<std::size_t>(m)]++);
      out.x[k] = coordinate_of(c, row, kX, index);
      out.y[k] = coordinate_of(c, row, kY, index);
      out.z[k] = coordinate_of(c, row, kZ, index);
      out.slot[k] = mmcif_element(c, row, index);
    }
    ++index;
  }
}

// ---- small-molecule CIF ----

// An operation as files write them ("-y+1/2,x-y,z+1/3"): short, with small
// numbers. Anything else is refused before gemmi's parser, whose arithmetic
// would overflow on long runs of digits or terms.
bool plausible_triplet(std::string_view triplet) {
  constexpr std::size_t longest = 80, most_digits = 3;
  if (triplet.size() > longest) return false;
  std::size_t run = 0;
  for (char ch : triplet) {
    run = ch >= '0' && ch <= '9' ? run + 1 : 0;
    if (run > most_digits) return false;
  }
  return true;
}

// The operations the file lists replace those of the space-group name: they
// are what the file means, and a file may give no name gemmi knows.
bool take_listed_operations(const ReadContext& c, cif::Block& block, gemmi::UnitCell& cell) {
  cif::Column ops = block.find_values("_space_group_symop_operation_xyz");
  if (!ops) ops = block.find_values("_symmetry_equiv_pos_as_xyz");
  if (!ops || ops.length() == 0) return false;
  cell.images.clear();
  for (int k = 0; k < ops.length(); ++k) {
    const std::string triplet = cif::as_string(ops.at(k));
    const std::string where =
        "data block " + quoted_input(block.name) + ": symmetry operation " + quoted_input(triplet);
    if (!plausible_triplet(triplet)) fail(c, where + " cannot be read (too long a number or text)");
    gemmi::Op op;
    try {
      op = gemmi::parse_triplet(triplet);
    } catch (const std::exception& e) {
      fail(c, where + " cannot be read (" + e.what() + ")");
    }
    if (op == gemmi::Op::identity()) continue;
    cell.images.push_back(
        gemmi::FTransform(gemmi::Transform{gemmi::rot_as_mat33(op), gemmi::tran_as_vec3(op)}));
  }
  cell.cs_count = static_cast<short>(cell.images.size());
  return true;
}

void warn_unknown_space_group(const ReadContext& c, const gemmi::SmallStructure& st) {
  if (c.console == nullptr || st.spacegroup_hm.empty() || st.find_spacegroup() != nullptr) return;
  *c.console << "atomreel: the space group " << quoted_input(st.spacegroup_hm) << " of "
             << c.source.name()
             << " is not known and no symmetry operations are listed: its sites are taken as "
                "they are (P 1)\n"
             << std::flush;
}

double wrapped(double f) {
  const double w = f - std::floor(f);
  return w >= 1.0 ? 0.0 : w;
}

// Distance of two fractional points in the cell, through the nearest image.
double cell_distance(const gemmi::UnitCell& cell, const gemmi::Fractional& p,
                     const gemmi::Fractional& q) {
  return std::sqrt(cell.distance_sq(p, q));
}

int32_t site_element(const ReadContext& c, const gemmi::SmallStructure::Site& site) {
  if (const int32_t slot = element_from_symbol(c.settings, site.type_symbol)) return slot;
  if (const int32_t slot = element_from_symbol(c.settings, site.label)) return slot;
  if (const int32_t slot = element_from_atom_name(c.settings, site.label, "")) return slot;
  fail(c, "site " + quoted_input(site.label) + ": no element in its type symbol " +
              quoted_input(site.type_symbol) + " or its label");
}

std::string small_title(cif::Block& block) {
  for (const char* tag : {"_chemical_name_mineral", "_chemical_name_common",
                          "_chemical_name_systematic", "_chemical_formula_sum"}) {
    std::string text = text_of(block, tag);
    if (!text.empty()) return text;
  }
  return block.name;
}

// The sites of the cell, wrapped into it, each once.
std::vector<gemmi::SmallStructure::Site> cell_sites(const ReadContext& c,
                                                    const gemmi::SmallStructure& st) {
  std::vector<gemmi::SmallStructure::Site> kept;
  for (gemmi::SmallStructure::Site site : st.get_all_unit_cell_sites()) {
    const double f[3] = {site.fract.x, site.fract.y, site.fract.z};
    if (!std::all_of(std::begin(f), std::end(f), [](double v) { return std::isfinite(v); })) {
      fail(c, "site " + quoted_input(site.label) + ": fract_x, fract_y and fract_z expected");
    }
    site.fract = gemmi::Fractional(wrapped(f[0]), wrapped(f[1]), wrapped(f[2]));
    const bool seen = std::any_of(kept.begin(), kept.end(), [&](const auto& other) {
      return cell_distance(st.cell, site.fract, other.fract) < same_site_distance;
    });
    if (seen) continue;
    // Beyond the capacity nothing more is needed: the frame is refused.
    if (kept.size() > static_cast<std::size_t>(atom_capacity(c.frame))) break;
    kept.push_back(site);
  }
  return kept;
}

void store_cell_of_block(const ReadContext& c, cif::Block& block, StoredModels& out) {
  if (!block.find_values("_atom_site_fract_x")) return;
  const CellParameters p = cell_of(block, "_cell_");
  if (!real_cell(p)) {
    fail(c, "data block " + quoted_input(block.name) +
                ": no cell (_cell_length_a, _cell_length_b, _cell_length_c and the angles)");
  }
  if (!room_for_model(c, out)) return;
  gemmi::SmallStructure st = gemmi::make_small_structure_from_block(block);
  st.cell.set(p.a, p.b, p.c, p.alpha, p.beta, p.gamma);
  st.setup_cell_images();
  if (!take_listed_operations(c, block, st.cell)) warn_unknown_space_group(c, st);
  StoredModel model;
  model.first_atom = static_cast<int32_t>(out.x.size());
  model.title.assign(small_title(block));
  set_cell(model, p);
  const std::array<Vec3, 3>& v = model.cell_vectors;
  for (const auto& site : cell_sites(c, st)) {
    const auto u = static_cast<float>(site.fract.x), w1 = static_cast<float>(site.fract.y),
               w2 = static_cast<float>(site.fract.z);
    // In the order the crystal conversion sums, so atoms sit exactly on the drawn cell.
    const Vec3 q{u * v[0].x + w1 * v[1].x + w2 * v[2].x, u * v[0].y + w1 * v[1].y + w2 * v[2].y,
                 u * v[0].z + w1 * v[1].z + w2 * v[2].z};
    add_atom(out, q, site_element(c, site));
  }
  model.atom_count = static_cast<int32_t>(out.x.size()) - model.first_atom;
  out.models.push_back(model);
}

// ---- both ----

using BlockReader = void (*)(const ReadContext&, cif::Block&, StoredModels&);

void parse_with(const ReadContext& c, const std::string& text, StoredModels& out,
                BlockReader read_block) {
  out = StoredModels{};
  try {
    cif::Document doc = cif::read_memory(text.data(), text.size(), c.source.name().c_str());
    for (cif::Block& block : doc.blocks) read_block(c, block, out);
  } catch (const InputError&) {
    throw;
  } catch (const tao::pegtl::parse_error& e) {
    const long line = e.positions().empty() ? 0 : static_cast<long>(e.positions().front().line);
    throw InputError(c.source.name(), line, "CIF syntax: " + std::string(e.message()));
  } catch (const std::runtime_error& e) {
    throw InputError(c.source.name(), 0, e.what());
  }
}

}  // namespace

void parse_mmcif(const ReadContext& c, const std::string& text, StoredModels& out) {
  parse_with(c, text, out, store_models_of_block);
}

void parse_small_cif(const ReadContext& c, const std::string& text, StoredModels& out) {
  parse_with(c, text, out, store_cell_of_block);
}

}  // namespace atomreel
