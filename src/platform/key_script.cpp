// Parses key scripts into key codes and idle steps, and plays them back as a
// key source. All checking happens in the parser, before the run starts.
#include "platform/key_script.h"

#include <array>
#include <cstdio>
#include <string>

#include "core/ascii_case.h"
#include "core/errors.h"
#include "core/key_codes.h"

namespace atomreel {
namespace {

struct NamedKey {
  std::string_view name;
  int32_t code;
};

constexpr std::array<NamedKey, 19> named_keys = {{
    {"Esc", key::esc},
    {"Enter", key::enter},
    {"Space", key::space},
    {"Home", key::home},
    {"Up", key::up},
    {"Down", key::down},
    {"Left", key::left},
    {"Right", key::right},
    {"PgUp", key::page_up},
    {"PgDn", key::page_down},
    {"C-Up", key::ctrl_up},
    {"C-Down", key::ctrl_down},
    {"C-Left", key::ctrl_left},
    {"C-Right", key::ctrl_right},
    {"C-KP+", key::ctrl_keypad_plus},
    {"C-KP-", key::ctrl_keypad_minus},
    {"C-KP/", key::ctrl_keypad_slash},
    {"C-KP*", key::ctrl_keypad_star},
    {"lt", '<'},
}};
static_assert(named_keys.size() == 19);

constexpr int32_t max_key_code = 255;

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  KeyScript parse() {
    KeyScript script;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '\n') ++line_;
      if (is_blank(c)) {
        ++at_;
      } else if (c == '<') {
        script.steps.push_back(bracket());
      } else {
        script.steps.push_back({KeyScriptStep::Kind::key, character()});
      }
    }
    return script;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw UsageError("key script, line " + std::to_string(line_) + ": " + what);
  }

  // <Name> or <idle:N>; at_ is on the '<'.
  KeyScriptStep bracket() {
    const std::size_t close = text_.find('>', at_ + 1);
    const std::size_t newline = text_.find('\n', at_ + 1);
    if (close == std::string_view::npos || newline < close) {
      fail("'<' without '>' (write <lt> for the < key)");
    }
    const std::string_view name = text_.substr(at_ + 1, close - at_ - 1);
    at_ = close + 1;
    for (const NamedKey& k : named_keys) {
      if (same_ignoring_case(name, k.name)) return {KeyScriptStep::Kind::key, k.code};
    }
    if (name.size() > 5 && same_ignoring_case(name.substr(0, 5), "idle:")) {
      return {KeyScriptStep::Kind::idle, idle_count(name)};
    }
    if (name.size() > 5 && same_ignoring_case(name.substr(0, 5), "code:")) {
      return {KeyScriptStep::Kind::key, key_code(name)};
    }
    fail("unknown key name <" + std::string(name) + ">");
  }

  int32_t idle_count(std::string_view name) const {
    int64_t n = 0;
    for (char d : name.substr(5)) {
      if (d < '0' || d > '9') fail("<" + std::string(name) + "> needs a whole number of polls");
      n = n * 10 + (d - '0');
      if (n > INT32_MAX) fail("<" + std::string(name) + "> is too long an idle");
    }
    return static_cast<int32_t>(n);
  }

  // <code:N>: 1 to 255, or -1 to -255; the sign only in front.
  int32_t key_code(std::string_view name) const {
    std::string_view digits = name.substr(5);
    const bool negative = digits.front() == '-';
    if (negative) digits.remove_prefix(1);
    bool ok = !digits.empty() && digits.size() <= 3;
    int32_t n = 0;
    for (char d : digits) {
      ok = ok && d >= '0' && d <= '9';
      n = n * 10 + (d - '0');
    }
    if (!ok || n < 1 || n > max_key_code) {
      fail("<" + std::string(name) + "> needs a key code from 1 to 255 or -1 to -255");
    }
    return negative ? -n : n;
  }

  // One printable character: ASCII, or a Latin-1 one written in UTF-8.
  int32_t character() {
    const auto c = static_cast<unsigned char>(text_[at_]);
    if (c > ' ' && c < 127) {
      ++at_;
      return c;
    }
    if ((c == 0xC2 || c == 0xC3) && at_ + 1 < text_.size()) {
      const auto next = static_cast<unsigned char>(text_[at_ + 1]);
      const int32_t code = ((c & 0x1F) << 6) | (next & 0x3F);
      if ((next & 0xC0) == 0x80 && code >= 0xA0) {
        at_ += 2;
        return code;
      }
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", c);
    fail(std::string("byte ") + hex + " is not a key (only printable characters and <names>)");
  }

  std::string_view text_;
  std::size_t at_ = 0;
  long line_ = 1;
};

}  // namespace

KeyScript parse_key_script(std::string_view text) { return Parser(text).parse(); }

void append_key_script_form(int32_t code, std::string& out) {
  for (const NamedKey& k : named_keys) {
    if (k.code == code) {
      out += '<';
      out += k.name;
      out += '>';
      return;
    }
  }
  if (code > ' ' && code < 127) {
    out += static_cast<char>(code);
  } else if (code >= 0xA0 && code <= 0xFF) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += "<code:" + std::to_string(code) + '>';
  }
}

int32_t ScriptKeys::poll_key() {
  while (next_ < script_.steps.size()) {
    const KeyScriptStep& step = script_.steps[next_];
    if (step.kind == KeyScriptStep::Kind::key) {
      ++next_;
      return step.value;
    }
    if (idle_done_ < step.value) {
      if (++idle_done_ == step.value) {
        ++next_;
        idle_done_ = 0;
      }
      return key::none;
    }
    ++next_;  // <idle:0>
    idle_done_ = 0;
  }
  return key::esc;
}

bool ScriptKeys::key_waiting() {
  for (std::size_t at = next_; at < script_.steps.size(); ++at) {
    const KeyScriptStep& step = script_.steps[at];
    if (step.kind == KeyScriptStep::Kind::key) return true;
    if (step.value > (at == next_ ? idle_done_ : 0)) return false;  // polls still to idle
  }
  return true;
}

int32_t ScriptKeys::wait_key() {
  idle_done_ = 0;
  while (next_ < script_.steps.size()) {
    const KeyScriptStep& step = script_.steps[next_++];
    if (step.kind == KeyScriptStep::Kind::key) return step.value;
  }
  return key::esc;
}

}  // namespace atomreel
