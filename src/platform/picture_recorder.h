// The PNG outputs of a run, as listeners on the pages put on view:
// PictureRecorder (--record DIR) writes every picture shown as
// DIR/picture-NNNNNN.png, numbered from 000001 in the order shown;
// ScreenshotKeeper (--screenshot FILE) keeps a copy of the last picture shown
// and writes it when the program leaves graphics. Failures raise OutputError
// naming the file and the reason.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/framebuffer.h"

namespace atomreel {

class PictureRecorder : public PageListener {
 public:
  // Creates the folder if it is missing (OutputError when that fails).
  explicit PictureRecorder(const std::string& folder);
  void page_shown(const Framebuffer& fb) override;
  int32_t pictures_written() const { return written_; }

 private:
  std::string folder_;
  std::vector<char> name_;  // sized once: no allocation per picture
  int32_t written_ = 0;
};

class ScreenshotKeeper : public PageListener {
 public:
  explicit ScreenshotKeeper(std::string file) : file_(std::move(file)) {}
  void page_shown(const Framebuffer& fb) override;
  bool has_picture() const { return width_ > 0; }
  // Writes the last picture shown; false (and no file) when none was shown.
  bool write() const;

 private:
  std::string file_;
  int32_t width_ = 0, height_ = 0, aspect_ = 100;
  std::array<uint8_t, Framebuffer::max_width * Framebuffer::max_height> pixels_{};
};

}  // namespace atomreel
