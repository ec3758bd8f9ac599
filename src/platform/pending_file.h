// An output written under a temporary name beside its final one and renamed
// into place only once it is complete and on the disk, so that a full disk,
// a failed write or a signal never leaves a file cut short under the name a
// user (or the next run) takes for a finished one: the file there is whole or
// absent. A failure removes the temporary file; so does SIGINT, SIGTERM or
// SIGHUP (signal_cleanup.h). What only a crash can leave: the temporary file
// ("NAME.tmp-XXXXXX"), and for a numbered name the empty reservation.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace atomreel {

struct PendingFile {
  int fd = -1;               // the temporary file, open for writing
  std::string final_path;    // where the file goes
  std::string temp_path;     // beside it, in the same folder
  bool reserved = false;     // final_path was created empty to hold the name
  dev_t reserved_dev = 0;
  ino_t reserved_ino = 0;
  int cleanup_slots[2] = {-1, -1};
};

// Raises OutputError "atomreel: cannot write PATH: REASON", the one form in
// which every output that cannot be made or finished is reported.
[[noreturn]] void fail_to_write(std::string_view path, std::string_view reason);

// 0666 less the user's umask: the mode a file created by open() gets.
mode_t new_file_mode();

// What a name that is to be replaced turned out to be, when it is no regular
// file: "it is a symbolic link", "it is a named pipe", "Is a directory" ...
const char* what_is_there(mode_t mode);

// Starts a file that will take final_path (which may exist: it is replaced
// whole at the end). OutputError "atomreel: cannot write FINAL: REASON".
void begin_pending_file(PendingFile& file, const std::string& final_path, mode_t mode);
// The same for a name just created empty and exclusively (reserved_fd, which
// this closes): the rename replaces it, a failure removes it too.
void begin_reserved_file(PendingFile& file, const std::string& final_path, int reserved_fd);
// Pushes the data to the disk, closes and renames into place; on a failure
// removes what it made and raises OutputError naming final_path.
void commit_pending_file(PendingFile& file);
// Removes the temporary file and the reservation, if any; never fails.
void discard_pending_file(PendingFile& file) noexcept;

}  // namespace atomreel
