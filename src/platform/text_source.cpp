// Line-by-line reading through one large buffer. A line is handed out as a
// view into the buffer; unread bytes are moved to the front before each refill,
// and the buffer doubles only when a single line does not fit. Any byte value
// is accepted (a NUL or a stray control character is just part of the line).
#include "platform/text_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace atomreel {

namespace {

constexpr std::size_t initial_buffer_size = std::size_t{1} << 20;

// Strips the "\r" of a "\r\n" line end (also on a last line cut short).
std::string_view without_cr(const char* data, std::size_t length) {
  if (length > 0 && data[length - 1] == '\r') --length;
  return {data, length};
}

}  // namespace

TextSource::TextSource() = default;

TextSource::~TextSource() { close(); }

bool TextSource::open_file(const std::string& path) {
  close();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    open_error_ = errno;
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    open_error_ = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    return false;
  }
  open_error_ = 0;
  fd_ = fd;
  owns_fd_ = true;
  name_ = path;
  path_ = path;
  if (buffer_.size() < initial_buffer_size) buffer_.resize(initial_buffer_size);
  return true;
}

void TextSource::open_descriptor(int fd, std::string display_name) {
  close();
  fd_ = fd;
  owns_fd_ = false;
  name_ = std::move(display_name);
  path_.clear();
  if (buffer_.size() < initial_buffer_size) buffer_.resize(initial_buffer_size);
}

void TextSource::open_text(std::string_view text, std::string display_name) {
  close();
  text_.assign(text);
  from_text_ = true;
  name_ = std::move(display_name);
  path_.clear();
}

void TextSource::close() {
  if (fd_ >= 0 && owns_fd_) ::close(fd_);
  fd_ = -1;
  owns_fd_ = false;
  from_text_ = false;
  text_.clear();
  at_eof_ = false;
  begin_ = end_ = 0;
  line_number_ = 0;
}

bool TextSource::is_open() const { return fd_ >= 0 || from_text_; }

// Moves the unread bytes to the front, grows the buffer when it is full of one
// line, and reads more. False when nothing more can be read.
bool TextSource::fill() {
  if (at_eof_ || fd_ < 0) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  for (;;) {
    ssize_t got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    if (got > 0) {
      end_ += static_cast<std::size_t>(got);
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    at_eof_ = true;  // end of file, or a read error: nothing more comes
    return false;
  }
}

bool TextSource::next_line(std::string_view& line) {
  if (from_text_) {
    if (begin_ >= text_.size()) return false;
    const char* start = text_.data() + begin_;
    std::size_t rest = text_.size() - begin_;
    const void* nl = std::memchr(start, '\n', rest);
    std::size_t length = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - start) : rest;
    begin_ += nl ? length + 1 : length;
    line = without_cr(start, length);
    line_ended_ = nl != nullptr;
    ++line_number_;
    return true;
  }
  if (fd_ < 0) return false;
  std::size_t searched = begin_;
  for (;;) {
    const char* start = buffer_.data() + begin_;
    const void* nl = std::memchr(buffer_.data() + searched, '\n', end_ - searched);
    if (nl) {
      std::size_t length = static_cast<std::size_t>(static_cast<const char*>(nl) - start);
      begin_ += length + 1;
      line = without_cr(start, length);
      line_ended_ = true;
      ++line_number_;
      return true;
    }
    std::size_t seen = end_ - begin_;
    if (!fill()) break;
    searched = begin_ + seen;
  }
  if (begin_ == end_) return false;
  // The last line of a file without a final newline.
  line = without_cr(buffer_.data() + begin_, end_ - begin_);
  begin_ = end_;
  line_ended_ = false;
  ++line_number_;
  return true;
}

bool TextSource::rewind() {
  if (from_text_) {
    begin_ = 0;
    line_number_ = 0;
    return true;
  }
  if (fd_ < 0 || ::lseek(fd_, 0, SEEK_SET) < 0) return false;
  begin_ = end_ = 0;
  at_eof_ = false;
  line_number_ = 0;
  return true;
}

bool TextSource::reopen() {
  if (from_text_) return rewind();
  if (path_.empty()) return false;
  std::string path = path_;
  return open_file(path);
}

}  // namespace atomreel
