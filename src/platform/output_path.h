// Where a file of the run goes: its name in the output folder, which may be
// given with or without a closing slash, or be empty for the current folder.
#pragma once

#include <string>
#include <string_view>

namespace atomreel {

// folder + "/" + name ("name" alone for an empty folder).
inline std::string output_path(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

}  // namespace atomreel
