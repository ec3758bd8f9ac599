// The setting names, one entry per line in group order. Kind, text length and
// element count are taken from the type of the member a name points at, so
// the table cannot disagree with the Settings struct.
#include "settings/settings_registry.h"

#include <array>

#include "core/ascii_case.h"

namespace atomreel {

namespace {

constexpr unsigned C = static_cast<unsigned>(SettingGroup::cntrl);
constexpr unsigned P = static_cast<unsigned>(SettingGroup::ps);
constexpr unsigned CP = C | P;

// Kind, text length and element count of a member type.
template <class T>
struct Shape;
template <>
struct Shape<int32_t> {
  static constexpr SettingKind kind = SettingKind::integer;
  static constexpr int length = 0, count = 1;
};
template <>
struct Shape<float> {
  static constexpr SettingKind kind = SettingKind::real;
  static constexpr int length = 0, count = 1;
};
template <int N>
struct Shape<FixedText<N>> {
  static constexpr SettingKind kind = SettingKind::text;
  static constexpr int length = N, count = 1;
};
template <class T, int N>
struct Shape<Table<T, N>> {
  static constexpr SettingKind kind = Shape<T>::kind;
  static constexpr int length = Shape<T>::length, count = N;
};

template <class M>
struct MemberType;
template <class T>
struct MemberType<T Settings::*> {
  using type = T;
};

void* address(int32_t& v) { return &v; }
void* address(float& v) { return &v; }
template <int N>
void* address(FixedText<N>& v) {
  return v.chars.data();
}
template <class T>
void* address(T& v, int) {
  return address(v);
}
template <class T, int N>
void* address(Table<T, N>& t, int k) {
  return address(t(k + 1));
}

template <auto Member>
void* member_element(Settings& s, StartingView*, int k) {
  return address(s.*Member, k);
}

template <auto Member, int Index>
void* table_element(Settings& s, StartingView*, int) {
  return address((s.*Member)(Index));
}

// A name for the whole member.
template <auto Member>
constexpr SettingEntry whole(std::string_view name, unsigned groups) {
  using T = typename MemberType<decltype(Member)>::type;
  return {name, groups, Shape<T>::kind, Shape<T>::length, Shape<T>::count, 0,
          &member_element<Member>};
}

// A name for one element of a table member.
template <auto Member, int Index>
constexpr SettingEntry one_of(std::string_view name, unsigned groups) {
  using T = typename MemberType<decltype(Member)>::type;
  static_assert(Index >= 1 && Index <= Shape<T>::count);
  return {name, groups, Shape<T>::kind, Shape<T>::length, 1, 0, &table_element<Member, Index>};
}

// ROTATE(i, j) is row i, column j of the starting rotation; the first
// subscript runs fastest, so a list of nine values fills it column by column.
void* rotate_element(Settings&, StartingView* v, int k) {
  return &v->ROTATE(k % 3 + 1, k / 3 + 1);
}

void* translate_element(Settings&, StartingView* start, int k) {
  Vec3& v = start->TRANSLATE;
  return k == 0 ? &v.x : k == 1 ? &v.y : &v.z;
}

using S = Settings;

constexpr std::array<SettingEntry, setting_names> entries = {{
    // ---- CNTRL, in group order ----
    whole<&S::IBACKCOLOR>("IBACKCOLOR", C),
    one_of<&S::IBONDCOLOR, 1>("IHBCOLOR", C),
    one_of<&S::IBONDCOLOR, 2>("ICATCOLOR", C),
    whole<&S::IATOMCOLOR>("IATOMCOLOR", C),
    whole<&S::IBONDCOLOR>("IBONDCOLOR", C),
    whole<&S::ICOVCOLOR>("ICOVCOLOR", C),
    whole<&S::ISKIPHEAD>("ISKIPHEAD", C),
    whole<&S::INTROTEXT>("INTROTEXT", C),
    whole<&S::NSHOW>("NSHOW", C),
    one_of<&S::DISTBONDMAX, 1>("DISTHBMAX", C),
    one_of<&S::DISTBONDMIN, 1>("DISTHBMIN", C),
    whole<&S::DISTBONDMAX>("DISTBONDMAX", C),
    whole<&S::DISTBONDMIN>("DISTBONDMIN", C),
    whole<&S::BONDDONOR>("LISTDONOR", C),
    whole<&S::BONDACCEPTOR>("LISTACCEPTOR", C),
    whole<&S::NBONDTYPES>("NBONDTYPES", C),
    whole<&S::ILAMPCOLOR>("ILAMPCOLOR", C),
    whole<&S::NREMOVECOV>("NREMOVECOV", C),
    whole<&S::NOCOV1>("NOCOV1", C),
    whole<&S::NOCOV2>("NOCOV2", C),
    one_of<&S::BONDDONOR, 1>("HBDONOR", C),
    one_of<&S::BONDACCEPTOR, 1>("HBACCEPTOR", C),
    whole<&S::RADCOV>("RADCOV", C),
    whole<&S::RADVDW>("RADVDW", C),
    whole<&S::WEIGHT>("WEIGHT", C),
    whole<&S::FLEX>("FLEX", C),
    whole<&S::SIZELAMP>("SIZELAMP", C),
    whole<&S::XDELTA>("XDELTA", C),
    whole<&S::YDELTA>("YDELTA", C),
    whole<&S::DEGREE>("DEGREE", C),
    whole<&S::TRANS>("TRANS", C),
    whole<&S::RADSCALE>("RADSCALE", C),
    whole<&S::XYMARGIN>("XYMARGIN", C),
    whole<&S::FAC2>("FAC2", C),
    whole<&S::ZZOOM>("ZZOOM", C),
    whole<&S::BSC>("BSC", C),
    whole<&S::EYEDISTANCE>("EYEDISTANCE", C),
    whole<&S::SCREENWIDTH>("SCREENWIDTH", C),
    whole<&S::COVBONDWIDTH>("BONDTHICK", C),
    whole<&S::CLIP>("CLIP", C),
    whole<&S::IPORTRAIT>("IPORTRAIT", CP),
    whole<&S::INMODE>("INMODE", C),
    whole<&S::IUNIT>("IUNIT", C),
    whole<&S::IWAIT0>("IWAIT0", C),
    whole<&S::IWAIT>("IWAIT", C),
    whole<&S::NFRAMEIN>("NFRAMEIN", C),
    whole<&S::IDISPLAYHB>("IDISPLAYHB", C),
    whole<&S::NEEDTOSORT>("NEEDTOSORT", C),
    whole<&S::KEEPBONDS>("KEEPBONDS", C),
    whole<&S::IFOREVER>("IFOREVER", C),
    whole<&S::IPERSP>("IPERSP", C),
    whole<&S::ICONTINUEROT>("ICONTINUEROT", C),
    whole<&S::IUSEDIRECT>("IUSEDIRECT", C),
    whole<&S::INPUTFORMAT>("INPUTFORMAT", C),
    whole<&S::ICRYSTAL>("ICRYSTAL", C),
    {"ROTATE", C, SettingKind::real, 0, 9, 3, &rotate_element},
    {"TRANSLATE", C, SettingKind::real, 0, 3, 0, &translate_element},
    whole<&S::ATOMCOLOR>("ATOMCOLOR", C),
    whole<&S::BONDCOLOR>("BONDCOLOR", C),
    whole<&S::COVCOLOR>("COVCOLOR", C),
    whole<&S::HBCOLOR>("HBCOLOR", C),
    whole<&S::CATCOLOR>("CATCOLOR", C),
    whole<&S::BACKCOLOR>("BACKCOLOR", C),
    whole<&S::TEXT>("TEXT", C),
    whole<&S::XTEXT>("XTEXT", C),
    whole<&S::YTEXT>("YTEXT", C),
    whole<&S::ITEXTSIZE>("ITEXTSIZE", C),
    whole<&S::ITEXTCOLOR>("ITEXTCOLOR", C),
    whole<&S::IFRAMETEXT>("IFRAMETEXT", C),
    whole<&S::XFRAMETEXT>("XFRAMETEXT", C),
    whole<&S::YFRAMETEXT>("YFRAMETEXT", C),
    whole<&S::IFRAMETEXTSIZE>("IFRAMETEXTSIZE", C),
    whole<&S::IFRAMETEXTCOLOR>("IFRAMETEXTCOLOR", C),
    whole<&S::TEXTCOLOR>("TEXTCOLOR", C),
    whole<&S::FRAMETEXTCOLOR>("FRAMETEXTCOLOR", C),
    whole<&S::CHEMSYMB>("CHEMSYMB", C),
    whole<&S::XDELSYMBOL>("XDELSYMBOL", C),
    whole<&S::YDELSYMBOL>("YDELSYMBOL", C),
    whole<&S::SYMBOLSIZE>("SYMBOLSIZE", C),
    whole<&S::ISYMBOLCOLOR>("ISYMBOLCOLOR", C),
    whole<&S::SYMBOLCOLOR>("SYMBOLCOLOR", C),
    whole<&S::NPIXWINX>("NPIXWINX", C),
    whole<&S::NPIXWINY>("NPIXWINY", C),
    whole<&S::IVIRTUAL>("IVIRTUAL", C),
    whole<&S::IFIXSYMBOL>("IFIXSYMBOL", C),
    whole<&S::IDISPLAYSYMBOL>("IDISPLAYSYMBOL", C),
    whole<&S::ICOLORPS>("ICOLORPS", CP),
    whole<&S::ISHADEPS>("ISHADEPS", CP),
    whole<&S::COVBONDWIDTH>("COVBONDWIDTH", C),
    whole<&S::IFIXSCALE>("IFIXSCALE", C),
    whole<&S::FIXCENTER>("FIXCENTER", C),
    whole<&S::XFIXWIDTH>("XFIXWIDTH", C),
    whole<&S::BONDWIDTH>("BONDWIDTH", C),
    whole<&S::XROTSTEP>("XROTSTEP", C),
    whole<&S::YROTSTEP>("YROTSTEP", C),
    whole<&S::ZROTSTEP>("ZROTSTEP", C),
    whole<&S::XROTATE>("XROTATE", C),
    whole<&S::YROTATE>("YROTATE", C),
    whole<&S::ZROTATE>("ZROTATE", C),
    whole<&S::IMONOCHROME>("IMONOCHROME", C),
    whole<&S::IPPM>("IPPM", C),
    whole<&S::INUMBERNAME>("INUMBERNAME", C),
    one_of<&S::BONDWIDTH, 1>("HBBONDWIDTH", C),
    whole<&S::KEEPBONDS>("IKEEPBONDS", C),
    whole<&S::BONDDONOR>("BONDDONOR", C),
    whole<&S::BONDACCEPTOR>("BONDACCEPTOR", C),
    whole<&S::NAXESDIV>("NAXESDIV", C),
    whole<&S::ICLOSEOPEN>("ICLOSEOPEN", C),
    whole<&S::IREADMORE>("IREADMORE", C),
    whole<&S::IREADSTDINP>("IREADSTDINP", C),
    whole<&S::IDISPLAYCELL>("IDISPLAYCELL", C),
    whole<&S::IAXISCOLOR>("IAXISCOLOR", C),
    whole<&S::AXISWIDTH>("AXISWIDTH", C),
    whole<&S::AXISCOLOR>("AXISCOLOR", C),
    whole<&S::DISTBONDMAX>("BONDDISTMAX", C),
    whole<&S::DISTBONDMIN>("BONDDISTMIN", C),
    one_of<&S::DISTBONDMAX, 1>("HBDISTMAX", C),
    one_of<&S::DISTBONDMIN, 1>("HBDISTMIN", C),
    whole<&S::IMODE>("IMODE", C),
    whole<&S::MODEAMPLITUDE>("MODEAMPLITUDE", C),
    whole<&S::LAMMPSTYPES>("LAMMPSTYPES", C),
    // ---- PS only (IPORTRAIT, ICOLORPS, ISHADEPS are above) ----
    whole<&S::PAGEWIDTH>("PAGEWIDTH", P),
    whole<&S::PAGEHEIGHT>("PAGEHEIGHT", P),
    whole<&S::PSBORDERMAX>("PSBORDERMAX", P),
    whole<&S::CONEPAR>("CONEPAR", P),
    whole<&S::PSMARGIN>("PSMARGIN", P),
    whole<&S::HUE>("HUE", P),
    whole<&S::SAT>("SAT", P),
    whole<&S::BRI>("BRI", P),
    whole<&S::SHADEDEF>("SHADEDEF", P),
    whole<&S::ISHADEONOFF>("ISHADEONOFF", P),
    whole<&S::IPSBOND>("IPSBOND", P),
    whole<&S::ICOLORONOFF>("ICOLORONOFF", P),
    whole<&S::PSXDELSYMBOL>("PSXDELSYMBOL", P),
    whole<&S::PSYDELSYMBOL>("PSYDELSYMBOL", P),
    whole<&S::PSSYMBOLSIZE>("PSSYMBOLSIZE", P),
    whole<&S::IFIXPSSYMBOL>("IFIXPSSYMBOL", P),
}};

constexpr int names_in(unsigned group) {
  int n = 0;
  for (const SettingEntry& e : entries) n += (e.groups & group) != 0;
  return n;
}
static_assert(names_in(C) == 121, "group CNTRL has 121 names");
static_assert(names_in(P) == 19, "group PS has 19 names");

}  // namespace

std::span<const SettingEntry> setting_entries() { return entries; }

const SettingEntry* find_setting(std::string_view name, SettingGroup group) {
  for (const SettingEntry& e : entries) {
    if (e.in(group) && same_ignoring_case(e.name, name)) return &e;
  }
  return nullptr;
}

void mark_setting_given(Settings& s, const SettingEntry& entry) {
  s.given(static_cast<int>(&entry - entries.data()) + 1) = true;
}

bool setting_given(const Settings& s, std::string_view name) {
  for (std::size_t k = 0; k < entries.size(); ++k) {
    if (same_ignoring_case(entries[k].name, name)) return s.given(static_cast<int>(k) + 1);
  }
  return false;
}

}  // namespace atomreel
