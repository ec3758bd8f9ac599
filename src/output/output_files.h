// The text files the program writes: a numbered name series created
// exclusively, so two snapshots never overwrite each other even when two runs
// share a folder, and buffered writes checked down to the close. Every
// failure raises OutputError "atomreel: cannot write FOLDER/NAME: REASON".
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace atomreel {

// The first nine names are taken only when they do not exist yet; the tenth
// is replaced once all nine exist.
using NameSeries = std::array<std::string_view, 10>;

inline constexpr NameSeries snapshot_names = {
    "atomreel.ps1", "atomreel.ps2", "atomreel.ps3", "atomreel.ps4", "atomreel.ps5",
    "atomreel.ps6", "atomreel.ps7", "atomreel.ps8", "atomreel.ps9", "atomreel.ps"};

inline constexpr NameSeries dump_names = {
    "atomreel.out", "atomreel.ou2", "atomreel.ou3", "atomreel.ou4", "atomreel.ou5",
    "atomreel.ou6", "atomreel.ou7", "atomreel.ou8", "atomreel.ou9", "atomreel.out10"};

// folder + "/" + name ("name" alone for an empty folder).
std::string output_path(std::string_view folder, std::string_view name);

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // an unclosed file (an error on the way) is closed unchecked
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates the first free name of the series in folder. A name that exists
  // in any form (a symbolic link too) counts as taken. The last name is
  // opened without following a symbolic link and must be a regular file.
  void open_series(std::string_view folder, const NameSeries& names);
  // Writes to an open descriptor, which it then owns (tests, benchmarks).
  void adopt(int fd, std::string path);

  void write(std::string_view text);
  void write_line(std::string_view line);  // adds the line end
  // Writes what is buffered and closes; OutputError when either fails.
  void close();

  const std::string& path() const { return path_; }
  bool is_open() const { return fd_ >= 0; }

 private:
  void flush();
  [[noreturn]] void fail(int error) const;

  int fd_ = -1;
  std::string path_;
  std::array<char, 16384> buffer_{};
  std::size_t used_ = 0;
};

}  // namespace atomreel
