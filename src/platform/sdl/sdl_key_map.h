// The PC key codes of SDL key presses, as pure functions so the whole table
// is tested without a window. Keys that type a character (letters, digits,
// shifted symbols, space, keypad + - * / without Ctrl) come from SDL's text
// input, so the keyboard layout and Shift decide them; key presses give the
// rest: Esc, Enter, arrows and paging keys, the Ctrl combinations.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace atomreel {

struct KeyDownCode {
  int32_t code;        // 0: nothing, or the key comes as text instead
  bool swallows_text;  // the text event that follows this press is not a key
};

// sym is an SDL_Keycode, mod the SDL_Keymod bits of the press.
KeyDownCode map_key_down(int32_t sym, uint16_t mod);

// The character codes (1 to 255) of a UTF-8 text event; characters beyond
// Latin-1 are dropped. Returns how many were written to codes.
std::size_t map_text_input(const char* utf8, std::array<int32_t, 32>& codes);

}  // namespace atomreel
