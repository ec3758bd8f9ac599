// Pending files; see pending_file.h. The temporary file is made with
// mkostemp (exclusive, unique) in the final name's folder, given the mode the
// finished file is to have, and registered for removal on a signal together
// with the reservation.
#include "platform/pending_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/errors.h"
#include "platform/signal_cleanup.h"

namespace atomreel {
namespace {

void forget(PendingFile& file) {
  for (int& slot : file.cleanup_slots) {
    remove_signal_cleanup(slot);
    slot = -1;
  }
}

// The reservation, while it still is the empty file made for it.
void remove_reservation(const PendingFile& file) {
  if (!file.reserved) return;
  struct stat st {};
  if (::lstat(file.final_path.c_str(), &st) == 0 && st.st_dev == file.reserved_dev &&
      st.st_ino == file.reserved_ino && st.st_size == 0) {
    ::unlink(file.final_path.c_str());
  }
}

void open_temporary(PendingFile& file, mode_t mode) {
  file.temp_path = file.final_path + ".tmp-XXXXXX";
  const int fd = ::mkostemp(file.temp_path.data(), O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    file.temp_path.clear();
    discard_pending_file(file);
    fail_to_write(file.final_path, std::strerror(error));
  }
  file.fd = fd;
  file.cleanup_slots[0] = add_signal_cleanup(file.temp_path.c_str());
  if (::fchmod(fd, mode) != 0) {
    const int error = errno;
    discard_pending_file(file);
    fail_to_write(file.final_path, std::strerror(error));
  }
}

}  // namespace

void fail_to_write(std::string_view path, std::string_view reason) {
  std::string what = "atomreel: cannot write ";
  what.append(path).append(": ").append(reason);
  throw OutputError(what);
}

const char* what_is_there(mode_t mode) {
  if (S_ISLNK(mode)) return "it is a symbolic link";
  if (S_ISFIFO(mode)) return "it is a named pipe";
  if (S_ISDIR(mode)) return "Is a directory";
  if (S_ISSOCK(mode)) return "it is a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
  return "it is not a regular file";
}

mode_t new_file_mode() {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

void begin_pending_file(PendingFile& file, const std::string& final_path, mode_t mode) {
  file = PendingFile{};
  file.final_path = final_path;
  open_temporary(file, mode);
}

void begin_reserved_file(PendingFile& file, const std::string& final_path, int reserved_fd) {
  file = PendingFile{};
  file.final_path = final_path;
  struct stat st {};
  const bool known = ::fstat(reserved_fd, &st) == 0;
  ::close(reserved_fd);
  file.reserved = true;
  if (known) {
    file.reserved_dev = st.st_dev;
    file.reserved_ino = st.st_ino;
    file.cleanup_slots[1] = add_signal_cleanup(final_path.c_str(), st.st_dev, st.st_ino);
  }
  open_temporary(file, new_file_mode());
}

void commit_pending_file(PendingFile& file) {
  if (file.fd < 0) return;
  const int fd = file.fd;
  file.fd = -1;
  // fsync: a full disk or a failing device may report only here (EINVAL: a
  // file system that keeps nothing to sync).
  int error = ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
  if (::close(fd) != 0 && errno != EINTR && error == 0) error = errno;
  if (error == 0 && ::rename(file.temp_path.c_str(), file.final_path.c_str()) != 0) error = errno;
  if (error != 0) {
    discard_pending_file(file);
    fail_to_write(file.final_path, std::strerror(error));
  }
  forget(file);
  file.temp_path.clear();
  file.reserved = false;
}

void discard_pending_file(PendingFile& file) noexcept {
  if (file.fd >= 0) ::close(file.fd);
  file.fd = -1;
  if (!file.temp_path.empty()) ::unlink(file.temp_path.c_str());
  file.temp_path.clear();
  remove_reservation(file);
  file.reserved = false;
  forget(file);
}

}  // namespace atomreel
