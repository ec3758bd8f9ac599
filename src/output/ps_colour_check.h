// The colour numbers a snapshot's prologue writes must fit their fields: a
// value written as asterisks gives a file no PostScript reader takes.
#pragma once

#include "settings/settings.h"

namespace atomreel {

// HUE, SAT and BRI (F5.2) with colour on (ICOLORONOFF = 1), else SHADEDEF
// (F4.2) with shading on (ISHADEONOFF = 1), for the 21 colour names the
// prologue defines. InputError in "control settings", as the other range
// checks, before anything is written.
void check_ps_colour_fields(const Settings& s);

}  // namespace atomreel
