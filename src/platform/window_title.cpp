// The window title's text; see window_title.h.
#include "platform/window_title.h"

#include "core/decimal_text.h"

namespace atomreel {
namespace {

std::string_view shown_name(std::string_view file_name) {
  const std::size_t slash = file_name.find_last_of('/');
  if (slash != std::string_view::npos && slash + 1 < file_name.size()) {
    file_name.remove_prefix(slash + 1);
  }
  return file_name.empty() ? std::string_view("standard input") : file_name;
}

}  // namespace

void compose_window_title(std::string_view file_name, int32_t frame, int32_t frame_count,
                          std::string& out) {
  out.clear();
  out += "atomreel - ";
  out += shown_name(file_name);
  if (frame <= 0) return;
  out += " - frame ";
  append_number(out, frame);
  if (frame_count <= 0) return;
  out += " of ";
  append_number(out, frame_count);
}

}  // namespace atomreel
