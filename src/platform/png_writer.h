// PNG pictures of framebuffer pages: the page's pixels as they are (640 x 350
// in mode 16), with the pixel aspect in the pHYs chunk (unit unknown, so a
// viewer that honours it shows a mode-16 picture at 4:3).
#pragma once

#include <cstdint>
#include <string>

namespace atomreel {

class Framebuffer;

enum class PngColour {
  indexed,  // 4-bit palette of the 16 standard colours (the small files)
  rgb,      // 8-bit red, green, blue through the standard palette
};

// What a symbolic link found under the name does: a name the user gave is
// followed as a shell redirection would; a name the program makes up itself
// (the recorded pictures) refuses a link planted there.
enum class ExistingLink { follow, refuse };

// Writes width x height colour indices (row by row, only the low four bits
// count) to path. aspect is pixel height over width times 100. Throws
// OutputError naming the file and the reason when it cannot be written.
void write_png(const char* path, const uint8_t* pixels, int32_t width, int32_t height,
               int32_t aspect, PngColour colour = PngColour::indexed,
               ExistingLink links = ExistingLink::follow);

// One page of the framebuffer, at the aspect of its current mode.
void write_page_png(const std::string& path, const Framebuffer& fb, int32_t page,
                    PngColour colour = PngColour::indexed);

}  // namespace atomreel
