// The normal modes' listing, the loading of the mode asked for and its
// animation; see vibration_modes.h. The displacement is scaled once, when
// the mode is loaded, so that each frame costs one multiply-add per
// coordinate and the frames step back and forth through the scratch file
// like the frames of any file.
#include "input/vibration_modes.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <ostream>
#include <string>

#include "core/errors.h"

namespace atomreel {
namespace {

// Pairs an INPUTFORMAT number with the function that reads that layout's modes into frame.mode.
struct ModeLoader {
  int32_t format;
  void (*load)(ReadContext& c);
};

// This table alone decides which layouts hold modes: check_request, mode_animated and the call in
// prepare_mode_animation all look here through loader_of. A new row also needs the count asserted
// below and the "31 to 33" in check_request's message changed.
constexpr ModeLoader mode_loaders[] = {
    {31, load_gaussian_mode},
    {32, load_orca_mode},
    {33, load_molden_mode},
};
static_assert(std::size(mode_loaders) == 3);

const ModeLoader* loader_of(int32_t format) {
  for (const ModeLoader& l : mode_loaders) {
    if (l.format == format) return &l;
  }
  return nullptr;
}

// One decimal, as the list and the title show a frequency.
std::string frequency_text(float frequency) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(frequency));
  return text;
}

std::string asked_for(int32_t mode) {
  return "mode " + std::to_string(mode) + " was asked for (--mode or IMODE)";
}

[[noreturn]] void refuse(const ReadContext& c, const std::string& message) {
  throw InputError(c.source.name(), 0, message);
}

// Runs before the loader, so that prepare_mode_animation can call through loader_of's result
// without testing it for null.
void check_request(const ReadContext& c) {
  const Settings& s = c.settings;
  if (s.IMODE < 0) {
    refuse(c, "IMODE=" + std::to_string(s.IMODE) + " is no mode: modes are numbered from 1");
  }
  if (loader_of(s.INPUTFORMAT) == nullptr) {
    refuse(c, asked_for(s.IMODE) + ", but INPUTFORMAT " + std::to_string(s.INPUTFORMAT) +
                  " holds no normal modes (Gaussian and ORCA output and Molden files do: 31 "
                  "to 33)");
  }
}

std::string modes_held(int32_t count) {
  if (count == 1) return "only 1 normal mode";
  return std::to_string(count) + " normal modes (1 to " + std::to_string(count) + ")";
}

// Judges what the loader left in frame.mode. The order matters: an empty file must be caught
// before the range test, whose message would otherwise offer modes "1 to 0".
void check_loaded(const ReadContext& c) {
  const ModeAnimation& m = c.frame.mode;
  const int32_t wanted = c.settings.IMODE;
  if (m.mode_count == 0) refuse(c, asked_for(wanted) + ", but the file holds no normal modes");
  if (wanted > m.mode_count) {
    refuse(c, asked_for(wanted) + ", but the file holds " + modes_held(m.mode_count));
  }
  if (m.atom_count == 0) {
    refuse(c, asked_for(wanted) + ", but the file gives no displacements for it");
  }
  // shift_rows is the highest atom number given a displacement: 9 with 12 atoms reads "stop after
  // atom 9 of 12".
  if (m.shift_rows < m.atom_count) {
    refuse(c, "the displacements of mode " + std::to_string(wanted) + " stop after atom " +
                  std::to_string(m.shift_rows) + " of " + std::to_string(m.atom_count));
  }
}

// The atom that moves most moves MODEAMPLITUDE; a mode that moves nothing
// stays as it is.
void scale_shifts(ModeAnimation& m, float amplitude) {
  double largest = 0.0;
  for (int32_t i = 1; i <= m.atom_count; ++i) {
    const double x = m.shift_x(i), y = m.shift_y(i), z = m.shift_z(i);
    largest = std::max(largest, std::sqrt(x * x + y * y + z * z));
  }
  // Without this return the factor would be infinite, and zero times infinity would make every
  // coordinate NaN.
  if (largest == 0.0) return;
  // With an amplitude of 0.5 and a largest displacement of 0.25 the factor is 2; one factor for
  // all atoms keeps their relative motion.
  const auto factor = static_cast<float>(static_cast<double>(amplitude) / largest);
  for (int32_t i = 1; i <= m.atom_count; ++i) {
    m.shift_x(i) *= factor;
    m.shift_y(i) *= factor;
    m.shift_z(i) *= factor;
  }
}

// Clearing loaded first means that a load ending in an exception leaves mode_frame refusing to
// run. The base and shift tables keep their old values until start_mode_set overwrites them.
void reset_mode(ModeAnimation& m) {
  m.loaded = false;
  m.number = 0;
  m.frequency = 0;
  m.mode_count = 0;
  m.atom_count = 0;
  m.shift_rows = 0;
  m.title.assign("");
}

// The layouts whose files hold normal modes (31 to 33).
bool format_holds_modes(int32_t format) { return loader_of(format) != nullptr; }

}  // namespace

bool mode_animated(const Settings& s) { return s.IMODE > 0 && format_holds_modes(s.INPUTFORMAT); }

void prepare_mode_animation(ReadContext& c) {
  if (c.settings.IMODE == 0) return;
  check_request(c);
  ModeAnimation& m = c.frame.mode;
  reset_mode(m);
  loader_of(c.settings.INPUTFORMAT)->load(c);
  check_loaded(c);
  scale_shifts(m, c.settings.MODEAMPLITUDE);
  m.number = c.settings.IMODE;
  m.title.assign("mode " + std::to_string(m.number) + ": " + frequency_text(m.frequency) + " cm-1");
  // Set only after every check and the scaling have passed, since mode_frame relies on it.
  m.loaded = true;
  if (c.console == nullptr) return;
  *c.console << "atomreel: animating mode " << m.number << " of " << c.source.name() << " ("
             << frequency_text(m.frequency) << " cm-1) in " << mode_animation_frames << " frames\n"
             << std::flush;
}

FrameOutcome mode_frame(ReadContext& c) {
  const ModeAnimation& m = c.frame.mode;
  if (!m.loaded) refuse(c, "no normal mode was loaded before the frames");
  const int32_t k = c.frame_number;
  // With NFRAMEIN set, frame 21 has the phase of frame 1 and the motion goes round again.
  if (k > mode_animation_frames && c.settings.NFRAMEIN == 0) return FrameOutcome::no_more_frames;
  check_atom_capacity(c, m.atom_count);
  // Frame 5 has phase 1 (full displacement), frame 10 about 0, frame 15 -1, and frame 20 is back
  // at the geometry.
  const auto phase = static_cast<float>(
      std::sin(2.0 * std::numbers::pi * static_cast<double>(k) / mode_animation_frames));
  Frame& f = c.frame;
  for (int32_t i = 1; i <= m.atom_count; ++i) {
    // Computed from the base and not from the previous frame, so rounding does not build up and
    // frames can be asked for in any order.
    f.atom_x(i) = m.base_x(i) + phase * m.shift_x(i);
    f.atom_y(i) = m.base_y(i) + phase * m.shift_y(i);
    f.atom_z(i) = m.base_z(i) + phase * m.shift_z(i);
    f.atom_element(i) = m.base_element(i);
    set_symbol_label(c, i, m.base_element(i));
  }
  f.atom_count = m.atom_count;
  if (c.settings.IFRAMETEXT == 1) f.frame_title = m.title;
  return FrameOutcome::read;
}

void list_mode(const ReadContext& c, ModeListing& listing, int32_t number, float frequency) {
  if (c.console == nullptr) return;
  // The heading goes out with the first mode only, so one ModeListing must serve the whole list.
  if (listing.listed++ == 0) {
    *c.console << "atomreel: normal modes of " << c.source.name()
               << " (--mode N animates mode N):\n";
  }
  *c.console << "mode " << number << ": " << frequency_text(frequency) << " cm-1"
             << (frequency < 0 ? " (imaginary)" : "") << '\n'
             << std::flush;
}

void start_mode_set(Frame& f) {
  ModeAnimation& m = f.mode;
  m.atom_count = f.atom_count;
  for (int32_t i = 1; i <= f.atom_count; ++i) {
    m.base_x(i) = f.atom_x(i);
    m.base_y(i) = f.atom_y(i);
    m.base_z(i) = f.atom_z(i);
    m.base_element(i) = f.atom_element(i);
    // Components the loader never sets stay 0, and nothing of an earlier geometry's mode is left
    // in these rows.
    m.shift_x(i) = m.shift_y(i) = m.shift_z(i) = 0.0f;
  }
  m.mode_count = 0;
  m.shift_rows = 0;
  m.frequency = 0;
}

bool take_vibration(const Settings& s, ModeAnimation& m, float frequency) {
  // Counts modes past the wanted one too, so mode_count ends as the total that check_loaded
  // reports. With IMODE 0 nothing matches, as the count is already 1 at the first test.
  if (++m.mode_count != s.IMODE) return false;
  m.frequency = frequency;
  return true;
}

void set_mode_shift(ReadContext& c, int32_t i, int axis, float value) {
  ModeAnimation& m = c.frame.mode;
  if (i < 1 || i > m.atom_count) {
    throw InputError(c.source.name(), c.source.line_number(),
                     "a displacement of atom " + std::to_string(i) +
                         ", but the geometry of the modes has " + std::to_string(m.atom_count) +
                         " atoms");
  }
  SizedTable<float>& shift = axis == 0 ? m.shift_x : axis == 1 ? m.shift_y : m.shift_z;
  shift(i) = value;
  // Taking the maximum lets the atoms and axes arrive in any order.
  m.shift_rows = std::max(m.shift_rows, i);
}

}  // namespace atomreel
