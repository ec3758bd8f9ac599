// Normal modes of the outputs that hold them (Gaussian, ORCA, Molden): the
// console list of the modes as a reader passes them, the loading of the mode
// IMODE asks for before the pre-read, and its animation: 20 frames of one
// period, frame k = geometry + sin(2 pi k / 20) times the displacement,
// computed from frame.mode and never read again. Modes are counted from 1
// over the vibrations; a frequency of exactly 0 (the translations and
// rotations ORCA lists first) is no vibration.
#pragma once

#include <cstdint>
#include <string_view>

#include "input/coordinate_readers.h"

namespace atomreel {

inline constexpr int32_t mode_animation_frames = 20;

// True when IMODE asks for a mode of a layout that holds modes.
bool mode_animated(const Settings& s);

// Before the pre-read's frames: with IMODE = N > 0 the layout's loader reads
// the whole input for the geometry and the displacement of mode N, which is
// then scaled to MODEAMPLITUDE. Raises InputError for IMODE below 0, for
// IMODE given with a layout without modes, and for a mode the file lacks
// (naming how many it holds).
void prepare_mode_animation(ReadContext& c);

// Frame c.frame_number of the animation into the frame arrays (title "mode
// 7: 1650.3 cm-1" with IFRAMETEXT = 1); no_more_frames after the 20th, unless
// NFRAMEIN asks for more (the motion is periodic).
FrameOutcome mode_frame(ReadContext& c);

// The console list: one line per mode, under a line naming the file.
struct ModeListing {
  int32_t listed = 0;
};
void list_mode(const ReadContext& c, ModeListing& listing, int32_t number, float frequency);

// ---- for the loaders (gaussian_reader.cpp, orca_reader.cpp, molden_reader.cpp) ----
// The modes that follow belong to the geometry in the frame arrays: it
// becomes the base of the animation, and the modes counted so far (of an
// earlier geometry) are forgotten.
void start_mode_set(Frame& f);
// One more vibration of the current set; true when it is the one IMODE asks
// for (its frequency is then kept).
bool take_vibration(const Settings& s, ModeAnimation& m, float frequency);
// Component axis (0 x, 1 y, 2 z) of the displacement of atom i (1-based, of
// the base geometry) in mode IMODE. Raises InputError when the geometry has
// fewer atoms.
void set_mode_shift(ReadContext& c, int32_t i, int axis, float value);

// Each reader's loader: reads the input from where it stands to its end.
void load_gaussian_mode(ReadContext& c);
void load_orca_mode(ReadContext& c);
void load_molden_mode(ReadContext& c);

}  // namespace atomreel
