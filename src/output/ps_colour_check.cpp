// The range check of the prologue's colour numbers; see ps_colour_check.h.
// The field itself decides: what the fixed-field writer cannot write there
// is refused, so the check and the file can never disagree.
#include "output/ps_colour_check.h"

#include <cstdio>
#include <string>

#include "core/errors.h"
#include "output/fixed_fields.h"

namespace atomreel {
namespace {

constexpr int colour_definitions = 21;

struct Field {
  const char* name;
  const Table<float, colour_name_slots> Settings::*values;
  int width;
  const char* range;
};

void check_field(const Settings& s, const Field& f) {
  for (int n = 1; n <= colour_definitions; ++n) {
    const float v = (s.*f.values)(n);
    std::string text;
    if (append_f(text, v, f.width, 2)) continue;
    char shown[32];
    std::snprintf(shown, sizeof shown, "%g", static_cast<double>(v));
    throw InputError("control settings", 0,
                     std::string(f.name) + "(" + std::to_string(n) + ")=" + shown +
                         " cannot be written in a snapshot (it must lie between " + f.range + ")");
  }
}

}  // namespace

void check_ps_colour_fields(const Settings& s) {
  if (s.ICOLORONOFF == 1) {
    for (const Field& f : {Field{"HUE", &Settings::HUE, 5, "-9.99 and 99.99"},
                           Field{"SAT", &Settings::SAT, 5, "-9.99 and 99.99"},
                           Field{"BRI", &Settings::BRI, 5, "-9.99 and 99.99"}}) {
      check_field(s, f);
    }
  } else if (s.ISHADEONOFF == 1) {
    check_field(s, {"SHADEDEF", &Settings::SHADEDEF, 4, "-0.99 and 9.99"});
  }
}

}  // namespace atomreel
