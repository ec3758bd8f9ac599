// Pieces the readers of program outputs share (Gaussian, ORCA, Molden):
// trimmed lines and rules of dashes, the numbers of a row read through the
// one-pass scanner, the step's energy as the frame title, the heading a frame
// read has already taken from the next block, and the handling of a block
// that the end of the output cuts off.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "input/coordinate_readers.h"

namespace atomreel {

// A rule: five or more dashes and nothing else but blanks.
bool is_rule(std::string_view line);

// The next number of line from pos, which moves past it; false (pos kept)
// when the next word is no number or the line has ended.
bool take_number(std::string_view line, std::size_t& pos, float& value);
bool take_integer(std::string_view line, std::size_t& pos, int32_t& value);
// Nothing but separators from pos on.
bool rest_is_blank(std::string_view line, std::size_t pos);

// A line quoted for a message: 'its words' one blank apart, cut after 60
// characters.
std::string quoted(std::string_view text);

// With IFRAMETEXT = 1: "E = VALUE Eh", and " (METHOD)" when one is given. The
// value comes first, so the 16 characters a frame keeps in the scratch file
// still show it when it is stepped to.
void set_energy_title(ReadContext& c, std::string_view value, std::string_view method);
void clear_frame_title(ReadContext& c);

// The heading just read opens a block: the next frame read starts there.
void take_heading(ReadContext& c, Orientation kind);
// True when the last line read is a heading that a frame read took.
bool heading_taken(const ReadContext& c);

// A block the end of the output cuts off (cut_off_frame), the input error
// saying what and the line where the block begins.
FrameOutcome block_cut_off(const ReadContext& c, long heading_line, const std::string& what);

}  // namespace atomreel
