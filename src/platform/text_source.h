// A text input read line by line through one large buffer: the coordinate
// file, a control file, or standard input. Lines come back as views into the
// buffer (valid until the next call), without their line ending ("\n" or
// "\r\n"). The line number of the last line returned is kept for messages.
// Opening, rewinding and reopening happen here; nothing is allocated per line
// (the buffer grows only for a line longer than it).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace atomreel {

class TextSource {
 public:
  TextSource();
  ~TextSource();
  TextSource(const TextSource&) = delete;
  TextSource& operator=(const TextSource&) = delete;

  // Opens an existing file; false when it cannot be opened (or is a directory).
  bool open_file(const std::string& path);
  // Why the last open_file failed: the errno value (ENOENT when nothing is
  // there, EISDIR for a folder, EACCES without permission); 0 after success.
  int open_error() const { return open_error_; }
  // Reads from a file descriptor it does not own (standard input: fd 0).
  void open_descriptor(int fd, std::string display_name);
  // Reads from a copy of the text (tests, fuzzing).
  void open_text(std::string_view text, std::string display_name);
  void close();
  bool is_open() const;

  // Next line; false at the end of the input (nothing returned).
  bool next_line(std::string_view& line);
  // Back to the start; false when the input cannot be rewound (a pipe).
  bool rewind();
  // Close and open again under the same path, at its start.
  bool reopen();

  long line_number() const { return line_number_; }  // of the last line returned
  // False when the last line returned was cut short by the end of the input
  // (no line end after it): in a file still being written, a line not finished.
  bool line_ended() const { return line_ended_; }
  const std::string& name() const { return name_; }   // for messages
  const std::string& path() const { return path_; }

 private:
  bool fill();
  int fd_ = -1;
  bool owns_fd_ = false;
  bool at_eof_ = false;
  std::string name_;
  std::string path_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // first unread byte
  std::size_t end_ = 0;    // one past the last valid byte
  long line_number_ = 0;
  int open_error_ = 0;
  bool line_ended_ = true;
  std::string text_;  // open_text: the whole input
  bool from_text_ = false;
};

}  // namespace atomreel
