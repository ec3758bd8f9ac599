// The two on-screen aids: the ten-line key summary with the frame number
// (M, m, ?) and atom numbers as labels (#). Both only draw or change text;
// the caller redraws the frame around them.
#pragma once

#include <array>
#include <cstdint>

#include "core/capacity.h"
#include "core/fixed_text.h"
#include "core/sized_table.h"
#include "core/table.h"
#include "settings/settings.h"

namespace atomreel {

// One text field as draw_screen_text takes it.
struct ScreenTextItem {
  TextLine text;
  float x;
  float y;
  int size;
  int colour;
};

inline constexpr int help_line_count = 10;

// The ten help lines and, last, the frame number field.
std::array<ScreenTextItem, help_line_count + 1> help_overlay_items(const Settings& s,
                                                                   int32_t current_frame);

// n right-aligned in width columns; width asterisks when it does not fit.
std::string right_aligned(int64_t n, int width);

// Every atom's label becomes its number, moved to the left of the four
// columns ("5   ", "42  ", "1234").
void make_number_labels(int32_t atom_count, const SizedTable<int32_t>& atom_number,
                        SizedTable<Label>& atom_label);

}  // namespace atomreel
