// Output files through POSIX descriptors with one fixed buffer per file.
// Numbered names are reserved with O_EXCL and the text goes to a temporary
// file beside the name, renamed over the reservation when complete; the last
// name of a series is looked at without following a link and must be a
// regular file, which the rename then replaces whole.
#include "output/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace atomreel {
namespace {

constexpr int reserve_flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;

// The mode the replaced file keeps; a new file's when nothing is there.
mode_t mode_for_replacing(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return new_file_mode();
    fail_to_write(path, std::strerror(errno));
  }
  if (!S_ISREG(st.st_mode)) fail_to_write(path, what_is_there(st.st_mode));
  return st.st_mode & 07777;
}

class PosixWriter : public ByteWriter {
 public:
  ssize_t write(int fd, const char* data, std::size_t size) override {
    return ::write(fd, data, size);
  }
};

PosixWriter posix_writer;

}  // namespace

OutputFile::~OutputFile() {
  if (fd_ < 0) return;
  abandon();
}

void OutputFile::open_series(std::string_view folder, const NameSeries& names) {
  for (std::size_t n = 0; n + 1 < names.size(); ++n) {
    std::string path = output_path(folder, names[n]);
    const int fd = ::open(path.c_str(), reserve_flags, 0666);
    if (fd >= 0) {
      begin_reserved_file(pending_, path, fd);
      use_pending(std::move(path));
      return;
    }
    if (errno != EEXIST) fail_to_write(path, std::strerror(errno));
  }
  std::string path = output_path(folder, names.back());
  begin_pending_file(pending_, path, mode_for_replacing(path));
  use_pending(std::move(path));
}

void OutputFile::use_pending(std::string path) {
  fd_ = pending_.fd;
  path_ = std::move(path);
  adopted_ = false;
  used_ = 0;
}

void OutputFile::adopt(int fd, std::string path) {
  if (fd_ >= 0 && adopted_) ::close(fd_);
  fd_ = fd;
  path_ = std::move(path);
  adopted_ = true;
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
  ByteWriter& out = writer_ != nullptr ? *writer_ : posix_writer;
  std::size_t done = 0;
  while (done < used_) {
    const ssize_t n = out.write(fd_, buffer_.data() + done, used_ - done);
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
  if (!adopted_) {
    commit_pending_file(pending_);  // closes fd
    return;
  }
  if (::close(fd) != 0 && errno != EINTR) fail_to_write(path_, std::strerror(errno));
}

void OutputFile::abandon() noexcept {
  if (adopted_) {
    ::close(fd_);
  } else {
    discard_pending_file(pending_);
  }
}

// A failed write: the temporary file and the reservation go, then the error.
void OutputFile::fail(int error) {
  abandon();
  fd_ = -1;
  fail_to_write(path_, std::strerror(error));
}

}  // namespace atomreel
