// Checks and derived values, once after the last control file: the three
// warnings, the scratch file, colour names, bond widths, cell-axis colours
// and the starting rotation. Departures: an IUNIT outside 0 to 5 names no
// length unit and is refused before anything else happens, instead of
// silently reading coordinates at factor 1; a SCREENWIDTH, or with IFIXSCALE=1
// an XFIXWIDTH, of 0 or less is refused too, as the screen is divided by it.
#include "settings/finish_settings.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "core/axis_rotation.h"
#include "core/errors.h"
#include "platform/console_line.h"
#include "platform/scratch_placement.h"
#include "settings/colour_names.h"

namespace atomreel {
namespace {

constexpr std::string_view nframein_message = "nframein must be specified if input from unit 5";
constexpr std::string_view keepbonds_message =
    "Input makes no sense: keepbonds=1 and needtosort=0.";
constexpr std::string_view displaycell_message = "Warning: idisplaycell=1 but icrystal<>1.";

constexpr float least_bond_width = 0.000001f;  // this or less: the default width

// ICRYSTAL = 1 forces unit 5 later on, whatever IUNIT said.
void check_length_unit(const Settings& s) {
  if (s.ICRYSTAL == 1) return;
  if (s.IUNIT >= 0 && s.IUNIT <= 5) return;
  throw InputError("control settings", 0,
                   "IUNIT=" + std::to_string(s.IUNIT) + " is not a length unit (0 to 5)");
}

std::string real_text(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

// Widths that divide the screen: at 0 the picture would be infinitely large
// (or the eye infinitely far), below 0 mirrored.
void check_widths(const Settings& s) {
  if (!(s.SCREENWIDTH > 0.0f)) {
    throw InputError("control settings", 0,
                     "SCREENWIDTH=" + real_text(s.SCREENWIDTH) +
                         " is not a screen width (it must be above 0)");
  }
  if (s.IFIXSCALE == 1 && !(s.XFIXWIDTH > 0.0f)) {
    throw InputError("control settings", 0,
                     "XFIXWIDTH=" + real_text(s.XFIXWIDTH) +
                         " is not a width for the fixed box of IFIXSCALE=1 (it must be above 0)");
  }
}

void settle_input_mode(Settings& s, const Units& units) {
  if (s.IREADSTDINP == 1) {
    s.IUSEDIRECT = 2;
    s.ICLOSEOPEN = 0;
    if (s.INPUTFORMAT > 20 && s.NFRAMEIN == 0) console_line(units, nframein_message);
  }
  if (s.ICLOSEOPEN == 1) {
    s.IUSEDIRECT = 2;
    s.IREADMORE = 0;
  }
  if (s.NAXESDIV == 0) s.NAXESDIV = 1;
}

void open_scratch_file(const Settings& s, Units& units) {
  if (s.IUSEDIRECT != 1) return;
  open_run_scratch_file(units);
}

void set_bond_type_widths(Settings& s) {
  for (int t = 1; t <= 12; ++t) {
    s.bond_type_width(t) = s.BONDWIDTH(t) > least_bond_width ? s.BONDWIDTH(t) : s.COVBONDWIDTH;
  }
  // The cell axes always take IAXISCOLOR, whatever BONDCOLOR(13..15) said.
  for (int t = 13; t <= 15; ++t) {
    s.bond_type_width(t) = s.BONDWIDTH(t) > least_bond_width ? s.BONDWIDTH(t) : s.AXISWIDTH;
    s.IBONDCOLOR(t) = s.IAXISCOLOR;
  }
  for (int t = 16; t <= bond_types; ++t) s.bond_type_width(t) = 0.0f;
}

// x turn first, then y, then z, each composed onto ROTATE from the left.
void compose_starting_rotation(const Settings& s, Mat3& rotate) {
  if (s.XROTATE != 0.0f) compose_axis_rotation(rotate, s.XROTATE, 1);
  if (s.YROTATE != 0.0f) compose_axis_rotation(rotate, s.YROTATE, 2);
  if (s.ZROTATE != 0.0f) compose_axis_rotation(rotate, s.ZROTATE, 3);
}

}  // namespace

void warn_about_cell_display(const Settings& s, const Units& units, bool layout_gives_cell) {
  if (s.IDISPLAYCELL == 1 && s.IUNIT != 5 && !layout_gives_cell) {
    console_line(units, displaycell_message);
  }
}

void finish_settings(Settings& s, Mat3& rotate, Units& units) {
  check_length_unit(s);
  check_widths(s);
  settle_input_mode(s, units);
  open_scratch_file(s, units);
  if (s.KEEPBONDS == 1 && s.NEEDTOSORT != 1) console_line(units, keepbonds_message);
  convert_colour_names(s, units.console_out);
  if (s.ICRYSTAL == 1) s.IUNIT = 5;
  set_bond_type_widths(s);
  compose_starting_rotation(s, rotate);
}

}  // namespace atomreel
