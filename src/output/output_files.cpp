// Output files through POSIX descriptors with one fixed buffer per file.
// Numbered names are created with O_EXCL; the name that is replaced at the end
// of a series is opened with O_NOFOLLOW and O_NONBLOCK (a link is refused, a
// FIFO cannot hang the program) and must turn out to be a regular file.
#include "output/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/errors.h"

namespace atomreel {
namespace {

constexpr int create_flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
constexpr int replace_flags = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
constexpr mode_t file_mode = 0666;  // narrowed by the user's umask

[[noreturn]] void fail_with(const std::string& path, std::string_view reason) {
  throw OutputError("atomreel: cannot write " + path + ": " + std::string(reason));
}

int open_replaced(const std::string& path) {
  const int fd = ::open(path.c_str(), replace_flags, file_mode);
  if (fd < 0) fail_with(path, std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    fail_with(path, "not a regular file");
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

}  // namespace

std::string output_path(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

void OutputFile::open_series(std::string_view folder, const NameSeries& names) {
  for (std::size_t n = 0; n + 1 < names.size(); ++n) {
    std::string path = output_path(folder, names[n]);
    const int fd = ::open(path.c_str(), create_flags, file_mode);
    if (fd >= 0) {
      adopt(fd, std::move(path));
      return;
    }
    if (errno != EEXIST) fail_with(path, std::strerror(errno));
  }
  std::string path = output_path(folder, names.back());
  const int fd = open_replaced(path);
  adopt(fd, std::move(path));
}

void OutputFile::adopt(int fd, std::string path) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  path_ = std::move(path);
  used_ = 0;
}

void OutputFile::write(std::string_view text) {
  while (!text.empty()) {
    if (used_ == buffer_.size()) flush();
    const std::size_t n = std::min(text.size(), buffer_.size() - used_);
    std::memcpy(buffer_.data() + used_, text.data(), n);
    used_ += n;
    text.remove_prefix(n);
  }
}

void OutputFile::write_line(std::string_view line) {
  write(line);
  write("\n");
}

void OutputFile::flush() {
  std::size_t done = 0;
  while (done < used_) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, used_ - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail(n < 0 ? errno : EIO);
    done += static_cast<std::size_t>(n);
  }
  used_ = 0;
}

void OutputFile::close() {
  if (fd_ < 0) return;
  flush();
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) fail(errno);
}

void OutputFile::fail(int error) const { fail_with(path_, std::strerror(error)); }

}  // namespace atomreel
